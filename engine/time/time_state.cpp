/*
 * Gives code anywhere access to the current engine's clocks: both functions find it through
 * Services::Current() and assert that it exists, and a new scale is written into the same state
 * Time() returns.
 */
#include "engine/time/time_state.h"

#include "engine/base/assert.h"
#include "engine/base/services.h"

namespace engine {

const TimeState& Time() {
  Services* s = Services::Current();
  SF_ASSERT(s, "engine::Time() called before an engine exists: create an engine::Engine first");
  return s->time();
}

void SetTimeScale(float scale) {
  Services* s = Services::Current();
  SF_ASSERT(s, "engine::SetTimeScale() called before an engine exists: create an engine::Engine first");
  s->time().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace engine
