#pragma once
// The launcher: `sniperforge` runs the game in a window or headless, with
// scripted input and JSON snapshots (see README). Exit codes: 0 done, 1 no window
// support, 2 bad command line or script, 3 a scene or resource failed to load.
namespace app {
int RunLauncher(int argc, char** argv);
}
