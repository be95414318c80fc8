/*
 * Runs one finger's touch from press to release once per Update and delivers the resulting events
 * through ExecuteEvents. Process picks or follows the touch, refreshes the position and top hit in
 * data_, then goes to Press, Move and Drag, or Release. Those steps share data_: Press fixes the
 * press and drag receivers, Drag may drop the press, and Release clears both. HandleEnterExit
 * keeps the hover state in step throughout. tracking_ marks a touch in progress.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/time/time_state.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_query.h"

namespace engine::ui {

namespace {
// Listed systems in the order they were enabled. The pointers do not own anything, so a system
// must take itself out before it goes away.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

// Nearest object that is an ancestor of both, counting a and b themselves: for a child and its own
// parent it is the parent. If either is null the result is null, and callers then walk the whole
// chain.
Object* CommonRoot(Object* a, Object* b) {
  for (Object* x = a; x; x = x->parent())
    for (Object* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

constexpr double kDoubleClickTime = 0.3;
}  // namespace

// The earliest enabled system wins; one that is disabled and enabled again goes to the back of the
// queue.
EventSystem* EventSystem::current() {
  for (EventSystem* e : Systems())
    if (e->isActiveAndEnabled()) return e;
  return nullptr;
}

void EventSystem::OnEnable() {
  if (listed_) return;
  Systems().push_back(this);
  listed_ = true;
  if (Systems().size() > 1 && current() != this)
    LogWarning("EventSystem on '" + World::PathOf(gameObject()) + "' waits: another one is already working");
}

void EventSystem::OnDisable() {
  // Switched off by one of its own handlers: finish the event first.
  if (processing_)
    forgetLater_ = true;
  else
    Forget();
  std::erase(Systems(), this);
  listed_ = false;
}

// Erasing a pointer that OnDisable already removed does nothing, so running both is fine.
void EventSystem::OnDestroy() {
  std::erase(Systems(), this);
  listed_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  return ui::RaycastAll(*world(), screenPoint);
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
  ui::RaycastAll(*world(), e.position, out);
}

bool EventSystem::IsPointerOverGameObject() const { return tracking_ && data_.pointerEnter; }

void EventSystem::Update() {
  if (current() != this) return;
  processing_ = true;
  Process();
  processing_ = false;
  // OnDisable left the touch open because a handler was still on the stack; it is closed here,
  // once Process has unwound.
  if (forgetLater_) {
    forgetLater_ = false;
    Forget();
  }
}

void EventSystem::Process() {
  Input* in = Input::Get();
  if (!in) return;
  const Touch* touch = nullptr;
  bool began = false;
  if (tracking_) {
    for (const Touch& t : in->touches())
      if (t.fingerId == data_.pointerId) touch = &t;
    if (!touch) {  // gone without an end (input reset): let go quietly
      Release(true);
      return;
    }
  } else {
    for (const Touch& t : in->touches())
      if (t.phase == TouchPhase::Began) {
        touch = &t;
        began = true;
        break;
      }
    if (!touch) return;
  }
  const TouchPhase phase = touch->phase;
  if (began) {
    data_ = PointerEventData{};
    data_.pointerId = touch->fingerId;
    tracking_ = true;
    data_.delta = {0, 0};
  } else {
    // Must come before position is overwritten, since it still holds the previous frame's point.
    data_.delta = touch->position - data_.position;
  }
  data_.position = touch->position;
  data_.used = false;
  std::vector<RaycastResult> hits;
  ui::RaycastAll(*world(), data_.position, hits);
  // Hits come top-most first. With none, the empty result carries a null gameObject, which the
  // steps below accept as "over nothing".
  data_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

  if (began) Press(data_.pointerCurrentRaycast);
  if (!tracking_) return;  // a handler switched the event system off
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    Release(phase == TouchPhase::Canceled);
    return;
  }
  Move();
  if (tracking_) Drag();
}

void EventSystem::Press(const RaycastResult& hit) {
  Object* go = hit.gameObject;
  data_.eligibleForClick = true;
  data_.dragging = false;
  data_.useDragThreshold = true;
  data_.pressPosition = data_.position;
  data_.pointerPressRaycast = hit;
  HandleEnterExit(go);
  if (!tracking_) return;
  Object* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, data_, &IPointerDownHandler::OnPointerDown);
  // With no down receiver, the click receiver is remembered so that Release can match it. If a
  // child takes down and only its parent takes click, the child is the pressed object and no click
  // follows.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
  const double now = Time().unscaledTime;
  if (pressed && pressed == data_.lastPress.get() && now - data_.clickTime < kDoubleClickTime)
    ++data_.clickCount;
  else
    data_.clickCount = 1;
  data_.clickTime = now;
  data_.pointerPress = pressed;
  data_.rawPointerPress = go;
  data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
  // Sent at the press, before any movement, so the receiver can clear useDragThreshold before Drag
  // reads it.
  if (Object* drag = data_.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data_,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(bool cancelled) {
  Object* go = data_.pointerCurrentRaycast.gameObject;
  if (Object* pressed = data_.pointerPress.get())
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data_, &IPointerUpHandler::OnPointerUp);
  Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
  // Read again from the weak handle, because the up handler may have destroyed the object.
  Object* pressed = data_.pointerPress.get();
  if (!cancelled && pressed && pressed == clickHandler && data_.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, data_, &IPointerClickHandler::OnPointerClick);
  } else if (!cancelled && data_.pointerDrag && data_.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(go, data_, &IDropHandler::OnDrop);
  }
  if (Object* drag = data_.pointerDrag.get(); drag && data_.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, data_, &IEndDragHandler::OnEndDrag);
  data_.lastPress = data_.pointerPress;
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
  // Runs while tracking_ is still true, so exit handlers can still read pointer().
  HandleEnterExit(nullptr);  // a lifted finger hovers nothing
  tracking_ = false;
}

void EventSystem::Move() { HandleEnterExit(data_.pointerCurrentRaycast.gameObject); }

void EventSystem::Drag() {
  Object* drag = data_.pointerDrag.get();
  if (!data_.IsPointerMoving() || !drag) return;
  if (!data_.dragging) {
    const Vec2 d = data_.position - data_.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths, measured from the press point and not from the last frame. With a
    // threshold of 10, a move of (6, 8) gives 100 >= 100 and starts the drag.
    if (!data_.useDragThreshold || glm::dot(d, d) >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, data_, &IBeginDragHandler::OnBeginDrag);
      data_.dragging = true;
    }
  }
  if (!data_.dragging || !tracking_) return;
  // When one object takes both press and drag, the press is kept and can still end in a click.
  if (data_.pointerPress.get() != data_.pointerDrag.get()) {
    // The press became someone else's drag: it is released now and will not click.
    if (Object* pressed = data_.pointerPress.get())
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, data_, &IPointerUpHandler::OnPointerUp);
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
  }
  if (Object* d = data_.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, data_, &IDragHandler::OnDrag);
}

void EventSystem::HandleEnterExit(Object* target) {
  if (!target || !data_.pointerEnter) {
    // Works on a copy with the list already emptied, so handlers that change the hover state do
    // not disturb the loop. This path also serves a pointerEnter that has died: the surviving
    // hovered objects get their exit, then the new target's whole chain is entered.
    auto hovered = data_.hovered;
    data_.hovered.clear();
    for (auto& h : hovered)
      if (Object* o = h.get()) ExecuteEvents::Execute<IPointerExitHandler>(o, data_, &IPointerExitHandler::OnPointerExit);
    if (!target) {
      data_.pointerEnter = nullptr;
      return;
    }
  }
  Object* old = data_.pointerEnter.get();
  if (old == target) return;
  // Parents shared by both objects get neither exit nor enter: going from Panel/A to Panel/B exits
  // A and enters B, while Panel stays hovered.
  Object* common = CommonRoot(old, target);
  for (Object* t = old; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, data_, &IPointerExitHandler::OnPointerExit);
    std::erase_if(data_.hovered, [t](const Handle<Object>& h) { return h.get() == t; });
  }
  data_.pointerEnter = target;
  for (Object* t = target; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, data_, &IPointerEnterHandler::OnPointerEnter);
    data_.hovered.emplace_back(t);
  }
}

void EventSystem::Forget() {
  if (!tracking_) return;
  // Nothing may stay pressed or hovered, and a drag in flight must end.
  Release(true);
}

}  // namespace engine::ui
