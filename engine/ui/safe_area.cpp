/*
 * Turns the screen's insets and the parent's size into anchors for a panel. ClearPart converts
 * pixel insets to fractions of the parent, and Apply narrows that part to maxAspect, writes the
 * anchors and stretches the FillScreen children back over the parent. Apply runs every frame, so
 * it remembers its last inputs and stops early when they match.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// The part of `parent` the insets leave clear, as fractions of it: left, bottom, right, top.
Vec4 ClearPart(Object* parent) {
  const SafeInsets in = Screen::safeInsets();
  if (in == SafeInsets{}) return Vec4(0, 0, 1, 1);
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  Rect p{0, 0, sw, sh};
  if (auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr) p = prt->screenRect();
  if (p.width <= 0 || p.height <= 0) return Vec4(0, 0, 1, 1);
  // Screen pixels to a fraction of the parent: with a parent from x = 0 to 1000, a left inset of
  // 50 gives 0.05.
  auto fx = [&](float px) { return std::clamp((px - p.x) / p.width, 0.0f, 1.0f); };
  auto fy = [&](float py) { return std::clamp((py - p.y) / p.height, 0.0f, 1.0f); };
  const float l = fx(static_cast<float>(in.left)), r = fx(sw - static_cast<float>(in.right));
  const float b = fy(static_cast<float>(in.bottom)), t = fy(sh - static_cast<float>(in.top));
  // Insets that leave nothing clear are a platform's mistake: ignore that axis.
  return Vec4(r > l ? l : 0, t > b ? b : 0, r > l ? r : 1, t > b ? t : 1);
}
}  // namespace

void SafeArea::Apply() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 size, pivot;
  RectTransform::ParentFrame(gameObject()->parent(), size, pivot);
  // Returns before the remembered values are touched, so the next call tries again once the parent
  // has a size.
  if (size.x <= 0 || size.y <= 0) return;
  const Vec4 clear = ClearPart(gameObject()->parent());
  // maxAspect and the child list are not compared; changes to them show at the next change of size
  // or clear part.
  if (size == appliedSize_ && clear == appliedClear_) return;
  appliedSize_ = size;
  appliedClear_ = clear;
  const float w = (clear.z - clear.x) * size.x, h = (clear.w - clear.y) * size.y;
  // For 1600 x 900 without insets, 0.75 * 900 / 1600 is about 0.42, a column 675 wide. A portrait
  // parent of 900 x 1600 gives 1.33, clamped to the full width.
  const float share = std::clamp(maxAspect * h / w, 0.0f, 1.0f);
  const float centre = (clear.x + clear.z) / 2, half = (clear.z - clear.x) * share / 2;
  rt->anchorMin = Vec2(centre - half, clear.y);
  rt->anchorMax = Vec2(centre + half, clear.w);
  rt->sizeDelta = Vec2(0);
  rt->SetAnchoredPosition(Vec2(0));
  for (size_t i = 0; i < gameObject()->childCount(); ++i) {
    Object* child = gameObject()->GetChild(i);
    auto* fill = child->GetComponent<FillScreen>();
    auto* crt = child->GetComponent<RectTransform>();
    if (!fill || !crt) continue;
    crt->anchorMin = Vec2(0);
    crt->anchorMax = Vec2(1);
    // Undoes the panel's own margins: in the 1600 wide case the offsets are -462.5 and +462.5.
    crt->SetOffsetMin(-rt->anchorMin * size);
    crt->SetOffsetMax((Vec2(1) - rt->anchorMax) * size);
  }
}

}  // namespace engine::ui
