#pragma once
// Services: what the rooms beneath the engine root use of the running engine,
// handed down to them instead of reached up for. The root (engine/root/engine.h)
// is one and fills it when it is made: the world holds it for its components,
// every subsystem is handed it at each hook, and the free shortcuts (Time(),
// Tweens(), GlobalRandom(), CurrentWorld()) read the current one.
// The parts are only declared here; a user includes the room of the part it uses.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/subsystem.h"

namespace engine {

struct TimeState;
class Scheduler;
class TweenManager;
class Settings;
class Random;
class World;

class Services {
 public:
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The engine that exists now (the latest one made), or null.
  static Services* Current() { return Slot(); }

  TimeState& time() { return *time_; }
  const TimeState& time() const { return *time_; }
  Scheduler& scheduler() const { return *scheduler_; }
  TweenManager& tweens() const { return *tweens_; }
  Settings& settings() const { return *settings_; }
  Random& random() const { return *random_; }
  World& world() const { return *world_; }
  const std::string& assetsDir() const { return assetsDir_; }
  const std::string& dataDir() const { return dataDir_; }
  bool headless() const { return headless_; }
  // False when another instance holds the data folder: nothing may be written to it.
  bool canSave() const { return canSave_; }

  template <class T>
  T* GetSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // App pause/resume: components' OnApplicationPause, subsystems, listeners.
  virtual void SetPaused(bool paused) = 0;

 protected:
  Services() = default;
  virtual ~Services() = default;

  static Services*& Slot() {
    static Services* current = nullptr;
    return current;
  }

  TimeState* time_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  TweenManager* tweens_ = nullptr;
  Settings* settings_ = nullptr;
  Random* random_ = nullptr;
  World* world_ = nullptr;
  std::string assetsDir_;
  std::string dataDir_;
  bool headless_ = true;
  bool canSave_ = true;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
};

}  // namespace engine
