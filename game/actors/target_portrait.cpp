/*
 * Matches the briefed mission's living target handles to portrait slots anew each frame, and
 * reports the result as JSON. Update asks BriefedTargets for the actors and Slots for the views,
 * pairs them by index, hides the surplus slots and centres the rest. No pointer list is kept
 * between frames, so a scene change or a lost target shows at the next Update.
 */
#include "game/actors/target_portrait.h"

#include <string>
#include <vector>

#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/portrait_view.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/targets_group.h"
#include "game/core/game_manager_sig.h"

namespace game {

namespace {
// The mission's targets once its scene is the one loaded.
std::vector<engine::Object*> BriefedTargets(engine::World& world) {
  std::vector<engine::Object*> out;
  const GameManagerSig* g = GameManagerSig::Existing();
  if (!g || world.activeSceneName() != "Level" + std::to_string(g->MySofarLevel)) return out;
  engine::Object* living = world.FindWithTag("LivingObj");
  const TargetsGroup* group = living ? living->GetComponent<TargetsGroup>() : nullptr;
  if (!group) return out;
  // Empty handles are skipped, so the targets after them move up one slot and leave no gap in the
  // row.
  for (const auto& h : group->targetList)
    if (h) out.push_back(h.get());
  return out;
}

// The PortraitView children in order, each with its slot object.
std::vector<engine::ui::PortraitView*> Slots(engine::Object* self) {
  std::vector<engine::ui::PortraitView*> out;
  for (size_t i = 0; i < self->childCount(); ++i) {
    engine::Object* c = self->GetChild(i);
    auto* pv = c->GetComponent<engine::ui::PortraitView>();
    // A view may sit on the child itself or on that child's first child, inside a frame; anything
    // deeper is not found.
    if (!pv)
      if (engine::Object* inner = c->childCount() ? c->GetChild(0) : nullptr)
        pv = inner->GetComponent<engine::ui::PortraitView>();
    if (pv) out.push_back(pv);
  }
  return out;
}

// The direct child of `self` that holds the view (the frame around it, or the view itself).
engine::Object* SlotObject(engine::Object* self, engine::ui::PortraitView* pv) {
  engine::Object* o = pv->gameObject();
  while (o->parent() && o->parent() != self) o = o->parent();
  return o;
}
}  // namespace

void TargetPortrait::Update() {
  engine::World* world = gameObject()->world();
  if (!world) return;
  const std::vector<engine::Object*> targets = BriefedTargets(*world);
  const std::vector<engine::ui::PortraitView*> slots = Slots(gameObject());
  const size_t n = std::min(targets.size(), slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    engine::Object* slot = SlotObject(gameObject(), slots[i]);
    const bool on = i < n;
    if (slot->activeSelf() != on) slot->SetActive(on);
    if (!on) {
      // Clearing the subject lets go of the actor and makes Describe pass over this slot.
      slots[i]->subject = {};
      continue;
    }
    if (slots[i]->subject.get() != targets[i]) slots[i]->subject = targets[i];
    if (slots[i]->leaveOut.empty()) slots[i]->leaveOut = {kHintHandName};
    if (auto* rt = slot->GetComponent<engine::ui::RectTransform>()) {
      // Here i < n, so n is at least 1 and n - 1 cannot wrap. With pitch 230, three targets land
      // at -230, 0 and 230, two at -115 and 115; y stays as the scene set it.
      const engine::Vec2 at(pitch * (static_cast<float>(i) - static_cast<float>(n - 1) / 2), rt->anchoredPosition().y);
      if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
    }
  }
}

nlohmann::json TargetPortrait::Describe() const {
  nlohmann::json list = nlohmann::json::array();
  for (engine::ui::PortraitView* pv : Slots(gameObject())) {
    engine::Object* subject = pv->subject.get();
    // A view can keep its subject while a parent is hidden, so the whole hierarchy is checked.
    if (!subject || !pv->gameObject()->activeInHierarchy()) continue;
    engine::ui::Rect r;
    if (auto* rt = pv->gameObject()->GetComponent<engine::ui::RectTransform>()) r = rt->screenRect();
    list.push_back({{"actor", subject->name()}, {"rect", {r.x, r.y, r.width, r.height}}});
  }
  return list;
}

}  // namespace game
