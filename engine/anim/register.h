#pragma once
// Registers the animation component types (Animator) for scene files. Calling it
// again is harmless.
namespace engine {

void RegisterAnimComponents();

}  // namespace engine
