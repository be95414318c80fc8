#pragma once
// AutoLoad: a loading bar on a Slider (range 0..1). Empty whenever it is shown,
// it fills by 0.04 every physics step, so it is full after 25 steps. Once full it
// resumes play (MENUING becomes GAMING; any other state is kept) and closes the
// top menu, every step for as long as it stays shown: on the top menu the first
// close hides the bar with it.
#include "engine/scene/component.h"

namespace game {

class AutoLoad : public engine::Component {
 public:
  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace game
