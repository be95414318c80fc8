/*
 * Keeps one clamped number and mirrors it in the anchors of the fill and handle rectangles. Code
 * and pointer input both end in Set, which clamps, stores, moves the visuals and then notifies; a
 * press or drag gets there by turning the screen position into a 0 to 1 fraction of the track.
 * Awake and OnEnable clamp value_ directly, so they raise no event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/ui/ui_query.h"

namespace engine::ui {

namespace {
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
}  // namespace

float Slider::ClampValue(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  float r = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    r = std::round(r);
    // Rounding can leave the range: with 0 to 2.5, a value of 2.5 rounds to 3 and falls back to 2.
    // With 0.2 to 0.8 no whole number fits, so 0.7 goes to 1, then 0, then 1, and the last clamp
    // gives 0.8.
    if (r > hi) r = std::floor(hi);
    if (r < lo) r = std::ceil(lo);
    r = std::clamp(r, lo, hi);  // no whole number in the range: stay inside it
  }
  return r;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for swapped ends too: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  const float nv = ClampValue(v);
  if (nv == value_) return;
  // Stored before the event, so a listener that reads the slider sees the new value.
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo(0), hi(1);
    // At n = 0.25 a reversed fill spans 0.75 to 1, growing from the far edge.
    if (Reversed(direction)) lo[axis] = 1 - n;
    else hi[axis] = n;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0), hi(1);
    lo[axis] = hi[axis] = Reversed(direction) ? 1 - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::FollowPointer(const PointerEventData& e) {
  // The area the value spans: the handle's or the fill's parent, else the slider.
  RectTransform* area = nullptr;
  // The parent is measured because the handle and fill themselves move with the value.
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (r && r->gameObject()->parent())
      if ((area = r->gameObject()->parent()->GetComponent<RectTransform>())) break;
  if (!area) area = gameObject()->GetComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
  const Rect r = area->rect();
  const int axis = AxisOf(direction);
  const float extent = r.size()[axis];
  if (extent <= 0) return;
  float n = (local[axis] - r.min()[axis]) / extent;
  if (Reversed(direction)) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

// The "value" field binds to value_ itself, so a write through it bypasses the clamp and event in
// Set; Awake and OnEnable clamp it later.
void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine::ui
