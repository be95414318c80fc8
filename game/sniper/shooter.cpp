/*
 * Connects touches to the sniper camera's states and fits the camera to each mission. Start
 * applies the scene's pose and limits, then builds the machine from them; LevelLoad repeats the
 * fitting for a later scene and updates the existing machine. Each frame Update first lets
 * ReadTouch change the state and then runs whichever state is current. Whether a release aborts or
 * fires depends on isScaleOver, which AmingState sets.
 */
#include "game/sniper/shooter.h"

#include <string>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/tween.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/director.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/sniper/aming_state.h"
#include "game/sniper/camera_level_setup.h"
#include "game/sniper/idle_state.h"
#include "game/sniper/shooting_state.h"
#include "game/ui/ui_manager.h"

namespace game {

Shooter::Shooter() = default;
Shooter::~Shooter() = default;

Shooter* Shooter::OfMainCamera() {
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* cam = eng ? eng->world().FindWithTag("MainCamera") : nullptr;
  return cam ? cam->GetComponent<Shooter>() : nullptr;
}

void Shooter::Start() {
  // Must come before the machine is built: the constructor takes the rest position and limits set
  // here. operatestate is still null, so LevelLoad skips its copying step this first time.
  LevelLoad();
  operatestate =
      std::make_unique<OperationFSM>(CamOriPos, HorLimit, VerLimitTop, VerLimitBottom, SightScaleFract, MoveSpeed);
  // A controller that is not on the main camera still drives its own scope.
  if (!operatestate->gunsigntObj) operatestate->gunsigntObj = gunSight;
  // All states are registered before the first change, because a change to an unregistered name is
  // ignored.
  operatestate->Registe(OPERATESTATE::AMING, std::make_unique<AmingState>());
  operatestate->Registe(OPERATESTATE::SHOING, std::make_unique<ShootingState>());
  operatestate->Registe(OPERATESTATE::IDLE, std::make_unique<IdleState>());
  operatestate->ChangeState(OPERATESTATE::IDLE);
  gamemanager = &GameManagerSig::Instance();
  gamemana = Director::OfMainCamera();
  if (Boundary) world()->DontDestroyOnLoad(Boundary.get());
  world()->DontDestroyOnLoad(gameObject());
}

void Shooter::LevelLoad() {
  engine::Transform& cam = transform();
  // A glide still heading for the previous scene's rest pose would drag the camera off this one's.
  engine::Tweens().Kill(*gameObject());
  // Without the start object the camera stays where it is and that becomes the rest pose; without
  // a setup component only the limits keep their former values.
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
  // Read after the start pose is applied, since idle glides return to this point.
  CamOriPos = cam.localPosition();
  // The machine holds its own copies of these numbers, so they are renewed here; otherwise it
  // would go on using the previous mission's.
  if (operatestate) {
    operatestate->CameraOriPos = CamOriPos;
    operatestate->HorLimit = HorLimit;
    operatestate->VerLimitTop = VerLimitTop;
    operatestate->VerLimitBottom = VerLimitBottom;
    operatestate->SightScaleFract = SightScaleFract;
    operatestate->MoveSpeed = MoveSpeed;
  }
  if (Boundary) {
    // The two children stand 0.2 units outside the limits: with z = 5 and HorLimit = 10 they go to
    // z = -5.2 and 15.2.
    const float z = cam.localPosition().z;
    if (engine::Object* a = Boundary->GetChild(0)) a->transform().SetPosition({0, 50, z - HorLimit - 0.2f});
    if (engine::Object* b = Boundary->GetChild(1)) b->transform().SetPosition({0, 50, z + HorLimit + 0.2f});
  }
}

OPERATESTATE Shooter::GetOperateState() const {
  return operatestate ? operatestate->GetState() : OPERATESTATE::IDLE;
}

void Shooter::ResetOperateState() {
  // Goes through the current state's Exit, so a shot cut short here still uses up its round.
  if (operatestate) operatestate->ChangeState(OPERATESTATE::IDLE);
}

void Shooter::Update() {
  // Every frame, so the log file tells what the camera was doing at any moment; debug
  // level keeps it off the console.
  if (engine::LogWanted(engine::LogLevel::Debug)) {
    stateLine_.assign("射击状态 :").append(engine::EnumName(GetOperateState()));
    engine::LogDebug(stateLine_);
  }
  if (!operatestate) return;
  // Touch comes first, so a state entered by it also executes in this same frame. ReadTouch
  // returning early does not hold up the state.
  ReadTouch();
  operatestate->ExecuteState();
}

void Shooter::ReadTouch() {
  GameProcessMachine* game = gamemana ? gamemana->ProcessMachine() : nullptr;
  if (!game || game->GetState() != GAMEPROCESSSTATE::GAMING) return;
  // An advert on screen takes every touch.
  if (const UIManagerSig* ads = UIManagerSig::Existing(); ads && ads->AdShowing()) return;
  engine::Input* in = engine::Input::Get();
  // With two fingers reported nothing is read, so lifting one of them in that frame neither fires
  // nor cancels.
  if (!in || in->touchCount() != 1) return;
  const engine::Touch& touch = in->GetTouch(0);
  const float x = touch.position.x, y = touch.position.y;
  const float w = static_cast<float>(in->screenWidth()), h = static_cast<float>(in->screenHeight());
  OperationFSM& fsm = *operatestate;

  // On a screen 1080 high, a touch must begin strictly between y = 180 and y = 900.
  if (touch.phase == engine::TouchPhase::Began && fsm.GetState() == OPERATESTATE::IDLE && h / 6 < y &&
      y < 5 * h / 6) {
    // Maps the screen width, and the allowed middle band of the height, to -1..1: x = 0.75w gives
    // 0.5, y = h/6 gives -1 and y = 2h/3 gives 0.5. It is set before the change because
    // AmingState::Enter reads it at once.
    fsm.TouchFromMiddleDelta = {(x / w - 0.5f) * 2, (y / h - 0.5f) * 1.5f * 2};
    fsm.ChangeState(OPERATESTATE::AMING);
  }

  const bool lifted = touch.phase == engine::TouchPhase::Ended;
  const bool canceled = touch.phase == engine::TouchPhase::Canceled;
  if ((lifted || canceled) && fsm.GetState() == OPERATESTATE::AMING) {
    // Tested before the release height, so an early lift aborts wherever the finger is.
    // AmingState::Exit then restores the play menu.
    if (!fsm.isScaleOver) {
      fsm.ChangeState(OPERATESTATE::IDLE);
    } else if (canceled || y < h / 6) {
      // Requested here because AmingState::Exit leaves the menu alone once the scope has arrived.
      if (UIManager* ui = gamemanager ? gamemanager->uimanager.get() : nullptr)
        ui->StartCoroutine(ui->ShowMenuDelay(MenuType::GAMING, true, 0));
      fsm.ChangeState(OPERATESTATE::IDLE);
    } else {
      fsm.ChangeState(OPERATESTATE::SHOING);
    }
  }
}

}  // namespace game
