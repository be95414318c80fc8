/*
 * Sizes an image from its active sprite's registry entry, and shrinks the drawn rectangle on one
 * axis to keep that sprite's proportions.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"

namespace engine::ui {

void Image::SetNativeSize() {
  if (RectTransform* rt = rectTransform()) rt->sizeDelta = SpriteRegistry::Get().Lookup(activeSprite().name).size;
}

Rect Image::DrawRect(Vec2 size, Vec2 pivot) const {
  Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (!preserveAspect || activeSprite().empty() || size.x <= 0 || size.y <= 0) return r;
  const Vec2 s = SpriteRegistry::Get().Lookup(activeSprite().name).size;
  if (s.x <= 0 || s.y <= 0) return r;
  const float spriteRatio = s.x / s.y, rectRatio = size.x / size.y;
  if (rectRatio > spriteRatio) {
    // With pivot 0.5, a 200 x 100 rectangle and a square sprite, w is 100 and x moves from -100 to
    // -50.
    const float w = size.y * spriteRatio;
    r.x += (size.x - w) * pivot.x;
    r.width = w;
  } else {
    const float h = size.x / spriteRatio;
    r.y += (size.y - h) * pivot.y;
    r.height = h;
  }
  return r;
}

}  // namespace engine::ui
