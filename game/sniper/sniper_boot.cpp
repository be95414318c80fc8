/*
 * Makes the sniper component types known to the engine under string names, and publishes a JSON
 * view of the aiming state as the automation section "shooter". The registration lambdas tie field
 * names to members. The snapshot starts from the main camera's Shooter and follows its pointers
 * outward, and a piece that is absent turns into null or false instead of stopping the report.
 */
#include "game/sniper/sniper_boot.h"

#include "engine/scene/automation.h"
#include "engine/scene/registry.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/camera_effect.h"
#include "game/sniper/camera_level_setup.h"
#include "game/sniper/cancel_aim_bt.h"
#include "game/sniper/practice_range.h"
#include "game/sniper/shooter.h"

namespace game {

void RegisterSniperComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<Shooter>("Shooter", [](TypeBuilder<Shooter>& t) {
    t.Field("gunSight", &Shooter::gunSight)
        .Field("HorLimit", &Shooter::HorLimit)
        .Field("VerLimitTop", &Shooter::VerLimitTop)
        .Field("VerLimitBottom", &Shooter::VerLimitBottom)
        .Field("SightScaleFract", &Shooter::SightScaleFract)
        .Field("MoveSpeed", &Shooter::MoveSpeed)
        .Field("Boundary", &Shooter::Boundary);
  });
  RegisterComponent<CameraLevelSetup>("CameraLevelSetup", [](TypeBuilder<CameraLevelSetup>& t) {
    t.Field("HorLimit", &CameraLevelSetup::HorLimit)
        .Field("VerLimitTop", &CameraLevelSetup::VerLimitTop)
        .Field("VerLimitBottom", &CameraLevelSetup::VerLimitBottom);
  });
  RegisterComponent<CameraEffect>("CameraEffect",
                                  [](TypeBuilder<CameraEffect>& t) { t.Field("LenMat", &CameraEffect::LenMat); });
  // These two types are registered without a field list, so nothing here binds a member of theirs
  // to scene data.
  RegisterComponent<CancelAimBt>("CancelAimBt");
  RegisterComponent<PracticeRange>("PracticeRange");
}

nlohmann::json ShooterSnapshot() {
  using nlohmann::json;
  Shooter* s = Shooter::OfMainCamera();
  if (!s) return json(nullptr);
  json j = json::object();
  j["state"] = engine::EnumName(s->GetOperateState());
  const engine::Vec3 p = s->transform().localPosition();
  j["camera"] = json::array({p.x, p.y, p.z});
  // False has two meanings here: aiming is not over, or the Shooter has no state object yet.
  j["isScaleOver"] = s->operatestate ? s->operatestate->IsAimingOver() : false;
  GameManagerSig* gm = GameManagerSig::Existing();
  j["PrepareToCancel"] = gm ? gm->PrepareToCancel : false;
  j["scope"] = s->gunSight ? json(s->gunSight->activeSelf()) : json(nullptr);
  // Stays null unless the Shooter's own object has a CameraEffect with a LenMat, so a reader can
  // tell "no lens" from "lens off".
  json lens = nullptr;
  if (auto* effect = s->gameObject()->GetComponent<CameraEffect>(); effect && effect->LenMat)
    lens = effect->LenMat->enabled();
  j["lens"] = lens;
  return j;
}

void InstallSniperSection() { engine::automation::RegisterSection("shooter", [] { return ShooterSnapshot(); }); }

}  // namespace game
