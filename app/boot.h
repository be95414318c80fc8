#pragma once
// Start-up wiring shared by the launcher, the tests and the benchmarks.
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Every component type of the engine and the game, registered once.
void RegisterAllComponents();
// The engine's services for this run: input at the given screen size, and the
// headless or device backends of the other services.
void InstallSubsystems(engine::Engine& engine, bool headless, int screenWidth, int screenHeight);

}  // namespace app
