/*
 * Answers the bots' questions about menus, game state and controls by reading the game's
 * singletons and the UI hooks. Missing managers, menus, hooks or controls give false, NULL_ or
 * nullopt, so the functions can be called before the game has started.
 */
#include "app/game_view.h"

#include "engine/scene/automation.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/ui/ui_manager.h"

namespace app {

bool MenuVisible(game::MenuType t) {
  game::GameManagerSig* gm = game::GameManagerSig::Existing();
  game::UIManager* ui = gm ? gm->uimanager.get() : nullptr;
  if (!ui) return false;
  auto it = ui->menuDic.find(t);
  return it != ui->menuDic.end() && it->second && it->second->activeSelf();
}

game::GAMEPROCESSSTATE GameState() {
  game::GameManagerSig* gm = game::GameManagerSig::Existing();
  return gm ? gm->CurrentState() : game::GAMEPROCESSSTATE::NULL_;
}

std::optional<engine::Vec2> ControlFor(const std::string& handler) {
  const auto& hooks = engine::automation::GetUiHooks();
  auto path = hooks.buttonFor ? hooks.buttonFor(handler) : std::nullopt;
  if (!path || !hooks.centreOf) return std::nullopt;
  auto centre = hooks.centreOf(*path);
  // Any error text from the lookup is dropped; the caller sees nullopt.
  return centre ? std::optional<engine::Vec2>(*centre) : std::nullopt;
}

}  // namespace app
