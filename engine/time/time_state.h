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
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut, so physics never spirals
  double time = 0;              // scaled time since start
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
