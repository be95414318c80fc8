#pragma once
// UIManager: the menu controller on "Canvas".
//
// - At start it registers the ten menu panels found among the canvas's direct
//   children by name (MenuPanelName), each shown once and hidden again, and asks
//   for the main menu. A second child with a registered name is reported and
//   ignored.
// - Menus are shown and hidden through one stack. Every request (ShowMenu,
//   ClearAndShowMenu) is a timed sequence, so it lands a frame or more later,
//   after the caller's own steps; requests due together land in request order.
//   Replace mode hides the top panel first, overlay mode leaves it visible.
// - While the game is lost, late requests for the gaming and aiming menus are
//   dropped. The win and lose menus play their sounds, the mission list slides
//   up into place.
// - The handlers of the menus' controls (OnClick...) and the clip display.
// - On the pre-mission menu the play control stays locked and the loading bar
//   shows the load while the mission scene is still loading.
//
// - The workshop switch and offline earnings (ui_manager_shop.cpp).
//
// - At start it also starts attribution and makes the two analytics events
//   (tokens from the services configuration); the advertisement clicks record
//   their event first, whether or not an advertisement is shown.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/menu_type.h"

namespace game {

class Element;
class GameManagerSig;
class Director;
class UIManagerSig;

// The canvas child registered for a menu type ("MainMenu", "BeforeGameMenu" ...).
const char* MenuPanelName(MenuType t);

// An analytics event: its token, and how often this menu controller recorded it.
struct AnalyticsEvent {
  std::string token;
  int recorded = 0;
};

class UIManager : public engine::Component {
 public:
  // Scene configuration.
  engine::Handle<engine::Object> eventsys;
  engine::Handle<engine::Object> AmmoUI;
  engine::ResourceName disableSprite;
  engine::ResourceName enableSprite;
  engine::Handle<engine::ui::Text> RewardText;
  engine::Handle<engine::ui::RectTransform> shopMenu;
  engine::Handle<engine::Camera> shopCamera;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::ui::Canvas> shopCanvas;
  engine::Handle<engine::Object> OfflineFrame;
  engine::Handle<engine::ui::Button> gamingAgain;
  engine::Handle<engine::ui::Button> gamingBack;
  engine::Handle<engine::ui::Button> gamingSkip;
  // The pre-mission menu's play control and loading bar.
  engine::Handle<engine::ui::Button> beforePlay;
  engine::Handle<engine::ui::Slider> beforeLoadBar;

  // Set at start.
  GameManagerSig* GMsig = nullptr;
  engine::Handle<Director> gameManager;
  UIManagerSig* UIInstance = nullptr;
  std::map<MenuType, engine::Handle<engine::Object>> menuDic;
  std::vector<engine::Handle<engine::Object>> menuStack;  // back() is the top
  engine::Handle<engine::ui::Text> textMoney;
  engine::Handle<engine::ui::Text> textTime;
  AnalyticsEvent analyticsInterEvent;
  AnalyticsEvent analyticsRewardEvent;
  std::int32_t offlineLastTime = 0;
  std::int32_t offlineCurTime = 0;
  std::int32_t totalCash = 0;
  bool isOnline = false;
  engine::Handle<Element> element;
  // Seconds paid by the latest offline offer (after the clamp), for snapshots.
  std::int32_t offlinePaidSeconds = 0;

  bool _ad_next = true;
  bool _ad_mainmenu = true;
  bool _ad_repeat = true;

  void Start() override;
  void Update() override;

  // The registry and the stack.
  void AddMenuToDic(MenuType type, engine::Object* menu);
  void ShowMenu(MenuType menutype, bool hidelast, float delay);
  engine::Sequence ShowMenuDelay(MenuType menutype, bool hidelast, float delaytime);
  void ShowMenuNow(MenuType menutype, bool hidelast);
  // Hides every menu now; `type` follows after `delay` in replace mode (hidelast is ignored).
  void ClearAndShowMenu(MenuType type, bool hidelast, float delay);
  void BackToLastMenu();
  // The in-mission buttons (again, back, skip) are locked for 3 seconds.
  void DisableButtonForAWhile();

  // The clip display: icon k is shown while more than k rounds remain.
  engine::Object* GetAmmoUI() const { return AmmoUI.get(); }
  void UseAmmo();
  void AddAmmo();

  // The mission cash label ("+500").
  void SetRewardText(const std::string& text);
  std::string rewardText() const;
  bool buttonsLocked() const { return buttonsLocked_; }

  // Controls of the menus.
  void OnClickStart();
  void OnClickGaming();
  void OnClickNextLevel();
  void OnClickToMainMenu();
  void OnClickToMainMenuAD();
  void OnRepeat();
  void OnRepeatAD();
  void OnSkipLevelAD();
  void OnGetMoreMoneyAD();
  void OnClickLevels();
  void OnClickTiger();
  void OnClickToMainMenuThenToLevel();
  // Closes the top menu (the mission list's close control).
  void OnClickBack();

  // Rewards of the rewarded advertisements.
  void HandleUserRewardSkip();
  void HandleUserEarnedReward();
  void ShowRewardCash();

  // Advertisement clicks: record the event, then show if loaded.
  void OnClickInterstitialAd();
  void OnClickRewardedAd();

  // The workshop switch and offline earnings.
  void OnClickShop();
  void OnClickShopToMain();
  void GetMoreOffline();
  void HandleUserOfflineReward();
  void OnLoadShop();
  void GetAndSetCurTime();
  // Money and grid into the save record, and the save written.
  void UpdateAndSave();
  void OnApplicationPause(bool paused) override;
  bool shopOpen() const { return shopOpen_; }
  // The clock reading: seconds since the start of the month, local time.
  static std::int32_t ClockReading();

 private:
  engine::Sequence SnapStart();
  engine::Sequence DisablingButton();
  engine::Sequence testshop();
  void WireOfflineFrame();
  void SetButtonsInteractable(bool on);
  // Flips `flag`; on a press that finds it false: maybe "广告", and an
  // interstitial from mission 3 on.
  void InterstitialRule(bool& flag, bool logAd);
  void RecordEvent(AnalyticsEvent& event);
  void HidePanel(const engine::Handle<engine::Object>& panel);
  Director* director();
  GameManagerSig& gm();

  void CloseOfflineFrame(std::int32_t paid);

  std::string rewardText_;  // kept too, for a scene without the label
  bool shopLoaded_ = false;  // the saved guns are on the grid
  bool shopOpen_ = false;
  bool buttonsLocked_ = false;
  engine::Tween levelsSlide_;
};

}  // namespace game

SF_ENUM_NAMES(game::MenuType, {game::MenuType::MAINMENU, "MAINMENU"}, {game::MenuType::BEFOREGAME, "BEFOREGAME"},
              {game::MenuType::GAMING, "GAMING"}, {game::MenuType::AIMING, "AIMING"},
              {game::MenuType::WINMENU, "WINMENU"}, {game::MenuType::LOSEMENU, "LOSEMENU"},
              {game::MenuType::RELOADMENU, "RELOADMENU"}, {game::MenuType::LEVELSMENU, "LEVELSMENU"},
              {game::MenuType::TIGERMENU, "TIGERMENU"}, {game::MenuType::SHOPMENU, "SHOPMENU"});
