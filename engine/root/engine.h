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
// sits above scene, time, platform and input; subsystems see it only through
// engine/base/subsystem.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/subsystem.h"
#include "engine/scene/world.h"
#include "engine/time/sequence.h"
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

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  World& world() { return *world_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  Settings& settings() { return *settings_; }
  Random& random() { return *random_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  const EngineConfig& config() const { return cfg_; }
  const std::string& assetsDir() const { return cfg_.assetsDir; }
  const std::string& dataDir() const { return cfg_.dataDir; }
  bool headless() const { return cfg_.headless; }
  // False when another instance holds the data folder: nothing may be written to it.
  bool canSave() const { return canSave_; }

  // One frame of dt seconds (unscaled).
  void Frame(float dt);

  Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
  template <class T>
  T* GetSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // App pause/resume notices: components' OnApplicationPause, subsystems, listeners.
  void SetPaused(bool paused);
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
  bool canSave_ = true;
  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
  std::vector<std::pair<int, std::function<void()>>> frameStartListeners_;
  std::vector<std::pair<int, std::function<void()>>> pendingFrameStart_;
  int nextListener_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool dispatchingFrameStart_ = false;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  Engine* previous_ = nullptr;
};

// Shortcuts to the current engine.
const TimeState& Time();
void SetTimeScale(float scale);
World& CurrentWorld();

}  // namespace engine
