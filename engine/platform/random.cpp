/*
 * Resolves the global random stream through the current Services, asserting first that an engine
 * exists.
 */
#include "engine/platform/random.h"

#include "engine/base/assert.h"
#include "engine/base/services.h"

namespace engine {

Random& GlobalRandom() {
  Services* s = Services::Current();
  SF_ASSERT(s, "engine::GlobalRandom() called before an engine exists: create an engine::Engine first");
  return s->random();
}

}  // namespace engine
