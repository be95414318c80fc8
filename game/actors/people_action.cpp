/*
 * Runs a mission person's body: route callbacks choose the animation blend, gunfire frightens,
 * hits add up until the person bleeds or dies, and a death is judged a second later through the
 * main camera's Director. PlayerShoot feeds getDamage and calls ToDead; that and ToDeadJudged both
 * end in Die, differing only in whether VertifyDead is started. The flags isDead, isscaring and
 * isblooding keep a death, the doubled pace and the blood effect from repeating. Awake must run
 * first, since it finds the animator and the hit capsule.
 */
#include "game/actors/people_action.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/root/engine.h"
#include "game/actors/shot_damage.h"
#include "game/audio/sound_manager.h"
#include "game/core/director.h"
#include "game/ui/shot_feedback.h"
#include "game/core/game_manager_sig.h"
#include "game/core/partical_set.h"

namespace game {
namespace {
constexpr float kStanding = 0;
constexpr float kWalking = 0.6f;
constexpr float kRunning = 1;
// Legs slower than this (world units per physics step) are walked, faster ones run.
constexpr float kRunStep = 0.03f;
const engine::Vec3 kBloodHeight{0, 1.5f, 0};
}  // namespace

// The looks carry no physics: a person without colliders of its own gets one
// capsule around the whole body, on its own object, so a shot anywhere on it
// reaches this component. One body per person keeps a crowded street cheap; the
// walk and run cycles stay inside it. A dead person's capsule lies low.
namespace {
constexpr float kBodyRadius = 0.27f;
constexpr float kBodyHeight = 1.86f;
constexpr float kLyingHeight = 0.56f;
}  // namespace

// A person whose scene supplies a collider is left alone and hitBody_ stays empty, so Die later
// resizes only a capsule made here. The centre at half the height, 0.93 of 1.86, puts the
// capsule's foot at the object's origin.
void PeopleAction::EnsureHitBoxes() {
  engine::Object* self = gameObject();
  if (self->GetComponentInChildren<engine::Collider>(true)) return;
  auto* body = self->AddComponent<engine::CapsuleCollider>();
  body->center = engine::Vec3(0, kBodyHeight / 2, 0);
  body->radius = kBodyRadius;
  body->height = kBodyHeight;
  hitBody_ = body;
}

void PeopleAction::Awake() {
  EnsureHitBoxes();
  shootani = ShootTypeAni::aim;
  anictl = gameObject()->GetComponent<engine::Animator>();
  isscaring = false;
  isDead = false;
  if (TakeObj) GetStuff(TakeObj.get());
}

void PeopleAction::GetStuff(engine::Object* stuff) {
  if (!stuff || !TakeObjTransform) return;
  stuff->SetParent(TakeObjTransform.get());
  stuff->transform().SetLocalPosition(engine::Vec3(0));
  stuff->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

// In crawl mode percent is ignored: even a request to stand sets the crawl flag.
void PeopleAction::BlendRun(float percent) {
  engine::Animator* a = anictl.get();
  if (!a) return;
  if (moveani == MoveTypeAni::crawl)
    a->SetBool(engine::Animator::kCrawl, true);
  else
    a->SetFloat(engine::Animator::kBlend, percent);
}

void PeopleAction::Enter() {
  BlendRun(kStanding);
  EventLineImp::Enter();
}

// step is read after the base Leave, so a change made there counts. A step of 0.02 walks; doubled
// by Scare to 0.04 it runs, as does exactly 0.03.
void PeopleAction::Leave() {
  EventLineImp::Leave();
  BlendRun(step < kRunStep ? kWalking : kRunning);
}

void PeopleAction::Stop() {
  EventLineBase::Stop();
  BlendRun(kStanding);
}

engine::AudioSource* PeopleAction::Voice() {
  engine::AudioSource* s = gameObject()->GetComponent<engine::AudioSource>();
  if (!s) {
    s = gameObject()->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
  }
  return s;
}

SOUNDTYPE PeopleAction::RandomHumanSound() {
  engine::Engine* eng = engine::Engine::Current();
  const float r = eng ? eng->random().value() : 0.0f;
  return r > 0.5f ? SOUNDTYPE::MANSCREEN : SOUNDTYPE::WEMENSCREEN;
}

void PeopleAction::Scare() {
  engine::AudioSource* voice = Voice();
  const SOUNDTYPE scream = RandomHumanSound();
  if (SoundManager* sm = SoundManager::Instance()) sm->Play(voice, scream);
  // isscaring must still hold its old value here: a first fright takes step from 0.02 to 0.04, a
  // second leaves it at 0.04.
  if (!isscaring) step *= 2;
  BlendRun(kRunning);
  isscaring = true;
  movestate = last_state == MOVESTATE::STAY ? MOVESTATE::LEAVE : last_state;
}

void PeopleAction::PlayerShoot(engine::Transform* hittran, engine::Vec3 /*hitpos*/) {
  getDamage += ShotDamage();
  engine::LogInfo("伤害：" + std::to_string(getDamage));
  // The comparison is strict and getDamage starts at 1 by default. In mission 3 the threshold is
  // 2: at gun level 1 the first hit makes 2 and only bleeds, the second makes 3 and kills.
  if (GiveWayThreshold() < getDamage) {
    ToDead();
    return;
  }
  if (isblooding) return;
  isblooding = true;
  Director* director = Director::OfMainCamera();
  if (!director) return;
  if (engine::Object* blood = director->GetBloodPar()) {
    engine::Transform& b = blood->transform();
    b.SetRotation(engine::QuatLookRotation(-transform().right()));
    b.SetPosition(transform().position() + kBloodHeight);
    blood->SetParent(hittran ? hittran->gameObject() : gameObject());
  }
  director->PlayPar(PARTICALSET::BLOODING, 0);
}

void PeopleAction::ToDead() { Die(true); }
void PeopleAction::ToDeadJudged() { Die(false); }

void PeopleAction::Die(bool judge) {
  if (isDead) return;
  if (SoundManager* sm = SoundManager::Instance()) sm->Play(Voice(), SOUNDTYPE::MANDEAD);
  BlendRun(kStanding);
  if (engine::Animator* a = anictl.get()) {
    a->applyRootMotion = true;
    a->SetBool(engine::Animator::kDead, true);
  }
  movestate = MOVESTATE::DEAD;
  isDead = true;
  if (engine::CapsuleCollider* body = hitBody_.get()) {
    // The lying capsule spans 0 to 0.56 above the origin, just over twice the 0.27 radius.
    body->center = engine::Vec3(0, kLyingHeight / 2, 0);
    body->height = kLyingHeight;
  }
  if (judge) StartCoroutine(VertifyDead());
}

engine::Sequence PeopleAction::VertifyDead() {
  co_await engine::WaitSeconds(1);
  Director* director = Director::OfMainCamera();
  if (!director) co_return;
  const int verdict = director->TryShoot(&transform());
  // A verdict of 0 is confirmed to the player but leaves the mission running.
  if (verdict >= 0) {
    if (ShotFeedback* fb = ShotFeedback::Instance()) fb->Confirm();
  }
  if (verdict == -1)
    GameManagerSig::Instance().ToGameOver(director->LastRefusal());
  else if (verdict == 1)
    GameManagerSig::Instance().ToGameWin();
}

void PeopleAction::Shoot(float holdtime) {
  // The kind is copied because shootani may change during the hold, and KeepShooting must clear
  // the same flag that is set here.
  const ShootTypeAni which = shootani;
  if (engine::Animator* a = anictl.get()) a->SetBool(engine::EnumName(which), true);
  StartCoroutine(KeepShooting(holdtime, which));
}

engine::Sequence PeopleAction::KeepShooting(float holdtime, ShootTypeAni which) {
  co_await engine::WaitSeconds(holdtime);
  if (engine::Animator* a = anictl.get()) a->SetBool(engine::EnumName(which), false);
}

}  // namespace game
