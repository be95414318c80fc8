/*
 * Builds the services in the constructor, publishes them through the Services pointers, and drives
 * them one frame at a time. Frame() advances the clocks first, then passes control through
 * listeners, subsystems, world, sequences and tweens, all reading the same TimeState. Engines
 * nest: each one remembers the current engine it displaced and puts it back on destruction, so
 * they should be destroyed in reverse order of creation.
 */
#include "engine/root/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/scene/tween.h"

namespace engine {
// The cast is unchecked, so whatever sits in the slot must be an Engine; null stays null.
Engine* Engine::Current() { return static_cast<Engine*>(Services::Current()); }

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
  previous_ = Slot();
  Slot() = this;
  if (cfg_.assetsDir.empty()) cfg_.assetsDir = DefaultAssetsDir();
  if (cfg_.dataDir.empty()) cfg_.dataDir = DefaultDataDir();
  assetsDir_ = cfg_.assetsDir;
  dataDir_ = cfg_.dataDir;
  headless_ = cfg_.headless;
  time_ = &clocks_;
  scheduler_ = &sequences_;
  if (!EnsureDir(cfg_.dataDir)) LogError("cannot create the data folder " + cfg_.dataDir);
  // One instance per data folder: a second one would tear the first one's files.
  auto lock = DataDirLock::Acquire(cfg_.dataDir);
  if (lock) {
    dataLock_ = std::make_unique<DataDirLock>(std::move(*lock));
    // Done only while holding the lock; otherwise the temporaries could belong to another instance
    // in the middle of a write.
    if (int n = RemoveStaleTemps(cfg_.dataDir))
      LogInfo("removed " + std::to_string(n) + " unfinished temporary file(s) from " + cfg_.dataDir);
  } else if (lock.code() == Errc::Busy) {
    canSave_ = false;
    LogWarning(lock.error().message + "; this one plays without saving");
  }
  uint64_t seed = cfg_.seed;
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  ownRandom_ = std::make_unique<Random>(seed);
  random_ = ownRandom_.get();
  ownSettings_ = std::make_unique<Settings>(cfg_.dataDir + "/settings.json");
  settings_ = ownSettings_.get();
  if (!canSave_) settings_->DisableSaving();
  ownTweens_ = std::make_unique<TweenManager>();
  tweens_ = ownTweens_.get();
  ownWorld_ = std::make_unique<World>(this);
  world_ = ownWorld_.get();
  sequences_.SetClock(0, 0, 0);
}

Engine::~Engine() {
  // Teardown may run code that asks for the current engine, so this one is made current again
  // until its parts are gone.
  Slot() = this;
  (void)settings_->Flush();  // a failure is logged by the settings
  // Cleared before the reset, so code run by the world's destruction finds null here, not a
  // half-destroyed world.
  world_ = nullptr;
  ownWorld_.reset();
  sequences_.Clear();
  tweens_->Clear();
  subsystems_.clear();
  Slot() = previous_;
}

Subsystem* Engine::AddSubsystem(std::unique_ptr<Subsystem> s) {
  subsystems_.push_back(std::move(s));
  // The pointer stays valid as the list grows, since only the owning unique_ptr moves. Subsystems
  // are called in the order they were added.
  return subsystems_.back().get();
}

void Engine::Frame(float dt) {
  if (dt < 0) dt = 0;
  TimeState& t = clocks_;
  float clipped = dt > t.maximumDeltaTime ? t.maximumDeltaTime : dt;
  t.unscaledDeltaTime = dt;
  t.deltaTime = clipped * t.timeScale;
  const bool stepsCapped = t.maximumFixedSteps > 0 && t.fixedDeltaTime > 0;
  // Keeps game time from outrunning physics: with 5 steps of 0.02 s allowed, deltaTime stops at
  // 0.1 s however long the frame was. The unscaled clock still gets the whole dt.
  if (stepsCapped) t.deltaTime = std::min(t.deltaTime, static_cast<float>(t.maximumFixedSteps) * t.fixedDeltaTime);
  t.unscaledTime += dt;
  t.time += t.deltaTime;
  t.frameCount += 1;
  ownWorld_->SetInFrame(true);
  // Sequences started by this frame's handlers count their waits from this frame,
  // so a zero wait started in Start or Update still lasts until the next frame.
  sequences_.SetClock(t.time, t.unscaledTime, t.frameCount);

  // 0: by index and without a copy, so a steady frame allocates nothing; a listener
  // removed meanwhile is only blanked, added ones wait for the next frame.
  const size_t startListeners = frameStartListeners_.size();
  // While set, additions go to the pending list, so the vector being walked never reallocates
  // under a running listener.
  dispatchingFrameStart_ = true;
  for (size_t i = 0; i < startListeners; ++i)
    if (frameStartListeners_[i].second) frameStartListeners_[i].second();
  dispatchingFrameStart_ = false;
  std::erase_if(frameStartListeners_, [](auto& p) { return !p.second; });
  // A pending listener already removed arrives here blank; the next frame's loop skips it and the
  // erase after it drops it.
  for (auto& p : pendingFrameStart_) frameStartListeners_.push_back(std::move(p));
  pendingFrameStart_.clear();
  for (auto& s : subsystems_) s->OnInput(*this);  // 1
  ownWorld_->RunStarts();                            // 2

  // Time short of a full step carries over: 0.05 s with 0.02 s steps runs two and leaves 0.01. The
  // 1e-9 tolerance keeps rounding from delaying a step that is due.
  fixedAccumulator_ += t.deltaTime;               // 3
  for (int steps = 0; fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0 &&
                      (!stepsCapped || steps < t.maximumFixedSteps);
       ++steps) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    ownWorld_->DispatchFixedUpdate();
    for (auto& s : subsystems_) s->OnFixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  ownWorld_->DispatchUpdate();                       // 4
  ownWorld_->DispatchLateUpdate();
  for (auto& s : subsystems_) s->OnAfterUpdate(*this);

  sequences_.SetClock(t.time, t.unscaledTime, t.frameCount);  // 5
  sequences_.Tick();

  tweens_->Step(t.deltaTime, t.unscaledDeltaTime);  // 6

  ownWorld_->EndOfFrame();                           // 7
  (void)settings_->Flush();  // a failure is logged by the settings
  ownWorld_->SetInFrame(false);

  for (auto& s : subsystems_) s->OnRender(*this);  // 8
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ownWorld_->DispatchApplicationPause(paused);
  for (auto& s : subsystems_) s->OnPause(*this, paused);
  // Iterates a copy, so listeners may add or remove others: a removed one still gets this notice,
  // an added one waits for the next change.
  auto listeners = pauseListeners_;
  for (auto& [id, fn] : listeners) fn(paused);
  (void)settings_->Flush();  // a failure is logged by the settings
}

int Engine::AddPauseListener(std::function<void(bool)> fn) {
  // Both kinds of listener draw from this counter, so a pause id never equals a frame-start id.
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
  // Searches both lists because a listener added during dispatch is still pending.
  for (auto* list : {&frameStartListeners_, &pendingFrameStart_})
    for (auto& p : *list)
      if (p.first == id) p.second = nullptr;
  // Erasing during dispatch would shift entries under Frame()'s index loop, so there the blanks
  // wait for its own erase.
  if (!dispatchingFrameStart_) std::erase_if(frameStartListeners_, [](auto& p) { return !p.second; });
}

}  // namespace engine
