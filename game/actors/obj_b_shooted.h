#pragma once
// ObjBShooted: something in a mission scene that reacts to the player's shot.
// The base does nothing (the shot's sparks are all it gets); RigBShooted is a
// physics prop that is knocked loose or shakes.
#include "engine/scene/component.h"

namespace game {

class ObjBShooted : public engine::Component {
 public:
  virtual void GetShooted() {}
};

}  // namespace game
