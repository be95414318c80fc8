#pragma once
// ScreenConsole: the game's log on the device screen. While enabled it keeps every
// log line (optionally only the newest maxLogs) and, while visible, draws them in a
// movable Dear ImGui window coloured by kind, with Clear and Collapse (repeated
// neighbours hidden). Back-quote shows and hides it; a shake of the device (the
// input's acceleration; F9 on a desktop) opens it. Lines logged on other threads
// (the analytics writer) wait in a locked queue and join the list at the next frame.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace game {

enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class ScreenConsole : public engine::Component {
 public:
  struct Log {
    std::string message;
    std::string stackTrace;
    LogType type = LogType::Log;
  };
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };

  static constexpr const char* windowTitle = "Console";
  static constexpr int margin = 20;
  static constexpr int kWindowId = 123456;

  engine::KeyCode toggleKey = engine::KeyCode::BackQuote;
  std::string toggleKeyName;  // a scene's choice of key by name ("f2"), read at Awake
  bool shakeToOpen = true;
  float shakeAcceleration = 3;
  bool restrictLogCount = false;
  std::int32_t maxLogs = 1000;
  std::vector<Log> logs;
  engine::Vec2 scrollPosition{0, 0};
  bool visible = false;
  bool collapse = false;
  Rect titleBarRect{0, 0, 10000, 20};
  Rect windowRect;

  static engine::Color ColorOf(LogType t);
  static LogType TypeOf(engine::LogLevel level);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;

  void HandleLog(std::string_view message, std::string_view stackTrace, LogType type);
  // Indices of the entries the window lists (collapse skips a repeat of the one before).
  const std::vector<std::uint32_t>& ShownEntries();
  // The window's contents in the current ImGui frame (benchmarks call it directly).
  void DrawWindow();

 private:
  void Capture(engine::LogLevel level, std::string_view msg);

  int callback_ = 0;
  std::vector<std::uint32_t> shown_;
  std::thread::id mainThread_;
  std::mutex pendingLock_;
  std::vector<Log> pending_;
};

}  // namespace game
