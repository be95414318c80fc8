#pragma once
// Registers the component types that live in the core (Camera and the render-side
// scene components: MeshRenderer, Light, RenderSettings), so scene files can name
// them. Call before loading scenes; calling again is harmless.
namespace engine {

void RegisterCoreComponents();
// Camera alone, for modules tested without the rest of the core types.
void RegisterCameraComponent();

}  // namespace engine
