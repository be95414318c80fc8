#include "game/sniper/practice_range.h"

#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/ui/ui_manager.h"

namespace game {

void PracticeRange::Start() {
  // A load in progress or play already running: the range came by a scene load.
  if (GameManagerSig::Instance().CurrentState() != GAMEPROCESSSTATE::MENUING) return;
  StartCoroutine(StartPlay());
}

engine::Sequence PracticeRange::StartPlay() {
  GameManagerSig& gm = GameManagerSig::Instance();
  if (UIManager* ui = gm.uimanager.get()) ui->ShowMenu(MenuType::GAMING, true, 0);
  co_await engine::WaitSeconds(0.7f);
  if (gm.GAMINGFSM && gm.CurrentState() == GAMEPROCESSSTATE::MENUING) gm.GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
}

}  // namespace game
