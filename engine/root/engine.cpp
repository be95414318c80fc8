#include "engine/root/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/base/assert.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/time/tween.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }
const TimeState& Time() {
  SF_ASSERT(g_current, "engine::Time() called before an engine exists: create an engine::Engine first");
  return g_current->time();
}
void SetTimeScale(float scale) {
  SF_ASSERT(g_current, "engine::SetTimeScale() called before an engine exists: create an engine::Engine first");
  g_current->time().timeScale = scale < 0 ? 0 : scale;
}
World& CurrentWorld() {
  SF_ASSERT(g_current, "engine::CurrentWorld() called before an engine exists: create an engine::Engine first");
  return g_current->world();
}
Random& GlobalRandom() {
  SF_ASSERT(g_current, "engine::GlobalRandom() called before an engine exists: create an engine::Engine first");
  return g_current->random();
}

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
  previous_ = g_current;
  g_current = this;
  if (cfg_.assetsDir.empty()) cfg_.assetsDir = DefaultAssetsDir();
  if (cfg_.dataDir.empty()) cfg_.dataDir = DefaultDataDir();
  if (!EnsureDir(cfg_.dataDir)) LogError("cannot create the data folder " + cfg_.dataDir);
  // One instance per data folder: a second one would tear the first one's files.
  auto lock = DataDirLock::Acquire(cfg_.dataDir);
  if (lock) {
    dataLock_ = std::make_unique<DataDirLock>(std::move(*lock));
    if (int n = RemoveStaleTemps(cfg_.dataDir))
      LogInfo("removed " + std::to_string(n) + " unfinished temporary file(s) from " + cfg_.dataDir);
  } else if (lock.code() == Errc::Busy) {
    canSave_ = false;
    LogWarning(lock.error().message + "; this one plays without saving");
  }
  uint64_t seed = cfg_.seed;
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  random_ = std::make_unique<Random>(seed);
  settings_ = std::make_unique<Settings>(cfg_.dataDir + "/settings.json");
  if (!canSave_) settings_->DisableSaving();
  tweens_ = std::make_unique<TweenManager>();
  world_ = std::make_unique<World>(this);
  scheduler_.SetClock(0, 0, 0);
}

Engine::~Engine() {
  g_current = this;
  settings_->Flush();
  world_.reset();
  scheduler_.Clear();
  tweens_->Clear();
  subsystems_.clear();
  g_current = previous_;
}

Subsystem* Engine::AddSubsystem(std::unique_ptr<Subsystem> s) {
  subsystems_.push_back(std::move(s));
  return subsystems_.back().get();
}

void Engine::Frame(float dt) {
  if (dt < 0) dt = 0;
  TimeState& t = time_;
  float clipped = dt > t.maximumDeltaTime ? t.maximumDeltaTime : dt;
  t.unscaledDeltaTime = dt;
  t.deltaTime = clipped * t.timeScale;
  const bool stepsCapped = t.maximumFixedSteps > 0 && t.fixedDeltaTime > 0;
  if (stepsCapped) t.deltaTime = std::min(t.deltaTime, static_cast<float>(t.maximumFixedSteps) * t.fixedDeltaTime);
  t.unscaledTime += dt;
  t.time += t.deltaTime;
  t.frameCount += 1;
  world_->SetInFrame(true);
  // Sequences started by this frame's handlers count their waits from this frame,
  // so a zero wait started in Start or Update still lasts until the next frame.
  scheduler_.SetClock(t.time, t.unscaledTime, t.frameCount);

  // 0: by index and without a copy, so a steady frame allocates nothing; a listener
  // removed meanwhile is only blanked, added ones wait for the next frame.
  const size_t startListeners = frameStartListeners_.size();
  dispatchingFrameStart_ = true;
  for (size_t i = 0; i < startListeners; ++i)
    if (frameStartListeners_[i].second) frameStartListeners_[i].second();
  dispatchingFrameStart_ = false;
  std::erase_if(frameStartListeners_, [](auto& p) { return !p.second; });
  for (auto& p : pendingFrameStart_) frameStartListeners_.push_back(std::move(p));
  pendingFrameStart_.clear();
  for (auto& s : subsystems_) s->OnInput(*this);  // 1
  world_->RunStarts();                            // 2

  fixedAccumulator_ += t.deltaTime;               // 3
  for (int steps = 0; fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0 &&
                      (!stepsCapped || steps < t.maximumFixedSteps);
       ++steps) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    world_->DispatchFixedUpdate();
    for (auto& s : subsystems_) s->OnFixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  world_->DispatchUpdate();                       // 4
  world_->DispatchLateUpdate();
  for (auto& s : subsystems_) s->OnAfterUpdate(*this);

  scheduler_.SetClock(t.time, t.unscaledTime, t.frameCount);  // 5
  scheduler_.Tick();

  tweens_->Step(t.deltaTime, t.unscaledDeltaTime);  // 6

  world_->EndOfFrame();                           // 7
  settings_->Flush();
  world_->SetInFrame(false);

  for (auto& s : subsystems_) s->OnRender(*this);  // 8
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->DispatchApplicationPause(paused);
  for (auto& s : subsystems_) s->OnPause(*this, paused);
  auto listeners = pauseListeners_;
  for (auto& [id, fn] : listeners) fn(paused);
  settings_->Flush();
}

int Engine::AddPauseListener(std::function<void(bool)> fn) {
  int id = nextListener_++;
  pauseListeners_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemovePauseListener(int id) {
  std::erase_if(pauseListeners_, [id](auto& p) { return p.first == id; });
}

int Engine::AddFrameStartListener(std::function<void()> fn) {
  int id = nextListener_++;
  (dispatchingFrameStart_ ? pendingFrameStart_ : frameStartListeners_).emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveFrameStartListener(int id) {
  for (auto* list : {&frameStartListeners_, &pendingFrameStart_})
    for (auto& p : *list)
      if (p.first == id) p.second = nullptr;
  if (!dispatchingFrameStart_) std::erase_if(frameStartListeners_, [](auto& p) { return !p.second; });
}

}  // namespace engine
