#pragma once
// Shooter: the sniper camera controller on the main camera. Reads the touch screen
// once a frame, turns a touch into a change of the operation state, and runs the
// current state (OperationFSM: idle, aiming, shooting).
//
// Touch rules, only while the game-process state is GAMING and exactly one finger
// is down (h is the screen height, y from the bottom):
// - a touch that begins while idle with h/6 < y < 5h/6 raises the scope;
// - a touch that ends while aiming: before the scope has arrived it aborts; in
//   the bottom sixth (y < h/6) it cancels and brings the play menu back; anywhere
//   else it fires. A touch the system cancels counts as a cancel, never a shot.
// The state runs every frame whatever the game state, so a shot or a glide home
// finishes during menus too.
//
// Scene contract: created before GameMana on the same object (its Start builds the
// machine GameMana relies on); gunSight is the scope overlay; Boundary's first two
// children are put at the horizontal aiming limits; each mission scene has a
// "CameraStartTransform" with a CameraLevelSetup. The camera and Boundary survive
// scene loads, so one Shooter serves the whole run.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "game/sniper/operate_state.h"
#include "game/sniper/operation_fsm.h"

namespace game {

class GameManagerSig;
class Director;

class Shooter : public engine::Component {
 public:
  Shooter();
  ~Shooter() override;

  // The Shooter on the object tagged "MainCamera", or nullptr.
  static Shooter* OfMainCamera();

  // Scene configuration (the limits are replaced per mission by LevelLoad).
  engine::Handle<engine::Object> gunSight;
  float HorLimit = 10;
  float VerLimitTop = 10;
  float VerLimitBottom = 2;
  float SightScaleFract = 20;
  float MoveSpeed = 10;
  engine::Handle<engine::Object> Boundary;

  engine::Vec3 CamOriPos{0, 0, 0};
  GameManagerSig* gamemanager = nullptr;
  engine::Handle<Director> gamemana;
  std::unique_ptr<OperationFSM> operatestate;

  void Start() override;
  void Update() override;

  // Camera to the loaded scene's start pose, with its limits; the operation state is
  // kept, a glide still running toward the previous rest pose is dropped.
  void LevelLoad();
  // IDLE while the machine has no state yet.
  OPERATESTATE GetOperateState() const;
  // Back to idle (nothing when idle already).
  void ResetOperateState();

 private:
  void ReadTouch();
  std::string stateLine_;  // the per-frame debug line, its buffer kept from frame to frame
};

}  // namespace game
