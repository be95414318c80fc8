/*
 * Stages a shooting at a route point: the arriving actor turns to the target and shoots, while a
 * coroutine waits, asks the Director for a verdict and then kills the victim.
 */
#include "game/actors/guide_shoot.h"

#include "game/core/director.h"
#include "game/core/game_manager_sig.h"

namespace game {

void GuideShoot::BeginEvent() {
  IsActionEnd = false;
  engine::Object* s = people.get();
  if (s && target) {
    engine::Vec3 at = target->transform().position();
    // Levelled to the shooter's height so it turns without tilting.
    at.y = s->transform().position().y;
    const engine::Vec3 d = at - s->transform().position();
    if (glm::dot(d, d) > 1e-8f) s->transform().LookAt(at);
  }
  peopleAction = s ? s->GetComponent<PeopleAction>() : nullptr;
  // Counting starts now, before the animation.
  StartCoroutine(AfterShootAnimation(peopleAction));
  if (PeopleAction* p = peopleAction.get()) {
    p->shootani = shootAni;
    p->Shoot(TargetDeadAfterSecond - 0.5f);
  }
}

engine::Sequence GuideShoot::AfterShootAnimation(engine::Handle<PeopleAction> shooter) {
  co_await engine::WaitSeconds(TargetDeadAfterSecond);
  // Checked after the wait, since either may have died meanwhile; a dead shooter spares the
  // victim.
  if (!shooter || shooter->IsDead()) co_return;
  PeopleAction* victim = target ? target->GetComponent<PeopleAction>() : nullptr;
  if (!victim || victim->IsDead()) co_return;
  if (Director* director = Director::OfMainCamera()) {
    const int verdict = director->TryShoot(&target->transform());
    if (verdict == -1)
      GameManagerSig::Instance().ToGameOver(LoseCause::VictimShot);
    else if (verdict == 1)
      GameManagerSig::Instance().ToGameWin();
  }
  // Reached whatever the verdict, even without a Director.
  victim->ToDeadJudged();
}

}  // namespace game
