#pragma once
// What the bots (autoplay, the workshop bot, the soak benchmark) read of the game to
// decide their next touch; none of it changes anything.
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "game/core/game_process_state.h"
#include "game/core/menu_type.h"

namespace app {

// The menu is up (shown and active).
bool MenuVisible(game::MenuType t);
// The game process's state; NULL_ before the director exists.
game::GAMEPROCESSSTATE GameState();
// The screen centre of the active, interactable control bound to `handler`.
std::optional<engine::Vec2> ControlFor(const std::string& handler);

}  // namespace app
