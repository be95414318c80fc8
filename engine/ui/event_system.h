#pragma once
// EventSystem: turns the finger into pointer events on UI objects.
//
// Promises:
// - One event system works at a time: the first enabled one (EventSystem::
//   current()); others wait until it goes. It processes in its Update, on the
//   touches engine::Input reports for the frame.
// - The first touch that begins while no finger is tracked becomes the pointer;
//   other fingers are ignored until it lifts.
// - Touch down: enter (on the object under the finger and its parents), down;
//   the press goes to the nearest down receiver, else the nearest click
//   receiver. Moving: exit/enter as the object under the finger changes; once
//   the finger has moved pixelDragThreshold pixels from the press (at once for
//   receivers that turn the threshold off), begin drag, then drag on every move,
//   on the nearest drag receiver. A press that turns into a drag of another
//   object loses its click (it gets up at once).
// - Touch up: up on the pressed object; click when the nearest click receiver
//   under the finger is the pressed object; otherwise, when dragging, drop on
//   the nearest drop receiver under the finger; then end drag; then exit, since
//   a lifted finger hovers nothing. A cancelled touch does the same without
//   click or drop.
// - The object under the finger is the first of RaycastAll (ui_query.h).
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

class EventSystem : public Component {
 public:
  int pixelDragThreshold = 10;

  static EventSystem* current();

  // Everything under the point that takes hits, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
  // True while the tracked finger is over a UI object.
  bool IsPointerOverGameObject() const;
  // The tracked finger's data; nullptr when no finger is down.
  const PointerEventData* pointer() const { return tracking_ ? &data_ : nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Process();
  void Press(const RaycastResult& hit);
  void Release(bool cancelled);
  void Move();
  void Drag();
  void HandleEnterExit(Object* target);
  void Forget();

  PointerEventData data_;
  bool tracking_ = false;
  bool listed_ = false;
  bool processing_ = false;
  bool forgetLater_ = false;
};

}  // namespace engine::ui
