/*
 * Moves the main camera while the scope is raised. Enter copies the limits and fixes two points:
 * camAfterScale, the centre of the aiming rectangle, and camAfterScale_delta, the glide's target.
 * Execute waits for the camera to reach the target, sets the machine's isScaleOver, and from then
 * on steers around the centre. Shooter reads that same flag to choose between aborting and firing,
 * and Exit reads it to decide about the menu.
 */
#include "game/sniper/aming_state.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/scene/tween.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/operation_fsm.h"
#include "game/sniper/shooter.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {
constexpr float kGlideSeconds = 0.4f;
constexpr float kGlideShare = 0.9f;     // of the limits, toward the touch
constexpr float kArrivedWithin = 0.2f;  // world units
constexpr float kSwayHeight = 0.03f;
constexpr float kSwayPace = 2.0f;  // radians per second

// Below the lower bound gives the lower bound even when the bounds cross (limits are never validated).
float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void AmingState::Enter() {
  OperationFSM& fsm = *OperateFSM;
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundGun(SOUNDTYPE::STARTAIM);

  hor_ = fsm.HorLimit;
  top_ = fsm.VerLimitTop;
  bottom_ = fsm.VerLimitBottom;
  // The Shooter's limits replace the machine's copies, which serve only when the main camera has
  // no Shooter.
  if (Shooter* s = Shooter::OfMainCamera()) {
    hor_ = s->HorLimit;
    top_ = s->VerLimitTop;
    bottom_ = s->VerLimitBottom;
  }

  engine::Transform* cam = MainCamera();
  const engine::Vec3 forward = cam ? glm::normalize(cam->forward()) : engine::kForward;
  camAfterScale = fsm.CameraOriPos + forward * fsm.SightScaleFract;
  const float dx = fsm.TouchFromMiddleDelta.x;
  const float dy = fsm.TouchFromMiddleDelta.y;
  const float v = dy > 0 ? top_ : bottom_;
  // Both deltas lie within -1..1 when set by Shooter. With limits 10/10/2, deltas of (0.5, 0.5)
  // shift the target 4.5 across and 4.5 up; a dy of -0.5 uses the bottom limit and lowers it by
  // 0.9.
  camAfterScale_delta = camAfterScale + kGlideShare * engine::Vec3(0, v * dy, hor_ * dx);
  if (cam) engine::Tweens().LocalMove(*cam, camAfterScale_delta, kGlideSeconds);

  // The flag is still true after an earlier completed aim; left so, steering would begin during
  // the glide and an early release would fire.
  fsm.isScaleOver = false;
  if (engine::Object* sight = fsm.gunsigntObj.get()) sight->SetActive(true);
  // One divisor for both axes, so equal finger travel in pixels gives equal camera travel either
  // way.
  minside = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));

  GameManagerSig& gm = GameManagerSig::Instance();
  const GAMEPROCESSSTATE game = gm.CurrentState();
  // Once the game is won or lost, the menu on screen is left alone.
  if (game != GAMEPROCESSSTATE::GAMEWIN && game != GAMEPROCESSSTATE::GAMEOVER)
    if (UIManager* ui = gm.uimanager.get()) ui->ShowMenu(MenuType::AIMING, true, 0);
}

void AmingState::Execute() {
  OperationFSM& fsm = *OperateFSM;
  engine::Transform* cam = MainCamera();
  if (!cam) return;

  engine::Vec2 m{0, 0};
  if (engine::Input* in = engine::Input::Get(); in && in->touchCount() > 0) {
    const engine::Touch& t = in->GetTouch(0);
    if (t.phase == engine::TouchPhase::Moved) m = t.deltaPosition;
  }
  // With a short side of 1080 pixels and MoveSpeed 10, a 108-pixel drag moves the camera 1 unit.
  // The test avoids dividing by a zero screen size.
  const engine::Vec2 step = minside > 0 ? m / minside * fsm.MoveSpeed : engine::Vec2(0, 0);

  const float t = static_cast<float>(engine::Time().time);
  // Each frame adds to the last, so the offsets build up: at 60 frames per second they swing about
  // 1.8 units from lowest to highest, one cycle in 3.14 s, unless the clamp below cuts in.
  cam->SetPosition(cam->position() + engine::Vec3(0, kSwayHeight * std::cos(kSwayPace * t), 0));

  if (!fsm.isScaleOver) {
    // Until arrival the glide owns the position, so nothing is steered or clamped; the arriving
    // frame goes on to steer at once.
    if (glm::distance(camAfterScale_delta, cam->position()) > kArrivedWithin) return;
    fsm.isScaleOver = true;
  }

  engine::Vec3 p = cam->position() + cam->right() * step.x + cam->up() * step.y;
  const float y = Clamp(p.y, camAfterScale.y - bottom_, camAfterScale.y + top_);
  const float z = Clamp(p.z, camAfterScale.z - hor_, camAfterScale.z + hor_);
  const float pitch = glm::radians(cam->localEulerAngles().x);
  // The x gained from the step is discarded and rebuilt from the clamped height. At a pitch of 10
  // degrees, 2 units below the centre gives x about 0.35 beyond camAfterScale.x. Angles reported
  // as 350 instead of -10 work too, since tan repeats every 180 degrees.
  const float x = camAfterScale.x + std::tan(pitch) * (camAfterScale.y - y);
  cam->SetPosition({x, y, z});
}

// After an arrived aim the play menu is requested elsewhere: by Shooter on a cancel, by
// ShootingState after the shot.
void AmingState::Exit() {
  // An aim that never arrived put the aiming menu up for nothing: take it down here.
  if (OperateFSM->isScaleOver) return;
  if (UIManager* ui = GameManagerSig::Instance().uimanager.get()) ui->ShowMenu(MenuType::GAMING, true, 0);
}

}  // namespace game
