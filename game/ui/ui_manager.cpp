/*
 * Runs the game's menus from the canvas object, which is kept across scene loads. Start maps
 * canvas children to menu types. Button handlers then ask for panels through timed sequences that
 * end in ShowMenuNow, the step that pushes a panel on the stack, while BackToLastMenu takes one
 * off. Handlers also pass control to the director for scene changes, to the game state for money
 * and mission number, and to the advertisement layer, whose rewards come back through routed
 * callbacks. Start has to run before a menu can appear, since it fills the panel map.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <limits>

#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/analytics_service.h"
#include "game/ads/attribution_service.h"
#include "game/ads/services_config.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/director.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/ui/auto_load.h"
#include "game/ui/labels.h"
#include "game/ui/save_object.h"
#include "game/ui/shot_feedback.h"
#include "game/workshop/game_information.h"

namespace game {
namespace {
// Start compares these names exactly with the canvas children. A child renamed without its row
// here stays unregistered, and a request for that menu ends in the "No Target Menu" error.
constexpr std::pair<MenuType, const char*> kPanels[] = {
    {MenuType::MAINMENU, "MainMenu"},     {MenuType::BEFOREGAME, "BeforeGameMenu"},
    {MenuType::GAMING, "GamingMenu"},     {MenuType::AIMING, "AimingMenu"},
    {MenuType::WINMENU, "WinMenu"},       {MenuType::LOSEMENU, "LoseMenu"},
    {MenuType::RELOADMENU, "ReloadMenu"}, {MenuType::LEVELSMENU, "LevelsMenu"},
    {MenuType::TIGERMENU, "TigerMenu"},   {MenuType::SHOPMENU, "ShopMenu"},
};

// How far below its place the mission list starts its slide, and how long it takes.
constexpr float kLevelsSlideDistance = 1200;
constexpr float kLevelsSlideSeconds = 0.3f;

void ButtonSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(SOUNDTYPE::BUTTON);
}

void PlayUI(SOUNDTYPE t) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(t);
}

// Builds the key for TipOf: 3 gives "Level3".
std::string LevelRow(int n) { return std::string("Level").append(std::to_string(n)); }

// The result cards say what happened: the win card's stars for the rounds it
// took, the lose card why. The street sound stops as a card comes up.
void DressResultCard(engine::Object* panel, MenuType type, const GameManagerSig& g) {
  if (SoundManager* sm = SoundManager::Instance()) sm->StopSoundEnv();
  if (type == MenuType::LOSEMENU) {
    engine::Object* o = panel->Find("Card/Text");
    if (auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr) text->text = LoseText(g.loseCause);
    return;
  }
  // With 2 stars, Star0 and Star1 turn gold and Star2 grey. All three are coloured on each call,
  // so nothing is left over from an earlier win.
  const int stars = g.WinStars();
  for (int i = 0; i < 3; ++i) {
    engine::Object* o = panel->Find("Card/Star" + std::to_string(i));
    if (auto* star = o ? o->GetComponent<engine::ui::Image>() : nullptr)
      star->color = i < stars ? engine::Color{1.0f, 0.835f, 0.29f, 1} : engine::Color{0.22f, 0.25f, 0.32f, 1};
  }
}
}  // namespace

// Gives an empty string for a type without a row, never null.
const char* MenuPanelName(MenuType t) {
  for (auto& [m, n] : kPanels)
    if (m == t) return n;
  return "";
}

// Looks the director up again whenever the handle is empty, because this object outlives the scene
// whose camera carries the director.
Director* UIManager::director() {
  if (!gameManager) gameManager = Director::OfMainCamera();
  return gameManager.get();
}

GameManagerSig& UIManager::gm() {
  if (!GMsig) GMsig = &GameManagerSig::Instance();
  return *GMsig;
}

void UIManager::Start() {
  UIInstance = &UIManagerSig::Instance();
  GMsig = &GameManagerSig::Instance();
  gameManager = Director::OfMainCamera();

  world()->DontDestroyOnLoad(gameObject());
  if (!gameObject()->GetComponent<ShotFeedback>()) gameObject()->AddComponent<ShotFeedback>();
  if (eventsys) world()->DontDestroyOnLoad(eventsys.get());

  menuDic.clear();
  menuStack.clear();
  engine::Object* canvas = gameObject();
  for (size_t i = 0; i < canvas->childCount(); ++i) {
    engine::Object* child = canvas->GetChild(i);
    for (auto& [type, name] : kPanels) {
      // The first child with a name wins. Children whose names are not in the table are left as
      // the scene set them.
      if (child->name() != name) continue;
      if (menuDic.contains(type))
        engine::LogWarning(std::string("UIManager: a second canvas child named \"") + name + "\" is ignored");
      else
        AddMenuToDic(type, child);
    }
  }

  // Even with zero delay this goes through the sequence, after all panels have been registered and
  // hidden.
  StartCoroutine(ShowMenuDelay(MenuType::MAINMENU, true, 0));
  if (gamingSkip) gamingSkip->gameObject()->SetActive(false);

  const ServicesConfig& services = CurrentServicesConfig();
  analyticsInterEvent = AnalyticsEvent{services.interstitialToken};
  analyticsRewardEvent = AnalyticsEvent{services.rewardedToken};
  AttributionService& attribution = AttributionService::Instance();
  attribution.setAppsFlyerKey(services.attributionDevKey);
  // A desktop has no package name of its own: the build's setting stands in for it.
  attribution.setAppID(services.appPackage);
  attribution.initSDK(services.attributionDevKey, services.callbackReceiver);

  // Besides wiring the offline frame, this turns the workshop menu on for a tenth of a second and
  // then places the saved guns on the grid. Until that has happened UpdateAndSave writes nothing.
  WireOfflineFrame();

  if (auto* raycaster = gameObject()->GetComponent<engine::ui::GraphicRaycaster>()) raycaster->SetEnabled(true);
}

void UIManager::Update() {
  // The pre-mission menu comes up while its scene still loads: play waits for it.
  if (!beforePlay && !beforeLoadBar) return;
  GameManagerSig* g = GameManagerSig::Existing();
  // With no game state yet this counts as not loading, so the play control is open and the bar
  // hidden.
  const bool loading = g && g->CurrentState() == GAMEPROCESSSTATE::LOADING;
  if (beforePlay) beforePlay->interactable = !loading;
  if (beforeLoadBar) {
    engine::Object* bar = beforeLoadBar->gameObject();
    if (bar->activeSelf() != loading) bar->SetActive(loading);
    if (loading) {
      const auto& load = g->_asyncScene;
      // Shows 0 until the load operation exists, its progress while it runs, and a full 1 once it
      // is done.
      beforeLoadBar->SetValueWithoutNotify(load ? (load->isDone() ? 1.0f : load->progress()) : 0.0f);
    }
  }
}

// Whatever state the scene gave the panel, it ends up hidden, so only a later request shows it.
void UIManager::AddMenuToDic(MenuType type, engine::Object* menu) {
  menu->SetActive(true);
  menuDic[type] = menu;
  menu->SetActive(false);
}

void UIManager::ShowMenu(MenuType menutype, bool hidelast, float delay) {
  StartCoroutine(ShowMenuDelay(menutype, hidelast, delay));
}

engine::Sequence UIManager::ShowMenuDelay(MenuType menutype, bool hidelast, float delaytime) {
  co_await engine::WaitSeconds(delaytime);
  ShowMenuNow(menutype, hidelast);
}

void UIManager::HidePanel(const engine::Handle<engine::Object>& panel) {
  if (engine::Object* p = panel.get()) p->SetActive(false);
}

// Puts a panel on top of the stack. Hiding and pushing happen only when the panel exists, so a
// failed request leaves the current menu in place. A win or lose request plays its sound even
// without a panel.
void UIManager::ShowMenuNow(MenuType menutype, bool hidelast) {
  auto it = menuDic.find(menutype);
  engine::Object* panel = it == menuDic.end() ? nullptr : it->second.get();
  if (panel) {
    // Nothing of play (a late HUD, aiming or reload request) covers a decided mission.
    GameManagerSig* g = GMsig ? GMsig : GameManagerSig::Existing();
    // Returning before the stack is touched keeps the result card on top. Win, lose and the other
    // menus still pass.
    if (g && g->MissionDecided() &&
        (menutype == MenuType::GAMING || menutype == MenuType::AIMING || menutype == MenuType::RELOADMENU))
      return;
    if (g && (menutype == MenuType::WINMENU || menutype == MenuType::LOSEMENU)) DressResultCard(panel, menutype, *g);
    // In replace mode the old top is removed, not just hidden, so BackToLastMenu later returns to
    // the panel beneath it. In overlay mode it stays on the stack.
    if (!menuStack.empty() && hidelast) {
      HidePanel(menuStack.back());
      menuStack.pop_back();
    }
    panel->SetActive(true);
    menuStack.emplace_back(panel);
  } else {
    engine::LogError("No Target Menu");
  }

  switch (menutype) {
    case MenuType::WINMENU:
      PlayUI(SOUNDTYPE::ENDWIN);
      break;
    case MenuType::LOSEMENU:
      PlayUI(SOUNDTYPE::ENDLOSE);
      break;
    case MenuType::LEVELSMENU:
      if (panel) {
        // A slide still under way would make its halfway point the new resting place.
        levelsSlide_.Kill(/*complete=*/true);
        engine::Transform& t = panel->transform();
        const engine::Vec3 p = t.localPosition();
        t.SetLocalPosition(p - engine::Vec3(0, kLevelsSlideDistance, 0));
        // The place read before the shift is the target: a list resting at y 0 jumps to -1200 and
        // rises back to 0 in 0.3 seconds.
        levelsSlide_ = engine::Engine::Current()->tweens().LocalMoveY(t, p.y, kLevelsSlideSeconds);
      }
      break;
    default:
      break;
  }
}

