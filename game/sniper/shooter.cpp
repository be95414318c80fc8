#include "game/sniper/shooter.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "game/sniper/camera_level_setup.h"

namespace game {

Shooter* Shooter::OfMainCamera() {
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* cam = eng ? eng->world().FindWithTag("MainCamera") : nullptr;
  return cam ? cam->GetComponent<Shooter>() : nullptr;
}

void Shooter::Start() {
  LevelLoad();
  state_ = OPERATESTATE::IDLE;
  if (Boundary) world()->DontDestroyOnLoad(Boundary.get());
  world()->DontDestroyOnLoad(gameObject());
}

void Shooter::LevelLoad() {
  engine::Transform& cam = transform();
  if (engine::Object* start = world()->Find("CameraStartTransform")) {
    cam.SetLocalPosition(start->transform().position());
    cam.SetLocalRotation(start->transform().localRotation());
    if (auto* setup = start->GetComponent<CameraLevelSetup>()) {
      HorLimit = setup->HorLimit;
      VerLimitTop = setup->VerLimitTop;
      VerLimitBottom = setup->VerLimitBottom;
    } else {
      engine::LogError("没有配置相机初始化脚本");
    }
  } else {
    engine::LogError("没有添加相机初始化脚本");
  }
  CamOriPos = cam.localPosition();
  if (Boundary) {
    float z = cam.localPosition().z;
    if (engine::Object* a = Boundary->GetChild(0)) a->transform().SetPosition({0, 50, z - HorLimit - 0.2f});
    if (engine::Object* b = Boundary->GetChild(1)) b->transform().SetPosition({0, 50, z + HorLimit + 0.2f});
  }
}

void Shooter::ResetOperateState() { state_ = OPERATESTATE::IDLE; }

}  // namespace game
