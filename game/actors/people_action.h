#pragma once
// PeopleAction: a person in a mission: a route walker with an animated body that
// panics at gunfire, bleeds, dies, can fire a weapon and be handed things.
//
// - Every hit of the player adds the shot damage (the best workshop gun level);
//   above the mission's threshold (ceil(mission / 2)) the person dies, below it the
//   first hit starts the bleeding effect.
// - A death plays its sound and pose at once; one second later the death is judged
//   against the mission's targets (GameMana::TryShoot): a wrong death loses, the
//   last target wins. A person dies once: later kills do nothing.
// - A fright screams, makes a waiting person set off at once and doubles the pace
//   of a leg under way (the first time only); a dead body screams and stays dead.
// - Hit box: a person whose scene gives it no collider gets a capsule around its
//   body on its own object (lying low once dead).
// Animator parameters: "Blend" (0 stand, 0.6 walk, 1 run), "crawl", "dead", and
// the shooting flags named after ShootTypeAni ("aim", "crawlAim").
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/sequence.h"
#include "game/actors/event_line_imp.h"

namespace engine {
class AudioSource;
class CapsuleCollider;
}

namespace game {

enum class SOUNDTYPE : std::int32_t;

enum class ShootTypeAni : std::int32_t { aim = 0, crawlAim = 1 };
enum class MoveTypeAni : std::int32_t { Blend = 0, crawl = 1 };

class PeopleAction : public EventLineImp {
 public:
  engine::Handle<engine::Animator> anictl;
  bool isscaring = false;
  engine::Handle<engine::Object> TakeObj;
  engine::Handle<engine::Object> TakeObjTransform;
  ShootTypeAni shootani = ShootTypeAni::aim;
  MoveTypeAni moveani = MoveTypeAni::Blend;
  int getDamage = 1;
  bool isblooding = false;
  bool isDead = false;
  bool ShouldBeKill = true;
  bool ShouldBeHit = false;

  bool IsDead() const { return isDead; }

  // The player's shot hit this person; hittran is what the ray hit.
  virtual void PlayerShoot(engine::Transform* hittran, engine::Vec3 hitpos);
  void ToDead();
  // A guide that has already judged this death against the targets kills through
  // here, so the person's own check does not judge it a second time.
  void ToDeadJudged();
  // The shooting animation for holdtime seconds.
  void Shoot(float holdtime);
  void GetStuff(engine::Object* stuff);
  SOUNDTYPE RandomHumanSound();
  void BlendRun(float percent);

  void Enter() override;
  void Leave() override;
  void Scare() override;
  void Stop() override;

  void Awake() override;

 private:
  void EnsureHitBoxes();
  engine::AudioSource* Voice();
  void Die(bool judge);
  engine::Sequence VertifyDead();
  engine::Sequence KeepShooting(float holdtime, ShootTypeAni which);

  engine::Handle<engine::CapsuleCollider> hitBody_;
};

}  // namespace game

SF_ENUM_NAMES(game::ShootTypeAni, {game::ShootTypeAni::aim, "aim"}, {game::ShootTypeAni::crawlAim, "crawlAim"});
SF_ENUM_NAMES(game::MoveTypeAni, {game::MoveTypeAni::Blend, "Blend"}, {game::MoveTypeAni::crawl, "crawl"});
