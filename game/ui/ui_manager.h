#pragma once
// UIManager: the menu controller on "Canvas". Finds the ten menu panels among the
// canvas's direct children by name, keeps them in a registry and shows and hides
// them through one stack; every request waits at least a frame (it is a timed
// sequence), so callers finish their own steps first. Also the clip display and
// the mission-flow buttons' handlers.
//
// Stand-in for the menus work, which completes it: the registry, the stack,
// delayed requests, the clip icons, the in-mission button lock and the start,
// play, next, repeat and main-menu handlers are real; interstitial advertisements
// on the flow buttons, the reward offers, the workshop switch and the offline
// earnings are not here yet.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class GameManagerSig;
class GameMana;
class UIManagerSig;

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

// The canvas child registered for a menu type ("MainMenu", "BeforeGameMenu" ...).
const char* MenuPanelName(MenuType t);

class UIManager : public engine::Component {
 public:
  // Scene configuration.
  engine::Handle<engine::Object> eventsys;
  engine::Handle<engine::Object> AmmoUI;
  engine::Handle<engine::ui::Text> RewardText;
  engine::Handle<engine::ui::Button> gamingAgain;
  engine::Handle<engine::ui::Button> gamingBack;
  engine::Handle<engine::ui::Button> gamingSkip;

  // Set at start.
  GameManagerSig* GMsig = nullptr;
  engine::Handle<GameMana> gameManager;
  UIManagerSig* UIInstance = nullptr;
  std::map<MenuType, engine::Handle<engine::Object>> menuDic;
  std::vector<engine::Handle<engine::Object>> menuStack;

  bool _ad_next = true;
  bool _ad_mainmenu = true;
  bool _ad_repeat = true;

  void Start() override;

  void AddMenuToDic(MenuType type, engine::Object* menu);
  void ShowMenu(MenuType menutype, bool hidelast, float delay);
  engine::Sequence ShowMenuDelay(MenuType menutype, bool hidelast, float delaytime);
  void ShowMenuNow(MenuType menutype, bool hidelast);
  void ClearAndShowMenu(MenuType type, bool hidelast, float delay);
  void BackToLastMenu();
  void DisableButtonForAWhile();

  // The clip display: icon k is shown while more than k rounds remain.
  void UseAmmo();
  void AddAmmo();

  // The mission cash label ("+500").
  void SetRewardText(const std::string& text);
  std::string rewardText() const;
  bool buttonsLocked() const { return buttonsLocked_; }

  // Button handlers.
  void OnClickStart();
  void OnClickGaming();
  void OnClickNextLevel();
  void OnClickToMainMenu();
  void OnRepeat();

 private:
  engine::Sequence SnapStart();
  engine::Sequence DisablingButton();
  void SetButtonsInteractable(bool on);
  GameMana* director();

  std::string rewardText_;  // kept too, for a scene without the label
  bool buttonsLocked_ = false;
};

}  // namespace game

SF_ENUM_NAMES(game::MenuType, {game::MenuType::MAINMENU, "MAINMENU"}, {game::MenuType::BEFOREGAME, "BEFOREGAME"},
              {game::MenuType::GAMING, "GAMING"}, {game::MenuType::AIMING, "AIMING"},
              {game::MenuType::WINMENU, "WINMENU"}, {game::MenuType::LOSEMENU, "LOSEMENU"},
              {game::MenuType::RELOADMENU, "RELOADMENU"}, {game::MenuType::LEVELSMENU, "LEVELSMENU"},
              {game::MenuType::TIGERMENU, "TIGERMENU"}, {game::MenuType::SHOPMENU, "SHOPMENU"});
