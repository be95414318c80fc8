#pragma once
// The engine: owns the world, the clocks, the sequence scheduler, the tweens and
// the platform services, and runs one frame in a fixed order:
//   0 frame-start listeners (work handed over from other threads)
//   1 input            (subsystems' OnInput)
//   2 starts           (Start of components enabled since the last frame)
//   3 physics steps    (0.02 s each from an accumulator: FixedUpdate handlers,
//                       then subsystems' OnFixedStep: simulation, collision notices;
//                       at most TimeState::maximumFixedSteps, game time slowing
//                       on frames longer than that)
//   4 frame handlers   (Update, then LateUpdate)
//   5 due sequences and repeated calls
//   6 tweens
//   7 scene-load progress, deferred destruction, settings written
//   8 drawing          (subsystems' OnRender: 3D, post effect, UI, OnGUI)
// Exactly one engine is current at a time; static helpers reach it. The root
// sits above scene, time, platform and input: the rooms beneath see it only as
// the Services it fills (engine/base/services.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/services.h"
#include "engine/base/subsystem.h"
#include "engine/scene/world.h"
#include "engine/scene/sequence.h"
#include "engine/time/time_state.h"

namespace engine {

class Settings;
class DataDirLock;
class TweenManager;
class Random;

struct EngineConfig {
  std::string dataDir;     // empty: the platform's default
  std::string assetsDir;   // empty: SF_ASSETS env, then the build's asset folder
  uint64_t seed = 0;       // 0: from the clock
  bool headless = true;
};

class Engine final : public Services {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  const EngineConfig& config() const { return cfg_; }

  // One frame of dt seconds (unscaled).
  void Frame(float dt);

  Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
  // App pause/resume notices: components' OnApplicationPause, subsystems, listeners.
  void SetPaused(bool paused) override;
  bool paused() const { return paused_; }
  int AddPauseListener(std::function<void(bool)> fn);
  void RemovePauseListener(int id);
  // Called at the start of every frame, after the clocks advance, before input.
  int AddFrameStartListener(std::function<void()> fn);
  void RemoveFrameStartListener(int id);

  void RequestQuit(int code = 0) {
    quitRequested_ = true;
    quitCode_ = code;
  }
  bool quitRequested() const { return quitRequested_; }
  int quitCode() const { return quitCode_; }

 private:
  EngineConfig cfg_;
  std::unique_ptr<DataDirLock> dataLock_;
  TimeState clocks_;
  Scheduler sequences_;
  std::unique_ptr<Settings> ownSettings_;
  std::unique_ptr<Random> ownRandom_;
  std::unique_ptr<TweenManager> ownTweens_;
  std::unique_ptr<World> ownWorld_;
  std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
  std::vector<std::pair<int, std::function<void()>>> frameStartListeners_;
  std::vector<std::pair<int, std::function<void()>>> pendingFrameStart_;
  int nextListener_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool dispatchingFrameStart_ = false;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  Services* previous_ = nullptr;
};

// The shortcuts to the current engine (Time(), SetTimeScale(), CurrentWorld(),
// Tweens(), GlobalRandom()) live in the rooms of what they return.

}  // namespace engine
