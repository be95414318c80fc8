#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void SafeArea::Apply() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 size, pivot;
  RectTransform::ParentFrame(gameObject()->parent(), size, pivot);
  if (size == applied_ || size.x <= 0 || size.y <= 0) return;
  applied_ = size;
  const float share = std::clamp(maxAspect * size.y / size.x, 0.0f, 1.0f);
  rt->anchorMin = Vec2(0.5f - share / 2, 0);
  rt->anchorMax = Vec2(0.5f + share / 2, 1);
  rt->sizeDelta = Vec2(0);
  rt->SetAnchoredPosition(Vec2(0));
}

}  // namespace engine::ui
