#pragma once
// EventLineBase: the route walker every mission actor carries under "LivingObj".
//
// Stand-in: only the flags the game core drives. StartAction set true starts the
// actor; ToStop stops it; ScareGun says whether gunfire frightens it. The actors
// work adds the route, its states and the physics-step handlers.
#include "engine/scene/component.h"

namespace game {

class EventLineBase : public engine::Component {
 public:
  bool StartAction = false;
  bool ScareGun = true;

  virtual void ToStop() { StartAction = false; }
  virtual void SetScare() {}
};

}  // namespace game
