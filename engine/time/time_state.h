#pragma once
// The clocks of the current frame, as the engine root sets them before each
// step; read through engine::Time().
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut
  // At most this many physics steps a frame (0: no limit). A frame slower than
  // maximumFixedSteps * fixedDeltaTime (0.08 s: below 12.5 fps) advances game
  // time by that much only, so game time slows instead of each frame piling up
  // more physics and running slower still.
  int maximumFixedSteps = 4;
  double time = 0;              // scaled time since start
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// The current engine's clocks; stops with a sentence when no engine exists.
const TimeState& Time();
// Negative scales count as 0.
void SetTimeScale(float scale);

}  // namespace engine
