#pragma once
// The log: levels, console output, an optional file, and callbacks that
// components register and remove (the on-screen console is one of them).
// Messages are UTF-8; the game's own lines are partly Chinese.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

using LogCallback = std::function<void(LogLevel, std::string_view)>;
// Returns an id for RemoveLogCallback. Callbacks run synchronously, in the order added.
int AddLogCallback(LogCallback cb);
void RemoveLogCallback(int id);

// Whether a line at this level reaches anything (the console, the file or a
// callback): a line that is costly to build can be skipped when not.
bool LogWanted(LogLevel level);

// Lines below this level are not printed on the console (callbacks still see them).
void SetConsoleLogLevel(LogLevel level);
// Nothing on the console at all (a fuzz target's millions of refusals); true again
// restores the level set last.
void SetConsoleLogEnabled(bool enabled);
// Also write every line to this file (empty path: stop). Fails if it cannot be opened.
Result<void> SetLogFile(const std::string& path);

const char* LogLevelName(LogLevel level);

}  // namespace engine
