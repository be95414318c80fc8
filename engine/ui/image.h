#pragma once
// Image: a sprite (or a plain colour when none) stretched over the rectangle.
//
// Promises: overrideSprite, when set, is shown instead of `sprite` (buttons swap
// state sprites through it). preserveAspect fits the sprite's aspect inside the
// rectangle, placed by the pivot. SetNativeSize makes sizeDelta the sprite's
// pixel size from the SpriteRegistry (100 x 100 when it is unknown).
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  ResourceName sprite;
  bool preserveAspect = false;
  ResourceName overrideSprite;  // not saved in scenes

  const ResourceName& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  void SetNativeSize();
  // Where the picture goes inside a rectangle of `size` with `pivot`, in local units.
  Rect DrawRect(Vec2 size, Vec2 pivot) const;
};

}  // namespace engine::ui
