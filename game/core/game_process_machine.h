#pragma once
// What the game's subsystems may do with the game-process machine: read the state
// and ask for another. The director owns the machine (GamingFSM) and its states.
#include "game/core/game_process_state.h"

namespace game {

class GameProcessMachine {
 public:
  virtual ~GameProcessMachine() = default;
  // False for an unregistered member; a change to the current state is true and silent.
  virtual bool ChangeState(GAMEPROCESSSTATE newstate) = 0;
  virtual GAMEPROCESSSTATE GetState() const = 0;
};

}  // namespace game
