#pragma once
// Registers the component types that live in the core (the render-side scene
// components), so scene files can name them. Call before loading scenes; calling
// again is harmless.
namespace engine {

void RegisterCoreComponents();

}  // namespace engine