void UIManager::ClearAndShowMenu(MenuType type, bool /*hidelast*/, float delay) {
  while (!menuStack.empty()) {
    HidePanel(menuStack.back());
    menuStack.pop_back();
  }
  // Also hides registered panels that are showing without being on the stack.
  for (auto& [t, panel] : menuDic) HidePanel(panel);
  StartCoroutine(ShowMenuDelay(type, true, delay));
}

void UIManager::BackToLastMenu() {
  if (!menuStack.empty()) {
    HidePanel(menuStack.back());
    menuStack.pop_back();
  }
  // The panel below may have been hidden in the meantime, so it is switched on again.
  if (!menuStack.empty()) {
    if (engine::Object* top = menuStack.back().get()) top->SetActive(true);
  } else {
    engine::LogInfo("没有上一个menu");
  }
}

void UIManager::SetButtonsInteractable(bool on) {
  // Recorded apart from the buttons, so buttonsLocked() is right even in a scene that lacks them.
  buttonsLocked_ = !on;
  for (auto* b : {gamingAgain.get(), gamingBack.get(), gamingSkip.get()})
    if (b) b->interactable = on;
}

void UIManager::DisableButtonForAWhile() {
  SetButtonsInteractable(false);
  StartCoroutine(DisablingButton());
}

