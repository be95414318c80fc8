#pragma once
// The life of the demo street (assets/scenes/Demo.json), which shows the
// engine's drawing without the game:
//   StreetWalker  walks along world X between minX and maxX at `speed`, turning
//                 round at each end; drives its Animator's "Blend".
//   StreetCar     drives along world X at `speed` (negative: towards -X) and
//                 comes back in at the other end of [minX, maxX].
//   StreetScope   on the camera: the S key raises or lowers a sniper scope
//                 (field of view `zoomFov`, the LensEffect, the `overlay`
//                 object shown); while it is up a held finger aims it.
// They move by scaled time, the same in windowed and headless runs.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"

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

class StreetScope : public engine::Component {
 public:
  float zoomFov = 14;
  float zoomTime = 0.25f;        // seconds to raise or lower
  float degreesPerScreen = 1.0f;  // aim travel for a drag across the whole screen, times the field of view
  engine::Handle<engine::Object> overlay;

  bool raised() const { return raised_; }

  void Start() override;
  void Update() override;

 private:
  bool raised_ = false;
  float blend_ = 0;  // 0 down .. 1 up
  float wideFov_ = 60;
  engine::Vec3 baseEuler_{0, 0, 0};
  engine::Vec2 aim_{0, 0};  // yaw, pitch offsets in degrees
};

}  // namespace app
