/*
 * Moves weapon tiles with the pointer and settles them on release. Start caches the components,
 * OnBeginDrag records the old seat and the grab offset, OnDrag applies that offset, and OnEndDrag
 * hands whatever lies under the pointer to the virtual Detected, or returns the tile when nothing
 * is there. The seat kept in myParent is what BackTo and SwapTo rely on, so a drag has to begin
 * before either can use it.
 */
#include "game/ui/drag_prototype.h"

#include <sstream>

#include "engine/render/imgui_pass.h"
#include "engine/root/engine.h"
#include "engine/scene/world.h"
#include "engine/scene/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

void WeaponDrager::Start() {
  m_rt = gameObject()->GetComponent<engine::ui::RectTransform>();
  cg = gameObject()->GetComponent<engine::ui::CanvasGroup>();
  if (!cg) cg = gameObject()->AddComponent<engine::ui::CanvasGroup>();
  // Without an object of this name tempParent is left as it was, and if that is empty OnBeginDrag
  // keeps the tile under its own parent.
  if (engine::Object* c = world()->Find("Canvas")) tempParent = c;
}

engine::Vec3 WeaponDrager::PlanePoint(engine::Vec2 screen) const {
  // The prototype's canvas is a screen overlay, where world x, y are pixels.
  const float z = m_rt ? m_rt->transform().position().z : 0;
  return {screen.x, screen.y, z};
}

void WeaponDrager::OnBeginDrag(engine::ui::PointerEventData& e) {
  // Has to be read before the SetParent below, which replaces the parent that the tile must return
  // to.
  myParent = gameObject()->parent();
  if (cg) cg->blocksRaycasts = false;
  if (tempParent) gameObject()->SetParent(tempParent.get(), true);
  // Keeps the grabbed spot under the pointer. A tile at (100, 50) grabbed at (90, 45) gets the
  // offset (10, 5), so a pointer at (200, 100) puts it at (210, 105).
  m_offset = transform().position() - PlanePoint(e.position);
}

void WeaponDrager::OnDrag(engine::ui::PointerEventData& e) { SetDraggedPosition(e); }

void WeaponDrager::SetDraggedPosition(engine::ui::PointerEventData& e) {
  globalMousePos = PlanePoint(e.position);
  transform().SetPosition(globalMousePos + m_offset);
}

void WeaponDrager::OnEndDrag(engine::ui::PointerEventData& e) {
  if (engine::Object* over = e.pointerEnter.get())
    Detected(over);
  else
    BackTo(myParent.get());
  if (cg) cg->blocksRaycasts = true;
}

void WeaponDrager::Detected(engine::Object*) {}

// The parent changes at once and the position then glides to it. A null parent leaves the tile
// where it was dropped.
void WeaponDrager::BackTo(engine::Object* parent) {
  if (!parent) return;
  gameObject()->SetParent(parent, true);
  engine::Engine::Current()->tweens().Move(transform(), parent->transform().position(), kBackSeconds);
}

void WeaponDrager::SwapTo(engine::Object* tar) {
  // Read before the tiles move. Without both seats the method returns with nothing changed, so a
  // swap is never left half done.
  engine::Object* seat = tar ? tar->parent() : nullptr;
  if (!seat || !myParent) return;
  gameObject()->SetParent(seat, true);
  transform().SetPosition(seat->transform().position());
  tar->SetParent(myParent.get(), true);
  tar->transform().SetPosition(myParent->transform().position());
}

// The target must not be null; OnEndDrag guarantees that by calling this just when the pointer is
// over something.
void WeaponImage::Detected(engine::Object* target) {
  if (target->name() == "WeaponImage") {
    auto* other = target->GetComponent<WeaponImage>();
    if (other && other->weapontype != weapontype) {
      SwapTo(target);
      return;
    }
    if (auto* img = gameObject()->GetComponent<engine::ui::Image>()) img->color = {1, 0, 0, 1};
    weapontype = static_cast<WeaponType>(static_cast<std::int32_t>(weapontype) + 1);
    // The seat is taken from the target before the target is destroyed.
    BackTo(target->parent());
    world()->Destroy(target);
  } else if (target->name() == "WeaponSeat") {
    BackTo(target);
  } else {
    BackTo(myParent.get());
  }
}

// Does not call Detected: released over something, the element stays where it is and only its hits
// come back.
void UIDragTest::OnEndDrag(engine::ui::PointerEventData& e) {
  if (!e.pointerEnter && myParent) {
    gameObject()->SetParent(myParent.get(), true);
    engine::Engine::Current()->tweens().Move(transform(), myParent->transform().position(), kBackSeconds);
    gameObject()->SetParent(myParent.get(), true);
  }
  if (cg) cg->blocksRaycasts = true;
}

std::string UIDragTest::Label() const {
  std::ostringstream s;
  s << "(" << globalMousePos.x << "," << globalMousePos.y << "," << globalMousePos.z << ")";
  return s.str();
}

void UIDragTest::OnGUI() {
  const std::string label = Label();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(500, 500));
  ImGui::Begin("##UIDragTest", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
  // Scales the text toward 60 units high; the lower bound of 1 keeps the division away from zero.
  ImGui::SetWindowFontScale(60.0f / std::max(ImGui::GetFontSize(), 1.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  ImGui::TextUnformatted(label.c_str());
  ImGui::PopStyleColor();
  ImGui::End();
}

}  // namespace game
