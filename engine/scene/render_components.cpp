/*
 * Answers which way a light shines and which settings apply, taking the first enabled one the
 * world's search returns.
 */
#include "engine/scene/render_components.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

RenderSettings* RenderSettings::Active(const World& world) {
  for (RenderSettings* s : world.FindObjectsOfType<RenderSettings>())
    if (s->enabled()) return s;
  return nullptr;
}

}  // namespace engine
