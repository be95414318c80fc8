/*
 * Sends each message to a stderr logger, then to an optional file logger, then to the registered
 * callbacks. All functions share one LogState, built on first use. It has no lock of its own and
 * the file sink is the single-threaded kind, so calls must not overlap across threads.
 */
#include "engine/platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  struct Listener {
    int id;
    LogCallback fn;
    bool removed = false;
  };
  // Shared, so a listener removed (or one added) while the listeners run stays
  // alive until the call returns; the scratch copy is kept, so logging allocates
  // nothing once it has grown.
  std::vector<std::shared_ptr<Listener>> callbacks;
  std::vector<std::shared_ptr<Listener>> running;
  int nextId = 1;
  bool inCallback = false;
  // Kept apart from the logger's own level, which becomes `off` while the console is disabled;
  // enabling it again restores this value.
  spdlog::level::level_enum consoleLevel = spdlog::level::info;

  LogState() {
    console = std::make_shared<spdlog::logger>("sf", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    console->set_pattern("%^[%L]%$ %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log(LogLevel level, std::string_view message) {
  LogState& s = State();
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  s.console->log(ToSpd(level), "{}", message);
  if (s.file) s.file->log(ToSpd(level), "{}", message);
  // A callback that logs must not recurse into itself.
  if (s.inCallback || s.callbacks.empty()) return;
  s.inCallback = true;
  // A listener added during the loop is not in this copy and first hears the next message. One
  // removed by an earlier listener is still in it, so the flag is what skips it.
  s.running.assign(s.callbacks.begin(), s.callbacks.end());
  for (auto& l : s.running)
    if (!l->removed) l->fn(level, message);
  s.running.clear();
  s.inCallback = false;
}

// Callbacks receive messages of every level, so a single one makes the answer true whatever the
// loggers would drop.
bool LogWanted(LogLevel level) {
  LogState& s = State();
  return !s.callbacks.empty() || (s.file && s.file->should_log(ToSpd(level))) || s.console->should_log(ToSpd(level));
}

// Ids start at 1 and are not reused after a removal.
int AddLogCallback(LogCallback cb) {
  LogState& s = State();
  int id = s.nextId++;
  s.callbacks.push_back(std::make_shared<LogState::Listener>(LogState::Listener{id, std::move(cb)}));
  return id;
}

void RemoveLogCallback(int id) {
  auto& cbs = State().callbacks;
  std::erase_if(cbs, [id](const auto& l) {
    if (l->id != id) return false;
    l->removed = true;
    return true;
  });
}

void SetConsoleLogLevel(LogLevel level) {
  LogState& s = State();
  s.consoleLevel = ToSpd(level);
  // While the console is off, the new level is only stored, so this call does not switch it back
  // on.
  if (s.console->level() != spdlog::level::off) s.console->set_level(s.consoleLevel);
}

void SetConsoleLogEnabled(bool enabled) {
  LogState& s = State();
  s.console->set_level(enabled ? s.consoleLevel : spdlog::level::off);
}

Result<void> SetLogFile(const std::string& path) {
  LogState& s = State();
  // The old file is let go first, so an empty path ends file logging, and a failed open leaves it
  // off.
  s.file.reset();
  if (path.empty()) return {};
  try {
    // `true` truncates an existing file.
    s.file = std::make_shared<spdlog::logger>("sf-file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true));
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.file->set_level(spdlog::level::debug);
    // Flushing from the lowest level accepted here means each line is handed over at once, not
    // held in a buffer that a crash would lose.
    s.file->flush_on(spdlog::level::debug);
    return {};
  } catch (const spdlog::spdlog_ex& e) {
    return MakeError(Errc::CannotOpen, path + ": " + e.what());
  }
}

}  // namespace engine
