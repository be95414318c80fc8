#pragma once
// MouseDrag: the drag handler on each gun's drag image ("DragGun").
//
// - Drag start lifts the image onto the drag layer "MapBG/SelectGun" (so it draws
//   above the grid) and notes whether the finger started on the equipped marker.
// - The image follows the finger on the workshop canvas's plane.
// - The drop, by the hits under the finger (bottom-most last): the bin sells the
//   gun for nothing (a drag begun on the marker is not sold); a drop outside the
//   bounds, on a locked slot ("UnLock" in a hit's name), on nothing or on its own
//   image puts the gun back untouched; on a slot it moves the gun there and hands
//   the grid change to Element::SetMapElement.
// - Every 4 seconds a "+level" text rises 40 units over the gun (only a show: the
//   coins come from the grid's one-second tick).
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

namespace game {

class Element;

class MouseDrag : public engine::Component,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler {
 public:
  // The drop bounds, in the drag layer's units, before the margin.
  static constexpr float kMaxX = 270, kMinX = -264, kMaxY = 214, kMinY = -188, kMargin = 30;

  engine::Vec3 BeginPos{0, 0, 0};
  engine::Handle<engine::Object> SaveBeginObj;
  engine::Handle<engine::Object> DragGunParent;
  std::string LastRayName;
  bool BeyondSize = false;
  engine::Handle<engine::Object> MapElementGo;
  int BeginIndex = 0;
  int EndIndex = 0;
  engine::Handle<engine::Object> text_Earn;
  engine::Handle<engine::ui::Text> GunLevel;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  void BeginDragMaxGun(engine::ui::PointerEventData& e);
  // True when the gun went into the bin (the drop ends there).
  bool SellGun(const std::vector<engine::ui::RaycastResult>& RayResults);
  void JudgeGunBeyondPos(float X_MaxPos, float X_MinPos, float Y_MaxPos, float Y_MinPos);
  void EarnMove();
  void Update() override;
  static constexpr float kEarnRise = 40, kEarnSeconds = 1;

  bool dragging() const { return dragging_; }

 private:
  std::vector<engine::ui::RaycastResult> Hits(const engine::ui::PointerEventData& e) const;
  void PutBack();
  Element* element() const;

  bool dragging_ = false;
  bool sold_ = false;
  size_t siblingIndex_ = 0;
  double earnStart_ = -1;  // game time the "+" text began to rise; -1: at rest
  engine::SequenceHandle earnTick_;
};

}  // namespace game
