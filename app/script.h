#pragma once
// The launcher's input script: JSON Lines, one event a line, "at" in simulated
// seconds since start.
//   {"at":1.0,"touch":"down","x":270,"y":480}    "move", "up"; "finger":1 for a second finger
//   {"at":1.0,"click":"Canvas/MainMenu/Start"}  pointer down and up at that UI object's centre
//   {"at":1.0,"press":"OnClickStart"}           the first active, interactable button bound to it
//   {"at":1.0,"key":"space"}                    {"at":1.0,"pause":true}
//   {"at":2.0,"dump":"label"}                   {"at":2.0,"screenshot":"shot.png"}
//   {"at":9.0,"quit":true}
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/math.h"

namespace app {

struct ScriptEvent {
  enum class Kind { Touch, Click, Press, Key, Pause, Dump, Screenshot, Quit };
  Kind kind = Kind::Quit;
  double at = 0;
  int line = 0;
  std::string text;  // touch phase, click path, handler, key name, dump label, file
  engine::Vec2 pos{0, 0};
  int finger = 0;
  bool flag = false;  // pause
};

struct Script {
  std::vector<ScriptEvent> events;  // sorted by time, stable for equal times
  double lastTime() const { return events.empty() ? 0 : events.back().at; }
};

// Parses and checks a whole script. The error reads "FILE:LINE: what".
engine::Result<Script> ParseScript(const std::string& text, const std::string& file);

}  // namespace app
