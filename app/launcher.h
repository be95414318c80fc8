#pragma once
// The launcher: `sniperforge` runs the game in a window or headless, with
// scripted input and JSON snapshots (see README). Exit codes: 0 done, 1 no window
// support, 2 bad command line or script, 3 a scene or resource failed to load.
#include <memory>

namespace app {

// A run in three parts, so a host that owns the loop (the browser, which calls
// one frame at a time) drives it as the desktop's loop does.
class LauncherRun {
 public:
  virtual ~LauncherRun() = default;
  // One frame; false once the run is over.
  virtual bool Step() = 0;
  // After the last Step: the last screenshot, statistics and snapshot; the exit code.
  virtual int End() = 0;
};

// Parses the command line, opens the window and loads the first scene. Null when
// the run is over before its first frame (help, a bad flag, a failed load);
// exitCode then says how it ended.
std::unique_ptr<LauncherRun> StartLauncher(int argc, char** argv, int& exitCode);

// Start, Step until the run is over, End.
int RunLauncher(int argc, char** argv);

}  // namespace app
