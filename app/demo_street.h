#pragma once
// The life of the demo street (assets/scenes/Demo.json), which shows the
// engine's drawing without the game:
//   StreetWalker  walks along world X between minX and maxX at `speed`, turning
//                 round at each end; drives its Animator's "Blend".
//   StreetCar     drives along world X at `speed` (negative: towards -X) and
//                 comes back in at the other end of [minX, maxX].
// Both move by scaled time, the same in windowed and headless runs.
#include "engine/scene/component.h"

namespace app {

class StreetWalker : public engine::Component {
 public:
  float speed = 1.3f;  // metres per second
  float minX = -20;
  float maxX = 60;
  float turnTime = 0.8f;  // seconds for the half turn at each end

  void Start() override;
  void Update() override;

 private:
  float heading_ = 1;  // +1 towards +X
  float turning_ = -1;  // seconds into a turn, negative when walking
};

class StreetCar : public engine::Component {
 public:
  float speed = 8;
  float minX = -40;
  float maxX = 120;

  void Update() override;
};

void RegisterDemoComponents();

}  // namespace app
