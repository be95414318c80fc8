#pragma once
// IdleState: the camera at rest. On entry it glides back to the rest position in
// one second and lowers the cancel flag; while idle the scope overlay stays hidden.
#include "game/sniper/base_statement.h"

namespace game {

class IdleState : public BaseStatement {
 public:
  void Enter() override;
  void Execute() override;
  void Exit() override {}
};

}  // namespace game
