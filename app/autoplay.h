#pragma once
// Autoplay: a bot that plays missions the way a player does, only through the
// normal input path: it presses the menus' controls (a touch at the control's
// centre) and aims with one finger: touch down in the middle band toward the
// target, wait for the scope's glide, drag until the camera's forward ray lies on
// the target, lift to fire, wait for the reload.
//
// It reads the game to decide (the mission's target list and each person's
// ShouldBeKill, positions, the camera and the scope's state) but changes nothing
// but the input. Mission A is started from the main menu's start control, so the
// stored "MyMaxLevel" must be A (a fresh install for mission 1, or --pref
// MyMaxLevel=A); later missions follow through the win menu's next control.
//
// Whom to shoot: in an ordered group the first name of the list, otherwise the
// first one that may be killed now (ShouldBeKill); with no such target it waits.
// A QA plan replaces that choice shot by shot: names of actors or props to shoot,
// "miss" (a shot that hits no actor or prop) and "wait:S" (hold fire until S
// seconds into the mission); once the plan is used up the bot plays on normally.
//
// Per mission it prints "mission N: won|lost, K shot(s), S s" (S simulated seconds
// from the start of play to the decision) and writes snapshots: "mission-N-aim-K" as
// shot K is fired (the raised scope on its mark), "mission-N-shot-K" on the frame
// after it, "mission-N-decided" on the frame the outcome is
// known, "mission-N" once the result menu shows. The run ends after the last
// mission asked for, or at the first lost one; exit code 0 only if all were won.
// An advert on screen stops everything else: the bot waits for its close control
// and presses it (advertsClosed() counts them).
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_campaign.h"
#include "app/autoplay_workshop.h"
#include "engine/base/math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace app {

struct AutoplayOptions {
  int first = 1;
  int last = 1;
  std::vector<std::string> plan;
  double missionTimeout = 240;  // simulated seconds of play before the bot gives up
  // The workshop: first played until the grid's best gun reaches this level (0: not);
  // with `workshopBetween`, the money is spent there after every won mission but
  // the last; `missions` false: the workshop alone, no mission.
  int workshopUntil = 0;
  bool workshopBetween = false;
  bool missions = true;
  // --campaign: missions 1..16 from a fresh install, the workshop before a mission
  // whose one-shot gun (CampaignGun) the best merged gun does not reach yet; after
  // the sixteenth the start control once more, which must show the coming-soon notice.
  bool campaign = false;
};

// "3" or "1-4"; nullopt when malformed or out of 1..16.
std::optional<std::pair<int, int>> ParseMissionRange(const std::string& text);

struct MissionResult {
  int mission = 0;
  bool won = false;
  int shots = 0;
  double seconds = 0;
  std::string note;  // why a mission was not played to its end, if so
};

class Autoplay {
 public:
  using DumpFn = std::function<void(const std::string& label)>;
  Autoplay(AutoplayOptions options, DumpFn dump, std::ostream& out);
  ~Autoplay();

  // Called with "missionN-start" on the first frame of play (the start pose) and
  // "missionN-scope" on the frame the first shot is fired (the raised scope on the
  // first target): the launcher saves the window's frame under that name.
  void SetPictures(DumpFn picture) { picture_ = std::move(picture); }

  // Once before every frame: reads the game and injects this frame's input.
  void BeforeFrame(engine::Engine& engine);
  bool finished() const { return finished_; }
  int exitCode() const;
  const std::vector<MissionResult>& results() const { return results_; }
  int advertsClosed() const { return advertsClosed_; }

 private:
  enum class Phase { Boot, Loading, Starting, Playing, Decided, Returning, Workshop, Ending, Notice, Done };
  enum class Aim { None, Watching, Gliding, Steering, Cancelling, Fired };

  struct Target {
    std::string name;
    bool miss = false;
  };

  void Press(const std::string& handler);
  // Press the control, then go on to `next` from now.
  void PressThen(const std::string& handler, Phase next, double now);
  bool CanPress(const std::string& handler) const;
  void StartMission(engine::Engine& eng);
  void Play(engine::Engine& eng, double now);
  bool ChooseTarget(engine::Engine& eng, double missionTime);
  engine::Object* FindTarget(engine::Engine& eng) const;
  std::optional<engine::Vec3> AimPoint(engine::Engine& eng, double now);
  void TouchDown(const engine::Vec3& aim);
  void Steer(engine::Engine& eng, const engine::Vec3& aim, double now);
  void Release(bool fire, double now);
  // The aiming finger leaves the screen; the next aim waits from now.
  void Lift(double now);
  // Lifts the finger if an aim holds it down.
  void LiftIfTouching();
  void Finish(bool won, const std::string& note);
  void Fail(const std::string& why);
  void Picture(const std::string& what);
  void BeginPlay(double now);

  AutoplayOptions opt_;
  DumpFn dump_;
  DumpFn picture_;
  std::ostream& out_;
  Phase phase_ = Phase::Boot;
  Aim aim_ = Aim::None;
  int mission_ = 0;
  int shots_ = 0;
  size_t planStep_ = 0;
  double playStart_ = 0;
  double decidedAt_ = 0;
  double phaseSince_ = 0;
  // When the current phase began: the waits on the game are bounded from there.
  Phase timedPhase_ = Phase::Done;  // none yet: the first frame starts the clock
  double phaseEntered_ = 0;
  double aimSince_ = 0;
  double lastNow_ = 0;
  double lastDt_ = 1.0 / 60.0;
  bool dumpShotNext_ = false;
  bool won_ = false;
  bool finished_ = false;
  bool closingAdvert_ = false;
  int advertsClosed_ = 0;
  bool failed_ = false;
  Target target_;
  engine::Vec2 finger_{0, 0};
  std::optional<engine::Vec3> lastAim_;
  double lastAimTime_ = 0;
  engine::Vec3 aimVelocity_{0, 0, 0};
  std::vector<std::pair<int, engine::Vec2>> liftNext_;
  std::vector<MissionResult> results_;
  std::unique_ptr<WorkshopPlay> workshop_;
  bool workshopFirstDone_ = false;
  std::unique_ptr<CampaignBook> book_;
  double workshopSince_ = 0;
  bool comingSoon_ = false;
};

}  // namespace app