engine::Sequence UIManager::DisablingButton() {
  co_await engine::WaitSeconds(3);
  SetButtonsInteractable(true);
}

// Expects the count from before the shot: with 5 rounds left it hides icon 4, leaving icons 0 to
// 3.
void UIManager::UseAmmo() {
  int k = gm().AmmoRemain() - 1;
  if (k < 0 || !AmmoUI) return;
  if (engine::Object* icon = AmmoUI->GetChild(static_cast<size_t>(k))) icon->SetActive(false);
}

// Expects the count from before the round is added: with 4 rounds left it shows icon 4. A full
// clip has no further icon and is ignored.
void UIManager::AddAmmo() {
  int k = gm().AmmoRemain();
  if (k >= gm().MAXAmmo || k < 0 || !AmmoUI) return;
  if (engine::Object* icon = AmmoUI->GetChild(static_cast<size_t>(k))) icon->SetActive(true);
}

void UIManager::SetRewardText(const std::string& text) {
  rewardText_ = text;
  if (RewardText) RewardText->text = text;
}

std::string UIManager::rewardText() const { return RewardText ? RewardText->text : rewardText_; }

// --- controls ---------------------------------------------------------------

void UIManager::InterstitialRule(bool& flag, bool logAd) {
  const bool was = flag;
  flag = !flag;
  if (was) return;
  if (logAd) engine::LogInfo("广告");
  if (gm().MySofarLevel >= 3) OnClickInterstitialAd();
}

void UIManager::OnClickStart() {
  ButtonSound();
  if (Director* d = Director::OfMainCamera()) d->LoadStart();
}

void UIManager::OnClickGaming() {
  ButtonSound();
  StartCoroutine(SnapStart());
}

engine::Sequence UIManager::SnapStart() {
  ShowMenu(MenuType::GAMING, true, 0);
  co_await engine::WaitSeconds(0.7f);
  // The game state is fetched after the wait, and nothing happens if no state machine exists by
  // then.
  if (GameProcessMachine* fsm = GameManagerSig::Instance().GAMINGFSM) fsm->ChangeState(GAMEPROCESSSTATE::GAMING);
}

