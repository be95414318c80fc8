/*
 * Keeps the shared cancel flag in step with the finger entering and leaving the area, and
 * refreshes the band's alpha from the Shooter's state every frame.
 */
#include "game/sniper/cancel_aim_bt.h"

#include "engine/ui/canvas_group.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/shooter.h"

namespace game {

void CancelAimBt::OnPointerEnter(engine::ui::PointerEventData&) { GameManagerSig::Instance().PrepareToCancel = true; }

void CancelAimBt::OnPointerExit(engine::ui::PointerEventData&) { GameManagerSig::Instance().PrepareToCancel = false; }

void CancelAimBt::Update() {
  auto* group = gameObject()->GetComponent<engine::ui::CanvasGroup>();
  const Shooter* shooter = Shooter::OfMainCamera();
  // Without a Shooter the band stays visible.
  if (group) group->alpha = shooter && shooter->GetOperateState() == OPERATESTATE::SHOING ? 0.0f : 1.0f;
}

}  // namespace game
