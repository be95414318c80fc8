#pragma once
// GameHarness: the real game, headless, in a fresh temporary data folder.
//
//   sftest::GameHarness h;                 // engine + input, components registered
//   h.engine().settings().SetInt("MyMaxLevel", 5);
//   h.WriteDataFile("GameData.data", bytes);
//   h.LoadScene("StartMenu");
//   h.StepSeconds(0.5f);
//   EXPECT_TRUE(h.Logged("是第一次读取"));
//
// The game's process-wide services are forgotten on construction and destruction,
// so every harness boots the game from nothing. The folder is removed at the end.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"

namespace sftest {

class GameHarness {
 public:
  explicit GameHarness(int screenWidth = 1080, int screenHeight = 1920);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  engine::Input& input() { return *input_; }
  const std::string& dataDir() const { return dataDir_; }

  // Writes a file into the data folder (before the scene that reads it loads).
  void WriteDataFile(const std::string& name, const std::string& bytes) const;
  std::string ReadDataFile(const std::string& name) const;
  bool DataFileExists(const std::string& name) const;

  // Synchronous load, committed at once (outside a frame).
  bool LoadScene(const std::string& name);
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  // Steps until pred holds (checked after each frame); false after maxSeconds.
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds = 5, float dt = 1.0f / 60.0f);
  // A key goes down and up, seen as pressed in the next frame.
  void TapKey(engine::KeyCode key);

  // Every log line since construction (or the last ClearLog).
  const std::vector<std::string>& log() const { return log_; }
  bool Logged(std::string_view text) const;
  int CountLogged(std::string_view text) const;
  void ClearLog() { log_.clear(); }

 private:
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Input* input_ = nullptr;
  std::vector<std::string> log_;
  int logId_ = 0;
};

}  // namespace sftest
