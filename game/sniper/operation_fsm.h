#pragma once
// OperationFSM: the sniper camera's state machine, owned by the Shooter. A table
// of states by OPERATESTATE, the current one, and the numbers the states share:
// the camera's rest position, the aiming limits, the zoom distance, the finger
// speed and where the aiming touch began.
//
// Promises:
// - ChangeState to the current name or to an unregistered one does nothing;
//   otherwise the old state's Exit runs, then the new one's Enter.
// - Before the first change curname holds AMING and GetState() answers IDLE, so
//   the first change must go elsewhere (the Shooter goes to IDLE).
// - There is no transition table: every registered state can follow any other.
#include <map>
#include <memory>

#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "game/sniper/base_statement.h"
#include "game/sniper/operate_state.h"

namespace game {

class OperationFSM {
 public:
  // gunsigntObj comes from the main camera's Shooter (unset without one).
  OperationFSM();
  OperationFSM(const engine::Vec3& camoripos, float hlimit, float vlimittop, float vlimitbottom,
               float SightScaleFract, float MoveSpeed);
  OperationFSM(const OperationFSM&) = delete;
  OperationFSM& operator=(const OperationFSM&) = delete;

  std::map<OPERATESTATE, std::unique_ptr<BaseStatement>> stateDic;
  BaseStatement* curState = nullptr;
  OPERATESTATE curname = OPERATESTATE::AMING;
  engine::Handle<engine::Object> gunsigntObj;
  bool isScaleOver = false;
  engine::Vec3 CameraOriPos{0, 0, 0};
  float HorLimit = 10;
  float VerLimitTop = 10;
  float VerLimitBottom = 2;
  float SightScaleFract = 10;
  float MoveSpeed = 10;
  engine::Vec2 TouchFromMiddleDelta{0, 0};

  // Stores the six values and touches nothing else.
  void Init(const engine::Vec3& camoripos, float hlimit, float vlimittop, float vlimitbottom, float SightScaleFract,
            float MoveSpeed);
  // A name is registered once; a second registration of it is ignored.
  void Registe(OPERATESTATE name, std::unique_ptr<BaseStatement> state);
  void ChangeState(OPERATESTATE name);
  bool IsAimingOver() const { return isScaleOver; }
  OPERATESTATE GetState() const { return curState ? curname : OPERATESTATE::IDLE; }
  void ExecuteState();

  // The registered state of a name, or nullptr.
  BaseStatement* StateOf(OPERATESTATE name) const;
};

}  // namespace game
