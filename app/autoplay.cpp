/*
 * Drives the game as a state machine that BeforeFrame advances once per frame: Phase follows the
 * menus, the workshop and the mission, and while a mission is in play the inner Aim machine
 * carries one finger from choosing a target to firing or cancelling. Menu presses and aiming both
 * end up as injected touches, and both machines read the same simulated clock. Results gather in
 * results_ as each mission is decided, and exitCode judges them afterwards. Once finished_ is set,
 * BeforeFrame does nothing more.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/game_view.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/automation.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/camera.h"
#include "engine/root/engine.h"
#include "game/actors/obj_b_shooted.h"
#include "game/actors/people_action.h"
#include "game/actors/targets_group.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/director/game_mana.h"
#include "game/sniper/operation_fsm.h"
#include "game/sniper/shooter.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/game_information.h"

namespace app {
namespace {

using game::GAMEPROCESSSTATE;
using game::OPERATESTATE;

constexpr int kAimFinger = 0;
constexpr int kPressFinger = 9;  // the launcher's clicks use it too: never while aiming
constexpr float kGlideShare = 0.9f;
constexpr double kGlideSeconds = 0.45;
constexpr double kSettleSeconds = 0.2;     // after the reload, before the next touch
constexpr double kMenuPause = 0.3;         // a person reads a menu before pressing
constexpr double kWaitForGame = 30;        // simulated seconds a menu or a mission may take to come up
constexpr double kSteerPatience = 4.0;     // seconds of steering before giving up an aim
constexpr float kDragPerFrame = 90;        // pixels: a brisk but human drag
constexpr float kOnTarget = 0.08f;         // world units between the ray and the aim point

engine::Object* LivingObj(engine::Engine& eng) { return eng.world().FindWithTag("LivingObj"); }

// The best gun ever merged: the damage of every shot.
int BestGun() {
  game::GameInformation* info = game::GameInformation::_Instance;
  return info ? info->getDataObj().maxLevelGun : 1;
}

bool IsProp(engine::Object* o) { return o && o->GetComponent<game::ObjBShooted>(); }

// Whether `hit` belongs to `target` (the ray reports the body's object).
bool HitIs(const engine::RaycastHit& hit, engine::Object* target) {
  // A ray can strike a collider on a child such as a limb, so the walk goes up the parents until
  // it meets the target or runs out.
  for (engine::Object* o = hit.gameObject; o; o = o->parent())
    if (o == target) return true;
  return false;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::optional<std::pair<int, int>> ParseMissionRange(const std::string& text) {
  int a = 0, b = 0;
  char dash = 0, extra = 0;
  // The last %c exists only to catch leftovers: "1-4" converts three items, while "1-4x" converts
  // four and "3-" two, so both of those are refused. A lone "3" converts one item and becomes the
  // range 3 to 3.
  const int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
  if (n == 1) b = a;
  else if (n != 3 || dash != '-') return std::nullopt;
  if (a < 1 || b < a || b > game::kMissionCount) return std::nullopt;
  return std::make_pair(a, b);
}

Autoplay::Autoplay(AutoplayOptions options, DumpFn dump, std::ostream& out)
    : opt_(std::move(options)), dump_(std::move(dump)), out_(out) {
  if (opt_.campaign) book_ = std::make_unique<CampaignBook>(out_);
}
Autoplay::~Autoplay() = default;

int Autoplay::exitCode() const {
  if (!opt_.missions) return failed_ ? 1 : 0;
  // A run that stopped early has too few results: missions 2 to 4 need 4 - 2 + 1 = 3 entries.
  if (failed_ || static_cast<int>(results_.size()) != opt_.last - opt_.first + 1) return 1;
  if (book_ && !comingSoon_) return 1;
  for (auto& r : results_)
    if (!r.won) return 1;
  return 0;
}

bool Autoplay::CanPress(const std::string& handler) const {
  const auto& hooks = engine::automation::GetUiHooks();
  return hooks.buttonFor && hooks.buttonFor(handler).has_value();
}

// Sends only the Down. The matching Up is queued in liftNext_ and goes out at the start of the
// next BeforeFrame, at the same point, so the game sees the touch held across a frame.
void Autoplay::Press(const std::string& handler) {
  const std::optional<engine::Vec2> centre = ControlFor(handler);
  if (!centre) {
    Fail("no control to press for " + handler);
    return;
  }
  engine::Input::Get()->Inject(kPressFinger, engine::TouchEvent::Down, *centre);
  liftNext_.emplace_back(kPressFinger, *centre);
}

// When Press fails, the phase set by Fail is overwritten here. The run still ends, because
// BeforeFrame checks finished_ and not the phase.
void Autoplay::PressThen(const std::string& handler, Phase next, double now) {
  Press(handler);
  phase_ = next;
  phaseSince_ = now;
}

void Autoplay::Picture(const std::string& what) {
  if (picture_) picture_("mission" + std::to_string(mission_) + "-" + what);
}

void Autoplay::Fail(const std::string& why) {
  failed_ = true;
  finished_ = true;
  phase_ = Phase::Done;
  out_ << "autoplay: " << why << "\n" << std::flush;
}

void Autoplay::BeforeFrame(engine::Engine& eng) {
  engine::Input* in = engine::Input::Get();
  if (!in || finished_) return;
  const double now = eng.time().time;
  // Only a step forward in time updates lastDt_, so a frame on which the clock stands still keeps
  // the last positive length for Steer's prediction.
  if (now > lastNow_) lastDt_ = now - lastNow_;
  lastNow_ = now;
  // Pending lifts go out before the advert check, so a control pressed just before an advert
  // appeared is still let go.
  for (auto& [finger, at] : liftNext_) in->Inject(finger, engine::TouchEvent::Up, at);
  liftNext_.clear();

  // An advert covers the game: close it once it offers its close control, as a
  // player would, and press nothing else meanwhile.
  if (const game::UIManagerSig* ads = game::UIManagerSig::Existing(); ads && ads->AdShowing()) {
    // closingAdvert_ limits this to one press per advert; it is cleared on the first frame without
    // one.
    if (!closingAdvert_ && CanPress("OnClickClose")) {
      Press("OnClickClose");
      closingAdvert_ = true;
      ++advertsClosed_;
    }
    return;
  }
  closingAdvert_ = false;

  const GAMEPROCESSSTATE state = GameState();
  // Phases are assigned in many places, so the change is noticed here instead. phaseEntered_ then
  // stays fixed for the whole phase and can bound a wait, whereas phaseSince_ may be restarted
  // again and again within it.
  if (phase_ != timedPhase_) {
    timedPhase_ = phase_;
    phaseEntered_ = now;
  }
  switch (phase_) {
    case Phase::Boot: {
      if (state != GAMEPROCESSSTATE::MENUING || !MenuVisible(game::MenuType::MAINMENU) || !CanPress("OnClickStart")) {
        if (now - phaseEntered_ > kWaitForGame) Fail("no main menu to start from");
        // Restarted on every frame the menu is not ready, so the pause below runs from the moment
        // the start control can be pressed.
        phaseSince_ = now;
        return;
      }
      if (opt_.workshopUntil > 0 && !workshopFirstDone_) {
        // The workshop hands back to Boot while no mission has begun; without this flag Boot would
        // send the bot to the workshop again.
        workshopFirstDone_ = true;
        workshop_ = std::make_unique<WorkshopPlay>(WorkshopGoal{opt_.workshopUntil}, out_);
        phase_ = Phase::Workshop;
        return;
      }
      if (now - phaseSince_ < kMenuPause) return;
      StartMission(eng);
      return;
    }
    case Phase::Workshop:
      if (!workshop_->BeforeFrame(eng)) return;
      if (workshop_->failed()) {
        Fail("the workshop: " + workshop_->note());
        return;
      }
      workshop_.reset();
      if (book_) book_->WorkshopSeconds(now - workshopSince_);
      // mission_ is still 0 if the workshop ran ahead of the first mission, so Boot must do its
      // checks and start it. Later visits find mission_ already moved on by Decided, and the start
      // control leads straight to Loading.
      if (!opt_.missions) {
        finished_ = true;
        phase_ = Phase::Done;
      } else if (mission_ == 0) {
        phase_ = Phase::Boot;
      } else {
        Press("OnClickStart");
        phase_ = Phase::Loading;
      }
      phaseSince_ = now;
      return;
    case Phase::Returning:
      // Back in the start scene after a win, on the way to the workshop.
      if (eng.world().activeSceneName() != "StartMenu" || state != GAMEPROCESSSTATE::MENUING ||
          !MenuVisible(game::MenuType::MAINMENU)) {
        // Decided has already advanced mission_, hence the minus one to name the mission just won.
        if (now - phaseSince_ > 20) Fail("no main menu after mission " + std::to_string(mission_ - 1));
        return;
      }
      // The campaign plays until the coming mission's gun is there; otherwise the money is spent.
      workshop_ = std::make_unique<WorkshopPlay>(WorkshopGoal{book_ ? CampaignGun(mission_) : 0}, out_);
      workshopSince_ = now;
      phase_ = Phase::Workshop;
      return;
    case Phase::Loading: {
      const std::string scene = "Level" + std::to_string(mission_);
      if (state == GAMEPROCESSSTATE::GAMING && eng.world().activeSceneName() == scene) {
        // A loading bar may start play by itself.
        BeginPlay(now);
        return;
      }
      if (state != GAMEPROCESSSTATE::MENUING || eng.world().activeSceneName() != scene ||
          !MenuVisible(game::MenuType::BEFOREGAME) || !CanPress("OnClickGaming")) {
        if (now - phaseEntered_ > kWaitForGame) Fail("mission " + std::to_string(mission_) + " did not come up");
        phaseSince_ = now;
        return;
      }
      if (now - phaseSince_ < kMenuPause) return;
      PressThen("OnClickGaming", Phase::Starting, now);
      return;
    }
    case Phase::Starting:
      if (state == GAMEPROCESSSTATE::GAMING) {
        BeginPlay(now);
      } else if (now - phaseSince_ > 10) {
        Fail("mission " + std::to_string(mission_) + " did not start after the play control");
      }
      return;
    case Phase::Playing:
      // Done before the outcome is looked at, so the picture after a shot is taken even when that
      // shot decided the mission.
      if (dumpShotNext_) {
        dumpShotNext_ = false;
        dump_("mission-" + std::to_string(mission_) + "-shot-" + std::to_string(shots_));
      }
      if (state == GAMEPROCESSSTATE::GAMEWIN || state == GAMEPROCESSSTATE::GAMEOVER) {
        // The finger has to come up here, since Play, which would otherwise lift it, is no longer
        // called once the phase changes.
        LiftIfTouching();
        aim_ = Aim::None;
        decidedAt_ = now;
        phase_ = Phase::Decided;
        phaseSince_ = now;
        dump_("mission-" + std::to_string(mission_) + "-decided");
        return;
      }
      if (now - playStart_ > opt_.missionTimeout) {
        LiftIfTouching();
        // Finish computes the mission's seconds from decidedAt_, so it must be set first; here the
        // moment of giving up stands in for a decision.
        decidedAt_ = now;
        dump_("mission-" + std::to_string(mission_));
        Finish(false, "gave up after " + std::to_string(static_cast<int>(opt_.missionTimeout)) + " s");
        return;
      }
      Play(eng, now);
      return;
    case Phase::Decided: {
      const bool winMenu = MenuVisible(game::MenuType::WINMENU), loseMenu = MenuVisible(game::MenuType::LOSEMENU);
      if (!winMenu && !loseMenu) {
        if (now - phaseSince_ > 10) Fail("no result menu after mission " + std::to_string(mission_));
        return;
      }
      // This phase lasts many frames while the menu is up. The check on the last result makes sure
      // the mission is recorded and printed once.
      if (results_.empty() || results_.back().mission != mission_) {
        dump_("mission-" + std::to_string(mission_));
        Finish(state == GAMEPROCESSSTATE::GAMEWIN && winMenu, "");
        // Finish ends the run after a loss, or after the last mission when there is no campaign,
        // and then nothing more may be pressed.
        if (finished_) return;
        phaseSince_ = now;
      }
      if (!CanPress("OnClickNextLevel")) {
        phaseSince_ = now;
        return;
      }
      if (now - phaseSince_ < kMenuPause) return;
      if (book_ && mission_ >= opt_.last) {
        // The last mission won: next leads home, where start should only show the notice.
        PressThen("OnClickNextLevel", Phase::Ending, now);
        return;
      }
      // Home and into the workshop, for the gun the coming mission needs or to spend the
      // mission's cash, then the start control; else straight on to the next mission.
      const bool viaWorkshop = (book_ && CampaignGun(mission_ + 1) > BestGun()) || opt_.workshopBetween;
      ++mission_;
      shots_ = 0;
      // If the way home is not on offer, the workshop visit is dropped and the next mission
      // follows directly.
      if (viaWorkshop && CanPress("OnClickToMainMenuAD"))
        PressThen("OnClickToMainMenuAD", Phase::Returning, now);
      else
        PressThen("OnClickNextLevel", Phase::Loading, now);
      return;
    }
    case Phase::Ending:
      if (state != GAMEPROCESSSTATE::MENUING || !MenuVisible(game::MenuType::MAINMENU) || !CanPress("OnClickStart")) {
        if (now - phaseSince_ > 20) Fail("no main menu after the last mission");
        return;
      }
      // Unlike in Boot, phaseSince_ is not restarted while waiting, so both this pause and the 20
      // second limit count from the press that led home.
      if (now - phaseSince_ < kMenuPause) return;
      PressThen("OnClickStart", Phase::Notice, now);
      return;
    case Phase::Notice: {
      game::GameMana* director = game::GameMana::OfMainCamera();
      const nlohmann::json alpha = director ? director->ComingSoonAlphas() : nlohmann::json();
      comingSoon_ = alpha.is_object() && alpha["image"].is_number() && alpha["image"].get<double>() > 0;
      // The notice gets one second to become visible. After that the summary is printed without
      // it, and exitCode reports the campaign as failed.
      if (!comingSoon_ && now - phaseSince_ < 1.0) return;
      game::GameManagerSig* gm = game::GameManagerSig::Existing();
      book_->Summary(comingSoon_, gm ? gm->MyMoney() : 0);
      dump_("campaign-end");
      finished_ = true;
      phase_ = Phase::Done;
      return;
    }
    case Phase::Done:
      return;
  }
}

// Reached from Starting after the play control, or from Loading when play began without it.
// Setting phaseSince_ also makes the first aim wait out kSettleSeconds.
void Autoplay::BeginPlay(double now) {
  phase_ = Phase::Playing;
  playStart_ = phaseSince_ = now;
  Picture("start");
  if (book_)
    if (game::GameManagerSig* gm = game::GameManagerSig::Existing()) book_->PlayBegins(gm->MyMoney());
}

void Autoplay::StartMission(engine::Engine& eng) {
  engine::Settings& prefs = eng.settings();
  const int stored = prefs.HasKey(game::kMyMaxLevelKey) ? prefs.GetInt(game::kMyMaxLevelKey) : 1;
  // The start control opens the stored mission, not a chosen one, so a mismatch ends the run
  // before anything is pressed. With no stored value, mission 1 is assumed.
  if (stored != opt_.first) {
    Fail("the start control opens mission " + std::to_string(stored) + ", not " + std::to_string(opt_.first) +
         ": win the missions before it, or start with --pref MyMaxLevel=" + std::to_string(opt_.first));
    return;
  }
  mission_ = opt_.first;
  shots_ = 0;
  Press("OnClickStart");
  phase_ = Phase::Loading;
}

// Needs decidedAt_, playStart_ and shots_ to be those of the current mission, so callers advance
// mission_ and reset shots_ only afterwards.
void Autoplay::Finish(bool won, const std::string& note) {
  MissionResult r;
  r.mission = mission_;
  r.won = won;
  r.shots = shots_;
  r.seconds = decidedAt_ - playStart_;
  r.note = note;
  results_.push_back(r);
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", r.seconds);
  out_ << "mission " << mission_ << ": " << (won ? "won" : "lost") << ", " << Plural(shots_, "shot") << ", " << secs
       << " s" << (note.empty() ? "" : " (" + note + ")") << "\n"
       << std::flush;
  if (book_) {
    game::GameManagerSig* gm = game::GameManagerSig::Existing();
    book_->Line(mission_, won, shots_, BestGun(), gm ? gm->MyMoney() : 0);
    // A loss ends the campaign here, so its summary is printed at once; after a win that is left
    // to the Notice phase.
    if (!won) book_->Summary(false, gm ? gm->MyMoney() : 0);
  }
  // The campaign goes on after its last win, to the start control's notice.
  if (!won || (mission_ >= opt_.last && !book_)) {
    finished_ = true;
    phase_ = Phase::Done;
  }
}

// --- aiming ---------------------------------------------------------------------------

engine::Object* Autoplay::FindTarget(engine::Engine& eng) const {
  if (target_.miss) return nullptr;
  // People under the LivingObj object come first, so a name that also occurs elsewhere in the
  // scene resolves to the person. Props are found by the search of the whole world.
  if (engine::Object* living = LivingObj(eng))
    if (engine::Object* o = living->FindChild(target_.name)) return o;
  return eng.world().Find(target_.name);
}

// Sets target_ and returns true when there is something to shoot. False means hold fire, and Play
// asks again on a later frame.
bool Autoplay::ChooseTarget(engine::Engine& eng, double missionTime) {
  // The QA plan first.
  while (planStep_ < opt_.plan.size()) {
    const std::string& step = opt_.plan[planStep_];
    if (step.rfind("wait:", 0) == 0) {
      // The step stays current until its time comes. With "wait:12", the offset of 5 skips the
      // prefix and atof reads 12; once 12 seconds have passed, the loop goes on to the following
      // step in the same frame.
      if (missionTime < std::atof(step.c_str() + 5)) return false;
      ++planStep_;
      continue;
    }
    target_ = Target{step == "miss" ? "" : step, step == "miss"};
    if (!target_.miss && !FindTarget(eng)) {
      Fail("the plan names \"" + step + "\", which mission " + std::to_string(mission_) + " does not have");
      return false;
    }
    ++planStep_;
    return true;
  }
  // Then the mission's own list, as its text asks.
  engine::Object* living = LivingObj(eng);
  const game::TargetsGroup* group = living ? living->GetComponent<game::TargetsGroup>() : nullptr;
  if (!group) return false;
  for (const auto& h : group->targetList) {
    engine::Object* o = h.get();
    const game::PeopleAction* p = o ? o->GetComponent<game::PeopleAction>() : nullptr;
    if (!p) continue;
    // In an ordered group only the first listed person may be aimed at, so the search never moves
    // past them. Otherwise it goes on to the first living one with ShouldBeKill set.
    if (group->isByOrder) {
      if (p->isDead) return false;  // its death is being judged
      target_ = Target{o->name(), false};
      return true;
    }
    if (p->ShouldBeKill && !p->isDead) {
      target_ = Target{o->name(), false};
      return true;
    }
  }
  return false;
}

// Returns the point to aim at, from the torso, else a collider's centre, else the object's origin.
// It also measures the target's velocity from the previous call, so it has to be called on each
// frame of an aim: 0.03 units moved in 1/60 s gives 1.8 units per second.
std::optional<engine::Vec3> Autoplay::AimPoint(engine::Engine& eng, double now) {
  engine::Object* o = FindTarget(eng);
  if (!o) return std::nullopt;
  engine::Vec3 p;
  if (engine::Object* torso = o->Find("Hips/Body/Torso")) {
    p = torso->transform().position();
  } else if (auto* c = o->GetComponentInChildren<engine::Collider>()) {
    p = c->transform().TransformPoint(c->center);
  } else {
    p = o->transform().position();
  }
  if (lastAim_ && now > lastAimTime_) aimVelocity_ = (p - *lastAim_) / static_cast<float>(now - lastAimTime_);
  if (!lastAim_) aimVelocity_ = engine::Vec3(0);
  lastAim_ = p;
  lastAimTime_ = now;
  return p;
}

void Autoplay::TouchDown(const engine::Vec3& aim) {
  game::Shooter* shooter = game::Shooter::OfMainCamera();
  engine::Camera* cam = engine::Camera::main();
  engine::Input* in = engine::Input::Get();
  const float w = static_cast<float>(in->screenWidth()), h = static_cast<float>(in->screenHeight());
  float dx = 0, dy = 0.6f;  // a miss: high up, over everyone's heads
  if (!target_.miss && shooter && cam) {
    const engine::Transform& t = cam->transform();
    const engine::Vec3 cas = shooter->CamOriPos + glm::normalize(t.forward()) * shooter->SightScaleFract;
    // The target is led by the length of the glide: at 1.8 units per second it will be 1.8 * 0.45
    // = 0.81 units further on when the scope settles.
    const engine::Vec3 rel = aim + aimVelocity_ * static_cast<float>(kGlideSeconds) - cas;
    const float a = glm::dot(rel, t.right()), b = glm::dot(rel, t.up());
    const float lift = b * t.up().y;  // the glide moves along world y
    // Turns the sideways offset into a share of the scope's range. With a HorLimit of 2, an offset
    // of 0.9 gives 0.9 / (0.9 * 2) = 0.5, which puts the finger at 0.75 of the width. A limit of
    // zero leaves the finger centred instead of dividing by it.
    dx = shooter->HorLimit > 0 ? a / (kGlideShare * shooter->HorLimit) : 0;
    const float v = lift > 0 ? shooter->VerLimitTop : shooter->VerLimitBottom;
    dy = v > 0 ? lift / (kGlideShare * v) : 0;
  }
  dx = std::clamp(dx, -0.97f, 0.97f);
  dy = std::clamp(dy, -0.97f, 0.97f);
  // The clamp to 0.97 keeps the touch within the middle band: y runs from about 0.177 to 0.823 of
  // the height, just above the bottom sixth that Release uses to cancel.
  finger_ = engine::Vec2(w * (0.5f + dx / 2), h * (0.5f + dy / 3));
  in->Inject(kAimFinger, engine::TouchEvent::Down, finger_);
  aim_ = Aim::Gliding;
}

// One frame of dragging: fires if the camera's ray is already right, otherwise moves the finger a
// step towards it. The loop closes through the game, since the next call measures the offset from
// wherever the camera went.
void Autoplay::Steer(engine::Engine& eng, const engine::Vec3& aim, double now) {
  game::Shooter* shooter = game::Shooter::OfMainCamera();
  engine::Camera* cam = engine::Camera::main();
  engine::Input* in = engine::Input::Get();
  if (!shooter || !cam) return;
  const engine::Transform& t = cam->transform();
  const engine::Vec3 origin = t.position(), fwd = glm::normalize(t.forward());
  engine::Vec2 want{0, 0};
  bool clear = false;
  engine::RaycastHit hit;
  const bool hits = engine::Physics::Raycast(origin, fwd, 100, hit);
  if (target_.miss) {
    // Any ray that touches no actor or prop will do; else climb and drift left.
    engine::Object* living = LivingObj(eng);
    clear = !hits || !(IsProp(hit.gameObject) || (living && hit.gameObject && hit.gameObject->IsChildOf(living)));
    want = engine::Vec2(-0.3f, 0.3f);
  } else {
    // Where the target will be when the shot leaves (the next frame's physics step).
    const engine::Vec3 next = aim + aimVelocity_ * static_cast<float>(lastDt_);
    const engine::Vec3 rel = next - origin;
    want = engine::Vec2(glm::dot(rel, t.right()), glm::dot(rel, t.up()));
    // Being close is not enough: the ray must also strike the target itself, so someone or
    // something standing in front holds the shot back.
    clear = glm::length(want) < kOnTarget && hits && HitIs(hit, FindTarget(eng));
  }
  if (clear) {
    Release(true, now);
    return;
  }
  const float w = static_cast<float>(in->screenWidth()), h = static_cast<float>(in->screenHeight());
  const float minside = std::min(w, h);
  // Converts the wanted offset from world units to pixels. With a shorter side of 1000 and a
  // MoveSpeed of 5, an offset of 0.1 asks for 20 pixels. The lower bound on MoveSpeed avoids a
  // division by zero.
  engine::Vec2 px = want * (minside / std::max(shooter->MoveSpeed, 1e-3f));
  const float len = glm::length(px);
  // Scales both axes together, so a capped drag keeps its direction: 300 pixels are multiplied by
  // 90 / 300 = 0.3.
  if (len > kDragPerFrame) px *= kDragPerFrame / len;
  engine::Vec2 next = finger_ + px;
  next.x = std::clamp(next.x, 1.0f, w - 1);
  // The floor lies just above the bottom band, so steering low cannot turn into a cancel.
  next.y = std::clamp(next.y, h / 6 + 2, h - 1);
  if (next != finger_) {
    finger_ = next;
    in->Inject(kAimFinger, engine::TouchEvent::Move, finger_);
  }
}

void Autoplay::Release(bool fire, double now) {
  engine::Input* in = engine::Input::Get();
  if (fire) {
    if (shots_ == 0) Picture("scope");
    ++shots_;
    // The picture is taken before the finger lifts, while the scope is still up, and after the
    // count went up, so the first shot is numbered 1.
    dump_("mission-" + std::to_string(mission_) + "-aim-" + std::to_string(shots_));
    in->Inject(kAimFinger, engine::TouchEvent::Up, finger_);
    dumpShotNext_ = true;
    aim_ = Aim::Fired;
    aimSince_ = now;
    return;
  }
  // A cancel: the finger slides into the bottom band and lifts there.
  const float h = static_cast<float>(in->screenHeight());
  finger_.y = h / 6 - 20;
  in->Inject(kAimFinger, engine::TouchEvent::Move, finger_);
  // The lift waits for the next frame, when Play sees Cancelling and calls Lift, so the move into
  // the band arrives first.
  aim_ = Aim::Cancelling;
  aimSince_ = now;
}

void Autoplay::Lift(double now) {
  engine::Input::Get()->Inject(kAimFinger, engine::TouchEvent::Up, finger_);
  aim_ = Aim::None;
  phaseSince_ = now;
}

void Autoplay::LiftIfTouching() {
  // In the other states no aiming finger is down: Watching has not touched yet and Fired has
  // already lifted. aim_ is left as it was.
  if (aim_ == Aim::Gliding || aim_ == Aim::Steering || aim_ == Aim::Cancelling)
    engine::Input::Get()->Inject(kAimFinger, engine::TouchEvent::Up, finger_);
}

// Runs one step of the aim: None, Watching, Gliding, Steering, then Fired, or Cancelling when the
// aim is dropped. Both endings lead back to None, where the next target is chosen.
void Autoplay::Play(engine::Engine& eng, double now) {
  game::Shooter* shooter = game::Shooter::OfMainCamera();
  if (!shooter) return;
  const OPERATESTATE op = shooter->GetOperateState();
  const GAMEPROCESSSTATE state = GameState();
  switch (aim_) {
    case Aim::None: {
      if (state != GAMEPROCESSSTATE::GAMING || op != OPERATESTATE::IDLE || !liftNext_.empty()) {
        // Restarted while the game is busy, so the settling time is counted from the first idle
        // frame.
        phaseSince_ = now;
        return;
      }
      if (now - phaseSince_ < kSettleSeconds) return;
      // An empty clip: nothing left to fire (a pushed prop may still decide the mission).
      if (game::GameManagerSig* gm = game::GameManagerSig::Existing(); gm && gm->AmmoRemain() <= 0) return;
      if (!ChooseTarget(eng, now - playStart_)) return;
      // Forgets the previous target's position; otherwise the jump from one person to the next
      // would be read as a huge velocity.
      lastAim_.reset();
      aimVelocity_ = engine::Vec3(0);
      if (target_.miss) {
        TouchDown(engine::Vec3(0));
        aimSince_ = now;
        return;
      }
      // A few frames of watching give the target's pace before the touch.
      if (!AimPoint(eng, now)) return;
      aim_ = Aim::Watching;
      aimSince_ = now;
      return;
    }
    case Aim::Watching: {
      std::optional<engine::Vec3> aim = AimPoint(eng, now);
      if (!aim || state != GAMEPROCESSSTATE::GAMING || op != OPERATESTATE::IDLE) {
        aim_ = Aim::None;
        return;
      }
      // Only what the player can see on the screen is worth a touch.
      if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 s = cam->WorldToScreenPoint(*aim);
        const engine::Vec2 screen = engine::Camera::ScreenSize();
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) {
          aim_ = Aim::None;
          // Restarting the clock spaces out the attempts: an unseen target is tried again after
          // kSettleSeconds, not on every frame.
          phaseSince_ = now;
          return;
        }
      }
      if (now - aimSince_ < 0.05) return;
      TouchDown(*aim);
      aimSince_ = now;
      return;
    }
    case Aim::Gliding:
      // The point itself is not needed while the scope glides; the call keeps the velocity fresh
      // for Steer.
      if (!target_.miss) AimPoint(eng, now);
      if (op != OPERATESTATE::AMING) {
        Lift(now);  // the aim was cut short (the game paused for a menu)
        return;
      }
      if (shooter->operatestate && shooter->operatestate->isScaleOver) {
        aim_ = Aim::Steering;
        aimSince_ = now;
      } else if (now - aimSince_ > 3 * kGlideSeconds + 1) {
        Release(false, now);
      }
      return;
    case Aim::Steering: {
      if (op != OPERATESTATE::AMING) {
        Lift(now);
        return;
      }
      std::optional<engine::Vec3> aim = target_.miss ? std::optional<engine::Vec3>(engine::Vec3(0)) : AimPoint(eng, now);
      bool still = aim.has_value();
      if (still && !target_.miss && planStep_ >= opt_.plan.size()) {
        // A target of the mission's own list that may no longer be shot is let go.
        const game::PeopleAction* p = FindTarget(eng)->GetComponent<game::PeopleAction>();
        engine::Object* living = LivingObj(eng);
        const game::TargetsGroup* group = living ? living->GetComponent<game::TargetsGroup>() : nullptr;
        if (p && (p->isDead || (group && !group->isByOrder && !p->ShouldBeKill))) still = false;
      }
      if (!still || now - aimSince_ > kSteerPatience) {
        Release(false, now);
        return;
      }
      Steer(eng, *aim, now);
      return;
    }
    case Aim::Cancelling:
      Lift(now);
      return;
    case Aim::Fired:
      // The next touch comes no sooner than 1.45 seconds after the shot plus the 0.2 of settling,
      // and later if the shooter is not idle by then.
      if (op == OPERATESTATE::IDLE && state == GAMEPROCESSSTATE::GAMING && now - aimSince_ > 1.45) {
        aim_ = Aim::None;
        phaseSince_ = now;
      }
      return;
  }
}

}  // namespace app
