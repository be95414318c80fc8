/*
 * Turns pointer enter and exit into the shared PrepareToCancel flag, which IdleState::Enter also
 * lowers.
 */
#include "game/sniper/cancel_aim_bt.h"

#include "game/core/game_manager_sig.h"

namespace game {

void CancelAimBt::OnPointerEnter(engine::ui::PointerEventData&) { GameManagerSig::Instance().PrepareToCancel = true; }

void CancelAimBt::OnPointerExit(engine::ui::PointerEventData&) { GameManagerSig::Instance().PrepareToCancel = false; }

}  // namespace game
