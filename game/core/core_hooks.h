#pragma once
// What the global state (GameManagerSig) asks of the modules above core. Core
// includes none of them: each module's boot file fills its part when it
// registers its components, and a hook nobody filled does nothing.
#include <cstdint>
#include <functional>

#include "engine/scene/handle.h"
#include "game/core/menu_type.h"

namespace game {

class UIManager;

struct CoreHooks {
  // ui_boot: the menu controller on the scene's "Canvas", and the requests made of it.
  std::function<engine::Handle<UIManager>()> findMenus;
  std::function<void(UIManager&, MenuType, bool hidelast, float delay)> showMenu;
  std::function<void(UIManager&, MenuType, bool hidelast, float delay)> clearAndShowMenu;
  std::function<void(UIManager&)> backToLastMenu;
  std::function<void(UIManager&)> useAmmo;
  std::function<void(UIManager&)> addAmmo;
  // audio_boot: the player's mute on every channel.
  std::function<void(bool mute)> applyMute;
  // workshop_boot: the workshop's live balance follows the money.
  std::function<void(std::int32_t money)> moneyChanged;
};

CoreHooks& Hooks();

}  // namespace game
