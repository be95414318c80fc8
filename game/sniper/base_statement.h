#pragma once
// BaseStatement: one state of the sniper camera's operation machine. The machine
// sets OperateFSM when the state is registered and is the only caller of the hooks:
// Enter when the state becomes current, Execute once a frame while it is, Exit
// when another state replaces it.
namespace engine {
class Transform;
}

namespace game {

class OperationFSM;

class BaseStatement {
 public:
  virtual ~BaseStatement() = default;

  OperationFSM* OperateFSM = nullptr;

  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;

 protected:
  // The main camera's transform, which every state drives; nullptr without one.
  static engine::Transform* MainCamera();
};

}  // namespace game
