/*
 * Binds ParticleSystem's public settings to the names scene files use for them. The particles,
 * clock and random stream are private and are not registered, so a scene describes how a system is
 * set up and not its state in mid-play.
 */
#include "engine/fx/register.h"

#include "engine/fx/particle_system.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterFxComponents() {
  using P = ParticleSystem;
  RegisterComponent<P>("ParticleSystem", [](TypeBuilder<P>& t) {
    // A new setting needs its own entry here to be settable from a scene. The compiler cannot
    // check the strings against the members they name.
    t.Field("duration", &P::duration)
        .Field("looping", &P::looping)
        .Field("playOnAwake", &P::playOnAwake)
        .Field("startDelay", &P::startDelay)
        .Field("startLifetime", &P::startLifetime)
        .Field("lifetimeVariation", &P::lifetimeVariation)
        .Field("startSpeed", &P::startSpeed)
        .Field("speedVariation", &P::speedVariation)
        .Field("startSize", &P::startSize)
        .Field("endSizeMultiplier", &P::endSizeMultiplier)
        .Field("startColor", &P::startColor)
        .Field("endColor", &P::endColor)
        .Field("gravityModifier", &P::gravityModifier)
        .Field("emissionRate", &P::emissionRate)
        .Field("burstCount", &P::burstCount)
        .Field("spreadAngle", &P::spreadAngle)
        .Field("shapeRadius", &P::shapeRadius)
        .Field("worldSpace", &P::worldSpace)
        .Field("simulationSpeed", &P::simulationSpeed)
        .Field("maxParticles", &P::maxParticles)
        .Field("randomSeed", &P::randomSeed);
  });
}

}  // namespace engine