void UIManager::OnClickNextLevel() {
  ButtonSound();
  InterstitialRule(_ad_next, false);
  if (Director* d = director()) d->LoadNextLevel();
}

void UIManager::OnClickToMainMenu() {
  ButtonSound();
  ShowMenu(MenuType::MAINMENU, true, 0);
  if (Director* d = director()) d->ToStartMenuScene();
}

void UIManager::OnClickToMainMenuAD() {
  ButtonSound();
  InterstitialRule(_ad_mainmenu, true);
  OnClickToMainMenu();
}

void UIManager::OnRepeat() {
  ButtonSound();
  if (Director* d = Director::OfMainCamera()) d->RepeatLevel();
}

void UIManager::OnRepeatAD() {
  // Asked before the number is lowered: at number 3 an advertisement can still show although
  // mission 2 is replayed.
  InterstitialRule(_ad_repeat, true);
  // After a win the number already names the next mission: step back to the one played.
  gm().MySofarLevel -= 1;
  OnRepeat();
}

void UIManager::OnSkipLevelAD() {
  ButtonSound();
  // The reward may arrive after this object is gone, so the callback holds a handle and checks it
  // instead of keeping a bare pointer. The route is set before the advertisement is requested, so
  // the callback is in place when the reward comes.
  engine::Handle<UIManager> self(this);
  UIManagerSig::Instance().RouteReward("UIManager.HandleUserRewardSkip", [self] {
    if (self) self->HandleUserRewardSkip();
  });
  OnClickRewardedAd();
}

void UIManager::OnGetMoreMoneyAD() {
  ButtonSound();
  engine::Handle<UIManager> self(this);
  UIManagerSig::Instance().RouteReward("UIManager.HandleUserEarnedReward", [self] {
    if (self) self->HandleUserEarnedReward();
  });
  OnClickRewardedAd();
}

void UIManager::OnClickLevels() {
  ButtonSound();
  ShowMenu(MenuType::LEVELSMENU, false, 0);
}

void UIManager::OnClickTiger() {
  ButtonSound();
  ShowMenu(MenuType::TIGERMENU, true, 0);
}

void UIManager::OnClickToMainMenuThenToLevel() {
  ButtonSound();
  ShowMenu(MenuType::MAINMENU, true, 0);
  if (Director* d = director()) d->ToStartMenuScene();
  // Requested second and as an overlay, so the list lies above the main menu and closing it
  // uncovers that menu.
  ShowMenu(MenuType::LEVELSMENU, false, 0);
}

void UIManager::OnClickBack() {
  ButtonSound();
  BackToLastMenu();
}

// --- rewards ----------------------------------------------------------------

void UIManager::HandleUserRewardSkip() { GameManagerSig::Instance().ToGameWin(); }

void UIManager::HandleUserEarnedReward() {
  GameManagerSig& g = gm();
  // The number already names the next mission, so 4 pays for "Level3". A reward of 500 adds 1000
  // here, while ShowRewardCash displays three times the reward, 1500. Without a matching row no
  // money is added.
  if (const TipInfo* tip = g.TipOf(LevelRow(g.MySofarLevel - 1))) g.AddMoney(2LL * tip->Reward);
  ShowRewardCash();
}

void UIManager::ShowRewardCash() {
  GameManagerSig& g = gm();
  const TipInfo* tip = g.TipOf(LevelRow(g.MySofarLevel - 1));
  if (!tip) return;
  // Multiplied in 64 bits and then clamped: a reward of 1000000000 gives 3000000000, shown as
  // 2147483647 instead of wrapping to a negative number.
  const std::int64_t whole = 3LL * tip->Reward;
  const auto shown = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      whole, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  SetRewardText(std::string("+").append(GameManagerSig::ShortCash(shown)));
}

// --- advertisements -------------------------------------------------------------

void UIManager::RecordEvent(AnalyticsEvent& event) {
  // Counts clicks, not advertisements shown: both callers record before they check whether one is
  // loaded.
  ++event.recorded;
  AnalyticsService::Instance().Record(event.token);
}

void UIManager::OnClickInterstitialAd() {
  RecordEvent(analyticsInterEvent);
  UIManagerSig& ads = UIManagerSig::Instance();
  if (ads.InterstitialLoaded()) ads.ShowInterstitial();
}

void UIManager::OnClickRewardedAd() {
  RecordEvent(analyticsRewardEvent);
  UIManagerSig& ads = UIManagerSig::Instance();
  if (ads.RewardedLoaded()) ads.ShowRewardedAd();
}

}  // namespace game
