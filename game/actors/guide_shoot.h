#pragma once
// GuideShoot: the arriving person turns to `target`, aims and fires; unless the
// player kills the shooter within TargetDeadAfterSecond, the target dies then and
// its death is judged against the mission's targets.
//
// The shot judges the victim itself, so the victim's own one-second death check
// is skipped: a victim from the target group is counted once, not refused a second
// time as "no longer in the list". A victim who is already dead when the shot
// comes is left alone. Missions still keep targets out of the line of fire.
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/sequence.h"
#include "game/actors/guide_base.h"
#include "game/actors/people_action.h"

namespace game {

class GuideShoot : public GuideBase {
 public:
  engine::Handle<engine::Object> target;
  float TargetDeadAfterSecond = 1;
  ShootTypeAni shootAni = ShootTypeAni::aim;
  engine::Handle<PeopleAction> peopleAction;

  void BeginEvent() override;

 private:
  engine::Sequence AfterShootAnimation(engine::Handle<PeopleAction> shooter);
};

}  // namespace game
