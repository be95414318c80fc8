#pragma once
// GamingFSM: the game-process state machine. One state object per member,
// registered once; ChangeState to the current or an unregistered member does
// nothing, and there is no table of allowed transitions. curState is set before
// the new state's Enter runs, so code called from Enter already sees it.
#include <map>
#include <memory>

#include "game/core/game_process_machine.h"

namespace game {

class GamingFSM;

class GameStateBase {
 public:
  virtual ~GameStateBase() = default;
  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;

  GamingFSM* _myfsm = nullptr;
};

class GamingFSM : public GameProcessMachine {
 public:
  GamingFSM() = default;

  // A member registered twice keeps its first state.
  void Registe(GAMEPROCESSSTATE name, std::unique_ptr<GameStateBase> state);
  bool ChangeState(GAMEPROCESSSTATE newstate) override;
  GAMEPROCESSSTATE GetState() const override { return curState; }
  void ExecuteState();
  GameStateBase* StateOf(GAMEPROCESSSTATE name) const;

  std::map<GAMEPROCESSSTATE, std::unique_ptr<GameStateBase>> GameProcessDic;
  GAMEPROCESSSTATE curState = GAMEPROCESSSTATE::NULL_;
};

}  // namespace game
