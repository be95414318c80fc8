#pragma once
// PeopleAction: a person in a mission scene, a route walker with a body.
//
// Stand-in: only the hook the player's shot calls. The actors work completes it
// (damage, bleeding, death and its check, fright, animations) and replaces this
// header.
#include "engine/scene/math.h"
#include "game/actors/event_line_base.h"

namespace engine {
class Transform;
}

namespace game {

class PeopleAction : public EventLineBase {
 public:
  // The player's shot hit this person; hittran is the transform the ray hit.
  virtual void PlayerShoot(engine::Transform* /*hittran*/, engine::Vec3 /*hitpos*/) {}
};

}  // namespace game
