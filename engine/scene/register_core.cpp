/*
 * Describes the core's components to the ComponentRegistry by pairing each type with the name
 * scene files use and listing its readable members. The lists serve more than loading:
 * CloneComponent copies just these fields, so a member left out keeps its default in a clone.
 */
#include "engine/scene/register_core.h"

#include "engine/scene/camera.h"
#include "engine/scene/registry.h"
#include "engine/scene/render_components.h"

namespace engine {

void RegisterCameraComponent() {
  RegisterComponent<Camera>("Camera", [](TypeBuilder<Camera>& t) {
    // The strings are the keys a scene file must use; after a rename the loader refuses files that
    // still have the old key.
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth);
  });
}

void RegisterCoreComponents() {
  // This may already have run on its own; the registry then ignores the repeat.
  RegisterCameraComponent();
  RegisterComponent<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
    // An enum field, read by the names SF_ENUM_NAMES gives it, such as "Sphere".
    t.Field("primitive", &MeshRenderer::primitive)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureScale", &MeshRenderer::textureScale);
  });
  RegisterComponent<Light>("Light", [](TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity);
  });
  RegisterComponent<RenderSettings>("RenderSettings", [](TypeBuilder<RenderSettings>& t) {
    t.Field("skyColor", &RenderSettings::skyColor)
        .Field("ambientColor", &RenderSettings::ambientColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("skyGradient", &RenderSettings::skyGradient)
        .Field("clouds", &RenderSettings::clouds)
        .Field("skyline", &RenderSettings::skyline);
  });
  RegisterComponent<LensEffect>("LensEffect", [](TypeBuilder<LensEffect>& t) {
    t.Field("vignette", &LensEffect::vignette).Field("distortion", &LensEffect::distortion);
  });
}

}  // namespace engine
