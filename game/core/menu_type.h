#pragma once
// The menu panels, by the numbers the scenes store.
#include <cstdint>

namespace game {

enum class MenuType : std::int32_t {
  MAINMENU = 0,
  BEFOREGAME = 1,
  GAMING = 2,
  AIMING = 3,
  WINMENU = 4,
  LOSEMENU = 5,
  RELOADMENU = 6,
  LEVELSMENU = 7,
  TIGERMENU = 8,
  SHOPMENU = 9,
};

}  // namespace game
