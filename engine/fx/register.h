#pragma once
// Registers the effect component types (ParticleSystem) for scene files. Calling it
// again is harmless.
namespace engine {

void RegisterFxComponents();

}  // namespace engine
