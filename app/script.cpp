/*
 * Reads the text line by line, makes one event of each line that is not blank, and returns the
 * events in time order. A line must parse as an object, have a time in range, name a single action
 * and hold no member foreign to that action; only then are the action's own values read. The first
 * failure ends the parse with an error, so the caller gets the whole script or none of it.
 */
#include "app/script.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace app {
namespace {
// A script longer than an hour, or touching a million pixels away, is a mistake.
constexpr double kMaxScriptTime = 3600;
constexpr double kMaxScriptPixels = 100000;
}  // namespace

engine::Result<Script> ParseScript(const std::string& text, const std::string& file) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  Script out;
  // Captures lineNo by reference, so the message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& what) {
    return engine::MakeError(engine::Errc::Invalid, file + ":" + std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Blank lines are skipped after being counted, which keeps reported numbers equal to the
    // file's; "\r" covers blank lines with CRLF endings.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!j.contains("at") || !j["at"].is_number() || !(j["at"].get<double>() >= 0) ||
        j["at"].get<double>() > kMaxScriptTime)
      return fail("\"at\" must be a number of seconds from 0 to 3600");
    ScriptEvent ev;
    ev.at = j["at"].get<double>();
    ev.line = lineNo;
    static const char* kActions[] = {"touch", "click", "press", "key", "pause", "dump", "screenshot", "quit"};
    int actions = 0;
    std::string action;
    for (const char* a : kActions)
      if (j.contains(a)) {
        ++actions;
        action = a;
      }
    if (actions != 1) return fail("an event needs exactly one of touch, click, press, key, pause, dump, screenshot, quit");
    // Misplaced members are errors: "x" beside "click" fails here, since only a touch takes a
    // position.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      bool known = k == "at" || k == action || (action == "touch" && (k == "x" || k == "y" || k == "finger"));
      if (!known) return fail("unknown member \"" + k + "\"");
    }
    const auto& v = j[action];
    if (action == "touch") {
      ev.kind = ScriptEvent::Kind::Touch;
      if (!v.is_string() || (v != "down" && v != "move" && v != "up" && v != "cancel"))
        return fail("\"touch\" must be \"down\", \"move\", \"up\" or \"cancel\"");
      ev.text = v.get<std::string>();
      if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
        return fail("a touch needs numeric \"x\" and \"y\"");
      // Checked as doubles, so that nothing out of a float's range is converted.
      for (const char* axis : {"x", "y"}) {
        double d = j[axis].get<double>();
        if (!(d >= -kMaxScriptPixels && d <= kMaxScriptPixels))
          return fail(std::string("\"") + axis + "\" must be within -100000..100000 pixels");
      }
      ev.pos = {static_cast<float>(j["x"].get<double>()), static_cast<float>(j["y"].get<double>())};
      if (j.contains("finger")) {
        const auto& f = j["finger"];
        // JSON 1.0 is stored as a float, so it fails both tests though its value is whole.
        bool ok = (f.is_number_unsigned() && f.get<std::uint64_t>() <= 9) ||
                  (f.is_number_integer() && f.get<std::int64_t>() >= 0 && f.get<std::int64_t>() <= 9);
        if (!ok) return fail("\"finger\" must be an integer 0..9");
        ev.finger = static_cast<int>(f.get<std::int64_t>());
      }
    } else if (action == "click" || action == "press" || action == "dump" || action == "screenshot") {
      if (!v.is_string() || v.get<std::string>().empty()) return fail("\"" + action + "\" must be a non-empty string");
      ev.text = v.get<std::string>();
      ev.kind = action == "click" ? ScriptEvent::Kind::Click
                : action == "press" ? ScriptEvent::Kind::Press
                : action == "dump"  ? ScriptEvent::Kind::Dump
                                    : ScriptEvent::Kind::Screenshot;
    } else if (action == "key") {
      // The name is resolved only to check it; the event keeps the text.
      if (!v.is_string() || engine::KeyFromName(v.get<std::string>()) == engine::KeyCode::None)
        return fail("unknown key " + v.dump());
      ev.kind = ScriptEvent::Kind::Key;
      ev.text = v.get<std::string>();
    } else if (action == "pause") {
      if (!v.is_boolean()) return fail("\"pause\" must be true or false");
      ev.kind = ScriptEvent::Kind::Pause;
      ev.flag = v.get<bool>();
    } else {
      if (!v.is_boolean() || !v.get<bool>()) return fail("\"quit\" must be true");
      ev.kind = ScriptEvent::Kind::Quit;
    }
    out.events.push_back(std::move(ev));
  }
  std::stable_sort(out.events.begin(), out.events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  return out;
}

}  // namespace app
