#pragma once
// Pointer events: what the event system tells components about the finger.
//
// Promises:
// - A component receives an event by implementing the matching interface
//   (IPointerClickHandler, ...). Only active, enabled components receive events.
// - Down, click, begin drag, drag, end drag and drop go to the nearest object,
//   from the one under the finger up through its parents, that has a receiver
//   of that kind; every receiver on that object gets it. Enter and exit go to
//   each object from the one under the finger up to (not including) the first
//   parent it shares with the previous one, child first.
// - Handlers may activate, destroy or move anything; the event system holds
//   only weak references between events.
#include <vector>

#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
  Object* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  Vec2 screenPosition{0, 0};
  int sortingOrder = 0;
  int depth = 0;  // draw position inside its canvas; higher is nearer the top
  bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
 public:
  int pointerId = 0;  // the finger id
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // since the previous event
  Vec2 pressPosition{0, 0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<Object> pointerEnter;     // the object under the finger
  Handle<Object> pointerPress;     // the object that took the press
  Handle<Object> rawPointerPress;  // the object under the finger at the press
  Handle<Object> pointerDrag;      // the object receiving drags
  Handle<Object> lastPress;
  std::vector<Handle<Object>> hovered;  // everything entered and not yet exited
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

// Event delivery, as the event system does it; usable to forward events.
namespace ExecuteEvents {

template <class H>
bool CanHandle(const Object* o) {
  if (!o) return false;
  for (auto& c : o->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// Calls `fn` on every active, enabled receiver on `target`; true when there was one.
template <class H>
bool Execute(Object* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  if (!target) return false;
  // Receivers may add or destroy components: gather first, call the living.
  std::vector<Handle<Component>> receivers;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) receivers.emplace_back(c.get());
  for (auto& h : receivers) {
    Component* c = h.get();
    if (c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(e);
  }
  return !receivers.empty();
}

// The nearest object from `root` up that has a receiver of H.
template <class H>
Object* GetEventHandler(Object* root) {
  for (Object* o = root; o; o = o->parent())
    if (CanHandle<H>(o)) return o;
  return nullptr;
}

// Delivers to GetEventHandler<H>(root); returns the object that received it.
template <class H>
Object* ExecuteHierarchy(Object* root, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  Object* o = GetEventHandler<H>(root);
  if (o) Execute<H>(o, e, fn);
  return o;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
