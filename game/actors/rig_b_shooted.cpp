#include "game/actors/rig_b_shooted.h"

#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "game/actors/people_action.h"
#include "game/actors/shot_damage.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_state.h"

namespace game {
namespace {
constexpr float kPush = 5;           // impulse, mass * units / s
constexpr float kShakeSeconds = 1;
constexpr float kShakeDegrees = 30;  // per axis, along the push direction
// Death checks run one second after a death: judge the clip after them.
constexpr float kLandingVerdictDelay = 1.05f;
}  // namespace

void RigBShooted::Start() { rb = gameObject()->GetComponent<engine::Rigidbody>(); }

engine::Vec3 RigBShooted::getDir(ForceDirection /*forcedir*/) const {
  const engine::Transform& t = transform();
  engine::Vec3 d;
  switch (fdir) {
    case ForceDirection::up: d = t.up(); break;
    case ForceDirection::right: d = t.right(); break;
    default: d = t.forward(); break;
  }
  return reverse ? -d : d;
}

void RigBShooted::GetShooted() {
  getDamage += ShotDamage();
  if (GiveWayThreshold() < getDamage) {
    GameManagerSig& gm = GameManagerSig::Instance();
    // Tested before the count goes up: with CanBeShootedTimes at 1 the first push holds the ending
    // off (0 < 1), the second does not (1 < 1 fails).
    if (hasBeShooted < CanBeShootedTimes) gm.ReadyToEnd = false;
    hasBeShooted += 1;
    if (engine::Rigidbody* body = rb.get()) {
      // Must come before AddForce, as a kinematic body does not respond to forces.
      body->SetIsKinematic(false);
      body->AddForce(getDir() * kPush, engine::ForceMode::Impulse);
    }
    return;
  }
  engine::Tweens().ShakeRotation(transform(), kShakeSeconds, getDir() * kShakeDegrees, 10, 90, true);
}

void RigBShooted::OnCollisionEnter(const engine::Collision& collision) {
  GameManagerSig& gm = GameManagerSig::Instance();
  PeopleAction* person = collision.other ? collision.other->GetComponent<PeopleAction>() : nullptr;
  const bool kills = person && !person->IsDead();
  if (person) {
    if (person->ShouldBeHit) person->ShouldBeKill = true;
    person->ToDead();
  }
  const double now = engine::Time().time;
  // A pushed prop that kills keeps holding the end until that death has been judged:
  // the empty clip of the shot that pushed it must not lose the mission first.
  if (kills && hasBeShooted > 0) {
    holding_ = true;
    gm.ReadyToEnd = false;
    verdictDue_ = now + kLandingVerdictDelay;
  } else if (!holding_) {
    gm.ReadyToEnd = true;
  }
  // Only a pushed prop's landing can leave an empty clip waiting for a verdict.
  if (hasBeShooted > 0 && !checkPending_) {
    checkPending_ = true;
    if (!kills) verdictDue_ = now + kLandingVerdictDelay;
    StartCoroutine(AmmoCheckAfterLanding());
  }
}

engine::Sequence RigBShooted::AmmoCheckAfterLanding() {
  // A later kill on the bounce moves the verdict on.
  for (double left = verdictDue_ - engine::Time().time; left > 0; left = verdictDue_ - engine::Time().time)
    co_await engine::WaitSeconds(static_cast<float>(left));
  checkPending_ = false;
  GameManagerSig& gm = GameManagerSig::Instance();
  if (holding_) {
    holding_ = false;
    gm.ReadyToEnd = true;
  }
  const GAMEPROCESSSTATE s = gm.CurrentState();
  if (s != GAMEPROCESSSTATE::GAMING && s != GAMEPROCESSSTATE::MENUING) co_return;
  if (gm.AmmoRemain() == 0 && gm.ReadyToEnd) gm.ToGameOver(LoseCause::OutOfRounds);
}

}  // namespace game
