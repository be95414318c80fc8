#pragma once
// Shooter: the sniper camera controller on the main camera.
//
// Stand-in: LevelLoad places the camera at the mission's start pose and takes its
// limits (the real rules), ResetOperateState notes the idle state; there is no
// operation state machine, no touch handling and no per-frame log yet. The sniper
// controls work completes it. Its Start must run before GameMana's (it is created
// first on the camera), as the real one's machine must exist by then.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

enum class OPERATESTATE : std::int32_t { AMING = 0, SHOING = 1, IDLE = 2 };

class Shooter : public engine::Component {
 public:
  static Shooter* OfMainCamera();

  engine::Handle<engine::Object> gunSight;
  float HorLimit = 10;
  float VerLimitTop = 10;
  float VerLimitBottom = 2;
  float SightScaleFract = 20;
  float MoveSpeed = 10;
  engine::Handle<engine::Object> Boundary;
  engine::Vec3 CamOriPos{0, 0, 0};

  void Start() override;
  void LevelLoad();
  void ResetOperateState();
  OPERATESTATE GetOperateState() const { return state_; }

 private:
  OPERATESTATE state_ = OPERATESTATE::IDLE;
};

}  // namespace game

SF_ENUM_NAMES(game::OPERATESTATE, {game::OPERATESTATE::AMING, "AMING"}, {game::OPERATESTATE::SHOING, "SHOING"},
              {game::OPERATESTATE::IDLE, "IDLE"});
