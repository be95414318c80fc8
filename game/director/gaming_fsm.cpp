/*
 * Owns the state objects and switches between them, running the old state's Exit, then updating
 * curState, then running the new state's Enter.
 */
#include "game/director/gaming_fsm.h"

namespace game {

void GamingFSM::Registe(GAMEPROCESSSTATE name, std::unique_ptr<GameStateBase> state) {
  if (!state || GameProcessDic.contains(name)) return;
  state->_myfsm = this;
  GameProcessDic.emplace(name, std::move(state));
}

GameStateBase* GamingFSM::StateOf(GAMEPROCESSSTATE name) const {
  auto it = GameProcessDic.find(name);
  return it == GameProcessDic.end() ? nullptr : it->second.get();
}

bool GamingFSM::ChangeState(GAMEPROCESSSTATE newstate) {
  GameStateBase* next = StateOf(newstate);
  if (!next) return false;
  if (newstate == curState) return true;
  // During Exit curState still names the old state. On the first change it is NULL_, which
  // normally has no state object, so no Exit runs.
  if (GameStateBase* cur = StateOf(curState)) cur->Exit();
  curState = newstate;
  next->Enter();
  return true;
}

void GamingFSM::ExecuteState() {
  if (GameStateBase* cur = StateOf(curState)) cur->Execute();
}

}  // namespace game
