/*
 * Exposes five public settings of Animator to scene files under their member names; parameters
 * such as "Blend" are not registered here, being run-time state.
 */
#include "engine/anim/register.h"

#include "engine/anim/animator.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterAnimComponents() {
  RegisterComponent<Animator>("Animator", [](TypeBuilder<Animator>& t) {
    t.Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Field("transitionTime", &Animator::transitionTime)
        .Field("fallTime", &Animator::fallTime)
        .Field("seed", &Animator::seed);
  });
}

}  // namespace engine
