#pragma once
// ObjBShooted: something in a mission scene that reacts to the player's shot.
// The base does nothing; physics props (RigBShooted) push off or shake.
//
// Stand-in for the actors work, which adds RigBShooted beside it.
#include "engine/scene/component.h"

namespace game {

class ObjBShooted : public engine::Component {
 public:
  virtual void GetShooted() {}
};

}  // namespace game
