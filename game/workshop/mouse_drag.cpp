/*
 * Lets the player drag a gun's picture between slots, sell it, or have it go home. A drag lifts
 * the picture out of its gun to a shared parent, remembering place and slot; the drop then tries
 * sale, bounds, locked slot and target slot in that order, and reports a changed grid to Element.
 * PutBack undoes the lift in each case where nothing changes. Apart from dragging, a repeating
 * timer starts the rising earnings text, which Update moves.
 */
#include "game/workshop/mouse_drag.h"

#include <cstdio>

#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/camera.h"
#include "engine/scene/tween.h"
#include "engine/ui/event_system.h"
#include "game/audio/sound_manager.h"
#include "game/workshop/element.h"

namespace game {

namespace {
// Climbs the given number of parents and returns null when the chain ends early.
engine::Object* Up(engine::Object* o, int levels) {
  for (int i = 0; i < levels && o; ++i) o = o->parent();
  return o;
}
}  // namespace

Element* MouseDrag::element() const { return MapElementGo ? MapElementGo->GetComponent<Element>() : nullptr; }

// The climbs fix the expected nesting: this picture, its gun, the slot, the grid, then the object
// holding Element. They must be made before a drag, which changes the picture's parent.
void MouseDrag::Start() {
  engine::Object* self = gameObject();
  engine::Object* gun = self->parent();
  if (engine::Object* grid = Up(self, 3)) DragGunParent = grid->FindChild("SelectGun");
  MapElementGo = Up(self, 4);
  if (gun) {
    text_Earn = gun->FindChild("LevelUp");
    if (engine::Object* label = gun->Find("Image/Text")) GunLevel = label->GetComponent<engine::ui::Text>();
  }
  earnTick_ = InvokeRepeating([this] { EarnMove(); }, 4, 4);
}

void MouseDrag::OnEnable() {
  // Before Start has run this does nothing, since Start makes the first timer. Later it renews the
  // one OnDisable stopped, and the handle test prevents a second.
  if (started() && !earnTick_) earnTick_ = InvokeRepeating([this] { EarnMove(); }, 4, 4);
}

void MouseDrag::OnDisable() {
  // The panel went away mid-drag: the gun goes home as if dropped nowhere.
  if (dragging_) PutBack();
  dragging_ = false;
  StopCoroutine(earnTick_);
  earnTick_ = {};
  earnStart_ = -1;
  if (engine::Object* t = text_Earn.get()) {
    t->transform().SetLocalPosition({0, 0, 0});
    if (auto* label = t->GetComponent<engine::ui::Text>()) label->SetEnabled(false);
  }
}

std::vector<engine::ui::RaycastResult> MouseDrag::Hits(const engine::ui::PointerEventData& e) const {
  std::vector<engine::ui::RaycastResult> hits;
  if (engine::ui::EventSystem* es = engine::ui::EventSystem::current()) es->RaycastAll(e, hits);
  return hits;
}

void MouseDrag::OnBeginDrag(engine::ui::PointerEventData& e) {
  engine::Object* self = gameObject();
  engine::Object* gun = self->parent();
  engine::Object* slot = gun ? gun->parent() : nullptr;
  if (!gun || !slot || !DragGunParent) return;
  dragging_ = true;
  sold_ = false;
  BeyondSize = false;
  BeginPos = transform().position();
  SaveBeginObj = gun;
  // The slot's place among the grid's children serves as its index in the gun array, so the slots
  // must stay the grid's first children, in order.
  BeginIndex = static_cast<int>(slot->GetSiblingIndex());
  // Notes the best level before the drop changes the grid, so a merge can be compared with it.
  if (Element* el = element()) el->SetSaveMaxLevel(el->GetMaxGunLevel());
  // Read before the picture changes parent, because the index under the gun would be lost
  // afterwards.
  siblingIndex_ = self->GetSiblingIndex();
  self->SetParent(DragGunParent.get(), true);
  BeginDragMaxGun(e);
}

void MouseDrag::BeginDragMaxGun(engine::ui::PointerEventData& e) {
  GameManager* gm = GameManager::_Instance;
  if (!gm) return;
  gm->DragMaxGun = false;
  // Where the finger went down: by the time a drag begins it may have left the small marker.
  engine::ui::PointerEventData at = e;
  at.position = e.pressPosition;
  for (const auto& hit : Hits(at)) {
    LastRayName = hit.gameObject->name();
    if (LastRayName == "Max_text") {
      gm->DragMaxGun = true;
      gm->MaxIndex = BeginIndex;
      engine::LogInfo(std::string("拿起后装备在===").append(std::to_string(gm->MaxIndex)));
    }
  }
}

void MouseDrag::OnDrag(engine::ui::PointerEventData& e) {
  if (!dragging_) return;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Stay on the canvas's plane: the same distance in front of the camera.
  const float depth = cam->WorldToScreenPoint(transform().position()).z;
  transform().SetPosition(cam->ScreenToWorldPoint({e.position.x, e.position.y, depth}));
}

// Parent and sibling order are restored first, then the position, which was saved in world space
// and so doesn't depend on the parent.
void MouseDrag::PutBack() {
  engine::Object* self = gameObject();
  if (engine::Object* gun = SaveBeginObj.get()) {
    self->SetParent(gun, true);
    self->SetSiblingIndex(siblingIndex_);
  }
  transform().SetPosition(BeginPos);
}

void MouseDrag::OnEndDrag(engine::ui::PointerEventData& e) {
  if (!dragging_) return;
  // Cleared before anything else, so an OnDisable that follows a sale does not try to put the gun
  // back.
  dragging_ = false;
  const std::vector<engine::ui::RaycastResult> hits = Hits(e);
  // Selling is tried before the bounds test, which would otherwise send a gun dropped outside the
  // area home before the sale was considered.
  if (SellGun(hits)) return;
  JudgeGunBeyondPos(kMaxX, kMinX, kMaxY, kMinY);
  if (BeyondSize) return;
  // Without a locked slot among the hits, this loop leaves LastRayName at the last hit, and the
  // steps below take that as the drop target.
  for (const auto& hit : hits) {
    LastRayName = hit.gameObject->name();
    if (LastRayName.find("UnLock") != std::string::npos) {
      PutBack();
      return;
    }
  }
  engine::Object* self = gameObject();
  if (LastRayName == self->name()) {
    PutBack();
    return;
  }
  // The climb starts from the gun, which is still in its slot; the picture itself is under the
  // drag parent by now.
  engine::Object* grid = Up(SaveBeginObj.get(), 2);
  engine::Object* target = grid ? grid->FindChild(LastRayName) : nullptr;
  engine::Object* gun = SaveBeginObj.get();
  // Only a slot takes a gun: the grid's children before the lock layer.
  if (!target || !gun || target->GetSiblingIndex() >= 16) {
    PutBack();
    return;
  }
  // The gun moves to its new slot first and the picture then rejoins it, each at local zero, so
  // both end up centred there.
  gun->SetParent(target, false);
  gun->transform().SetLocalPosition({0, 0, 0});
  self->SetParent(gun, false);
  self->SetSiblingIndex(siblingIndex_);
  transform().SetLocalPosition({0, 0, 0});
  EndIndex = static_cast<int>(target->GetSiblingIndex());
  GameManager* gm = GameManager::_Instance;
  for (const auto& hit : hits) {
    LastRayName = hit.gameObject->name();
    if (LastRayName == "Max_text" && gm) {
      gm->MaxIndex = EndIndex;
      engine::LogInfo(std::string("放下后装备在===").append(std::to_string(gm->MaxIndex)));
    }
  }
  // A drop on the starting slot changes no grid data, so Element is not told.
  if (BeginIndex != EndIndex)
    if (Element* el = element()) el->SetMapElement(BeginIndex, EndIndex);
}

bool MouseDrag::SellGun(const std::vector<engine::ui::RaycastResult>& RayResults) {
  if (!RayResults.empty()) LastRayName = RayResults.back().gameObject->name();
  engine::LogInfo(std::string("买枪得操作===").append(LastRayName));
  if (LastRayName != "But_Recycle") return false;
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundShop(SOUNDTYPE::TRASH);
  GameManager* gm = GameManager::_Instance;
  // The gun picked up by its Max_text marker is not sold. Returning false hands it back to the
  // remaining drop steps.
  if (gm && gm->DragMaxGun) return false;
  sold_ = true;
  engine::Object* gun = SaveBeginObj.get();
  // During a drag the picture is no longer a child of its gun, so each has to be destroyed on its
  // own.
  world()->Destroy(gameObject());
  if (gun) world()->Destroy(gun);
  // An end index of -1 means no target slot: the gun is removed from the grid.
  if (Element* el = element()) el->SetMapElement(BeginIndex, -1);
  return true;
}

// Measures the picture's position relative to the drag parent, with kMargin of slack on each side;
// exactly on the widened edge still counts as inside. BeyondSize tells OnEndDrag that the gun has
// already gone home.
void MouseDrag::JudgeGunBeyondPos(float X_MaxPos, float X_MinPos, float Y_MaxPos, float Y_MinPos) {
  const engine::Vec3 p = transform().localPosition();
  if (p.x > X_MaxPos + kMargin || p.x < X_MinPos - kMargin || p.y > Y_MaxPos + kMargin || p.y < Y_MinPos - kMargin) {
    PutBack();
    BeyondSize = true;
  }
}

void MouseDrag::EarnMove() {
  engine::Object* t = text_Earn.get();
  auto* label = t ? t->GetComponent<engine::ui::Text>() : nullptr;
  if (!label) return;
  // The text object stays active; showing it is enabling its label (activating an
  // object gathers its components, which allocates, 16 guns every 4 seconds).
  label->SetEnabled(true);
  // Holds the plus sign, up to 22 characters and the terminator; snprintf cuts off longer text.
  char plus[24];
  std::snprintf(plus, sizeof plus, "+%s", GunLevel ? GunLevel->text.c_str() : "");
  if (label->text != plus) label->text = plus;
  t->transform().SetLocalPosition({0, 0, 0});
  // Setting the start time is what sets Update moving the text; a negative value means no rise is
  // running.
  earnStart_ = engine::Engine::Current()->time().time;
}

void MouseDrag::Update() {
  // The rise of the "+" text, eased out over a second, without a tween to make.
  if (earnStart_ < 0) return;
  engine::Object* t = text_Earn.get();
  const float f = static_cast<float>(engine::Engine::Current()->time().time - earnStart_) / kEarnSeconds;
  if (!t || f >= 1) {
    earnStart_ = -1;
    if (t) {
      t->transform().SetLocalPosition({0, 0, 0});
      if (auto* label = t->GetComponent<engine::ui::Text>()) label->SetEnabled(false);
    }
    return;
  }
  // The ease is quick at first and slows down: halfway through, f = 0.5 gives 1 - 0.5 * 0.5 = 0.75
  // of the full rise.
  t->transform().SetLocalPosition({0, kEarnRise * engine::EaseValue(engine::Ease::OutQuad, f), 0});
}

}  // namespace game
