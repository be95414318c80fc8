#include "game/sniper/idle_state.h"

#include "engine/scene/tween.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/operation_fsm.h"

namespace game {

void IdleState::Enter() {
  // A glide still running from an earlier state is left to finish beside this one.
  if (engine::Transform* cam = MainCamera()) engine::Tweens().LocalMove(*cam, OperateFSM->CameraOriPos, 1.0f);
  GameManagerSig::Instance().PrepareToCancel = false;
}

void IdleState::Execute() {
  if (engine::Object* sight = OperateFSM->gunsigntObj.get()) sight->SetActive(false);
}

}  // namespace game
