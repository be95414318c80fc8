#pragma once
// What the game as a whole is doing. NULL_ is "no state yet" and is never registered.
#include <cstdint>

#include "engine/scene/registry.h"

namespace game {

enum class GAMEPROCESSSTATE : std::int32_t {
  LOADING = 0,
  GAMING = 1,
  GAMEOVER = 2,
  GAMEWIN = 3,
  MENUING = 4,
  NULL_ = 5,
};

}  // namespace game

SF_ENUM_NAMES(game::GAMEPROCESSSTATE, {game::GAMEPROCESSSTATE::LOADING, "LOADING"},
              {game::GAMEPROCESSSTATE::GAMING, "GAMING"}, {game::GAMEPROCESSSTATE::GAMEOVER, "GAMEOVER"},
              {game::GAMEPROCESSSTATE::GAMEWIN, "GAMEWIN"}, {game::GAMEPROCESSSTATE::MENUING, "MENUING"},
              {game::GAMEPROCESSSTATE::NULL_, "NULL"});
