#pragma once
// Slider: a value between minValue and maxValue, set by code or by dragging.
//
// Promises:
// - value is always inside the range (between the two ends, whichever is
//   larger) and, with wholeNumbers, rounded to the nearest whole number (halves
//   away from zero). Setting a value that clamps to the current one notifies
//   nobody; any other change raises onValueChanged(value) once.
// - The fill rectangle's anchors span from the start edge to the value and the
//   handle's anchors sit at the value, along `direction`. While interactable, a
//   finger down on the slider jumps the value there and dragging follows it.
// - The value from a scene file is clamped when the slider wakes, without notice.
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float ClampValue(float v) const;

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& e);

  float value_ = 0;
};

}  // namespace engine::ui

SF_ENUM_NAMES(engine::ui::SliderDirection, {engine::ui::SliderDirection::LeftToRight, "LeftToRight"},
              {engine::ui::SliderDirection::RightToLeft, "RightToLeft"},
              {engine::ui::SliderDirection::BottomToTop, "BottomToTop"},
              {engine::ui::SliderDirection::TopToBottom, "TopToBottom"});
