/*
 * Switches the lens from the Shooter's operation state after each frame's updates, acting only on
 * AMING and IDLE.
 */
#include "game/sniper/camera_effect.h"

#include "game/sniper/shooter.h"

namespace game {

void CameraEffect::Start() {
  shooter = Shooter::OfMainCamera();
  // Sets the lens at once, whatever the scene left it at.
  LateUpdate();
}

void CameraEffect::LateUpdate() {
  engine::LensEffect* lens = LenMat.get();
  if (!lens) return;
  const OPERATESTATE state = shooter ? shooter->GetOperateState() : OPERATESTATE::IDLE;
  if (state == OPERATESTATE::AMING)
    lens->SetEnabled(true);
  else if (state == OPERATESTATE::IDLE)
    lens->SetEnabled(false);
}

}  // namespace game
