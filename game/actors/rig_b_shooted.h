#pragma once
// RigBShooted: a prop on a kinematic rigid body (a hanging sign, a crate on a
// rope). Each hit adds the shot damage; while the damage is within the mission's
// threshold the prop only shakes, above it every hit switches the body to dynamic
// and kicks it along one of its own axes.
//
// - The first CanBeShootedTimes pushes hold off the end of the mission for lack of
//   ammunition (GameManagerSig::ReadyToEnd false) until the prop hits something.
// - Landing on a person kills it (a person marked ShouldBeHit counts as an allowed
//   kill). Any other landing ends the hold at once; a kill keeps holding until its
//   death has been judged, so the shot's empty clip cannot lose before a win. If the
//   clip is empty when the prop lands and the mission is still open a second after
//   the last death the fall caused, it is lost.
#include <cstdint>

#include "engine/physics/rigidbody.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/registry.h"
#include "engine/scene/sequence.h"
#include "game/actors/obj_b_shooted.h"

namespace game {

enum class ForceDirection : std::int32_t { up = 0, right = 1, forward = 2 };

class RigBShooted : public ObjBShooted {
 public:
  engine::Handle<engine::Rigidbody> rb;
  bool reverse = false;
  ForceDirection fdir = ForceDirection::forward;
  int CanBeShootedTimes = 1;
  int hasBeShooted = 0;
  int getDamage = 1;

  // The push direction in world space; `fdir` decides, the argument is not used.
  engine::Vec3 getDir(ForceDirection forcedir = ForceDirection::forward) const;
  void GetShooted() override;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Sequence AmmoCheckAfterLanding();
  bool checkPending_ = false;
  bool holding_ = false;    // a kill of this prop's holds ReadyToEnd false until its verdict
  double verdictDue_ = 0;  // engine time of the after-landing check
};

}  // namespace game

SF_ENUM_NAMES(game::ForceDirection, {game::ForceDirection::up, "up"}, {game::ForceDirection::right, "right"},
              {game::ForceDirection::forward, "forward"});
