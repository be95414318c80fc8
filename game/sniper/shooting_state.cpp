/*
 * Plays out one shot, from the ray to the camera's return. Enter records the camera's position and
 * resolves the hit immediately through Fire; Execute then only times the recoil and the hold,
 * measured from that position. When the time is up it asks for the play menu and switches the
 * machine to idle, which runs Exit. Exit also runs when the Shooter resets the state early, so the
 * clean-up belongs there.
 */
#include "game/sniper/shooting_state.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/root/engine.h"
#include "engine/scene/tween.h"
#include "game/actors/obj_b_shooted.h"
#include "game/actors/people_action.h"
#include "game/audio/sound_manager.h"
#include "game/core/director.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/operation_fsm.h"
#include "game/ui/shot_feedback.h"
#include "game/ui/ui_manager.h"

namespace game {

void ShootingState::Enter() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundGun(SOUNDTYPE::SHOOT);
  CountAfterShoot = 0;
  shakeGunPos = 0;
  engine::Transform* cam = MainCamera();
  // Recoil offsets are added to this fixed position, not to the current one, so they don't pile
  // up.
  if (cam) afterShootCamPos = cam->localPosition();
  Director* director = Director::OfMainCamera();
  if (director) director->ScareAll();
  if (cam) Fire(*cam);
  GameManagerSig& gm = GameManagerSig::Instance();
  if (gm.IsNewComer) gm.IsNewComer = false;
  // Counted outside Fire, so a miss counts as well.
  ++gm.shotsFired;
}

void ShootingState::Fire(engine::Transform& cam) {
  // Walkers moved since the last physics step: the ray must see them where they stand now.
  engine::Physics::SyncTransforms();
  engine::RaycastHit hit;
  // A miss ends here, with no hit feedback, particles or mark.
  if (!engine::Physics::Raycast(cam.position(), cam.forward(), kRange, hit) || !hit.transform) return;
  // Hit handlers may destroy or move things: hold the target weakly.
  engine::Handle<engine::Object> target(hit.transform->gameObject());
  const engine::Vec3 point = hit.point, normal = hit.normal;
  // Remembered before the handlers run, because the choice of an impact mark below still needs it
  // afterwards.
  const bool onPerson = target->GetComponent<PeopleAction>() != nullptr;
  if (ShotFeedback* fb = ShotFeedback::Instance()) fb->Hit(onPerson);
  if (auto* person = target->GetComponent<PeopleAction>()) person->PlayerShoot(&target->transform(), point);
  // The weak handle is tested again after each handler; an object destroyed by its hit gets no
  // further calls and no impact effects.
  if (!target) return;
  if (auto* prop = target->GetComponent<ObjBShooted>()) prop->GetShooted();
  if (!target) return;
  if (Director* director = Director::OfMainCamera()) {
    director->HitPartical(&target->transform(), point);
    // People get the particles but no lasting mark call.
    if (!onPerson) director->ImpactMark(&target->transform(), point, normal);
  }
}

void ShootingState::Execute() {
  engine::Transform* cam = MainCamera();
  CountAfterShoot += engine::Time().deltaTime;
  if (CountAfterShoot < kRecoilSeconds) {
    // The sine runs through half a turn over the recoil: 0.1 s gives about 1.41 units, 0.2 s the
    // full 2, 0.3 s about 1.41 again.
    shakeGunPos = std::fabs(kRecoilHeight * std::sin(glm::pi<float>() * CountAfterShoot / kRecoilSeconds));
    if (cam) cam->SetLocalPosition(afterShootCamPos + cam->up() * shakeGunPos);
  }
  if (CountAfterShoot > kHoldSeconds) {
    if (UIManager* ui = GameManagerSig::Instance().uimanager.get())
      ui->StartCoroutine(ui->ShowMenuDelay(MenuType::GAMING, true, 0));
    // Runs this state's Exit and IdleState::Enter before returning; the machine still owns this
    // object, so the rest of the method may go on.
    OperateFSM->ChangeState(OPERATESTATE::IDLE);
    // Both glides home (this exit's and the idle entry's) start from the shot position.
    if (cam) cam->SetLocalPosition(afterShootCamPos);
  }
}

void ShootingState::Exit() {
  if (engine::Transform* cam = MainCamera()) engine::Tweens().LocalMove(*cam, OperateFSM->CameraOriPos, 1.0f);
  if (engine::Object* sight = OperateFSM->gunsigntObj.get()) sight->SetActive(false);
  // Done on leaving rather than on firing, so the round is settled once per shot, however the
  // state ends.
  GameManagerSig::Instance().ToReloadAmmo();
}

}  // namespace game
