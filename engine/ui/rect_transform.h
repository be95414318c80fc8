#pragma once
// RectTransform: the rectangle of a UI element, placed inside its parent's.
//
// Promises:
// - Units are canvas units: pixels of the canvas's reference resolution (the
//   canvas scales them to the screen). A child's size is
//   (anchorMax - anchorMin) * parentSize + sizeDelta.
// - The object's Transform is the source of truth for position. Its
//   localPosition.xy is the pivot's position relative to the parent's pivot, in
//   the parent's units, so tweens of localPosition move UI elements. The
//   anchoredPosition is the same point measured from the anchor reference point
//   (the anchors' rectangle, interpolated by the pivot); reading it follows the
//   transform, setting it moves the transform.
// - When the parent's rectangle changes (another screen size) and nothing moved
//   the transform since the last layout, the element keeps its anchoredPosition:
//   it stays glued to its anchors. A moved transform always wins.
// - An anchoredPosition read from a scene or prefab file is applied once, when
//   the element first lays out (at Awake); it replaces x and y of the object's
//   "position" (z is kept). Elements made in code, and copies of elements that
//   had laid out, start where their transform is.
// - Rotation and scale of the Transform act about the pivot, for drawing and hits.
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

class Canvas;

// The anchoredPosition as stored: `authored` while a value read from a file
// still waits to place the element.
struct AnchoredPosition {
  Vec2 value{0, 0};
  bool authored = false;
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 p);
  // Edges relative to the anchors: offsetMin is the bottom-left, offsetMax the top-right.
  Vec2 offsetMin();
  Vec2 offsetMax();
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  enum class Axis { Horizontal, Vertical };
  // Makes the size along one axis `size`, keeping the anchors and the pivot in place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In the element's own units, relative to its pivot: x, y = -pivot * size.
  Rect rect() const;
  Vec2 size() const;
  // bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]);
  // Projected through the element's canvas; false when it does not reach the screen.
  bool GetScreenCorners(Vec2 out[4]);
  // The smallest screen rectangle around the element, in pixels (origin bottom-left).
  Rect screenRect();

  // The root canvas above (or on) this element, nullptr outside any canvas.
  Canvas* canvas() const;

  void Awake() override;

  // Layout plumbing, shared with the canvas layout pass.
  // Where anchoredPosition (0, 0) puts the pivot, in the parent's local units.
  Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;
  // Reconciles the transform and anchoredPosition against `reference`; returns the local xy.
  Vec2 SyncPosition(Vec2 reference);
  // Syncs this element and every element above it, top first, so world poses are current.
  void SyncChain();
  // Size and pivot of the rectangle a child is laid out in.
  static void ParentFrame(const Object* parent, Vec2& size, Vec2& pivot);

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  Vec2 LiveReference() const;

  AnchoredPosition anchoredPosition_;
  Vec2 lastLocal_{0, 0};
  Vec2 lastRef_{0, 0};
  bool synced_ = false;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldTraits<ui::AnchoredPosition, void> {
  static Result<void> FromJson(const Json& j, ui::AnchoredPosition& m, RefResolver&) {
    m.authored = true;
    return FieldFromJson(j, m.value);
  }
  static Json ToJson(const ui::AnchoredPosition& m) { return FieldToJson(m.value); }
  static void Remap(ui::AnchoredPosition&, const RefRemapper&) {}
};

}  // namespace engine
