/*
 * Builds the sprite name at Awake from the object's path at that moment.
 */
#include "engine/ui/portrait_view.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine::ui {

void PortraitView::Awake() {
  sprite.name = std::string(kPrefix) + World::PathOf(gameObject());
}

}  // namespace engine::ui
