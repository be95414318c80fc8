#include "game/ui/ui_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/core/gaming_fsm.h"

namespace game {
namespace {
constexpr std::pair<MenuType, const char*> kPanels[] = {
    {MenuType::MAINMENU, "MainMenu"},     {MenuType::BEFOREGAME, "BeforeGameMenu"},
    {MenuType::GAMING, "GamingMenu"},     {MenuType::AIMING, "AimingMenu"},
    {MenuType::WINMENU, "WinMenu"},       {MenuType::LOSEMENU, "LoseMenu"},
    {MenuType::RELOADMENU, "ReloadMenu"}, {MenuType::LEVELSMENU, "LevelsMenu"},
    {MenuType::TIGERMENU, "TigerMenu"},   {MenuType::SHOPMENU, "ShopMenu"},
};

void ButtonSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(SOUNDTYPE::BUTTON);
}
}  // namespace

const char* MenuPanelName(MenuType t) {
  for (auto& [m, n] : kPanels)
    if (m == t) return n;
  return "";
}

GameMana* UIManager::director() {
  if (!gameManager) gameManager = GameMana::OfMainCamera();
  return gameManager.get();
}

void UIManager::Start() {
  UIInstance = &UIManagerSig::Instance();
  GMsig = &GameManagerSig::Instance();
  gameManager = GameMana::OfMainCamera();
  world()->DontDestroyOnLoad(gameObject());
  if (eventsys) world()->DontDestroyOnLoad(eventsys.get());
  menuDic.clear();
  menuStack.clear();
  engine::Object* canvas = gameObject();
  for (size_t i = 0; i < canvas->childCount(); ++i) {
    engine::Object* child = canvas->GetChild(i);
    for (auto& [type, name] : kPanels) {
      if (child->name() != name) continue;
      if (menuDic.contains(type))
        engine::LogWarning(std::string("UIManager: a second canvas child named \"") + name + "\" is ignored");
      else
        AddMenuToDic(type, child);
    }
  }
  StartCoroutine(ShowMenuDelay(MenuType::MAINMENU, true, 0));
  if (gamingSkip) gamingSkip->gameObject()->SetActive(false);
  if (auto* raycaster = gameObject()->GetComponent<engine::ui::GraphicRaycaster>()) raycaster->SetEnabled(true);
}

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

void UIManager::ShowMenuNow(MenuType menutype, bool hidelast) {
  auto it = menuDic.find(menutype);
  engine::Object* panel = it == menuDic.end() ? nullptr : it->second.get();
  if (panel) {
    GameManagerSig* gm = GameManagerSig::Existing();
    if (gm && gm->CurrentState() == GAMEPROCESSSTATE::GAMEOVER &&
        (menutype == MenuType::GAMING || menutype == MenuType::AIMING))
      return;
    if (!menuStack.empty() && hidelast) {
      if (engine::Object* top = menuStack.back().get()) top->SetActive(false);
      menuStack.pop_back();
    }
    panel->SetActive(true);
    menuStack.emplace_back(panel);
  } else {
    engine::LogError("No Target Menu");
  }
  SoundManager* sm = SoundManager::Instance();
  if (menutype == MenuType::WINMENU && sm) sm->PlaySoundUI(SOUNDTYPE::ENDWIN);
  if (menutype == MenuType::LOSEMENU && sm) sm->PlaySoundUI(SOUNDTYPE::ENDLOSE);
  if (menutype == MenuType::LEVELSMENU && panel) {
    engine::Transform& t = panel->transform();
    engine::Vec3 p = t.localPosition();
    t.SetLocalPosition(p - engine::Vec3(0, 1200, 0));
    engine::Engine::Current()->tweens().LocalMoveY(t, p.y, 0.3f);
  }
}

void UIManager::ClearAndShowMenu(MenuType type, bool /*hidelast*/, float delay) {
  while (!menuStack.empty()) {
    if (engine::Object* top = menuStack.back().get()) top->SetActive(false);
    menuStack.pop_back();
  }
  for (auto& [t, panel] : menuDic)
    if (panel) panel->SetActive(false);
  StartCoroutine(ShowMenuDelay(type, true, delay));
}

void UIManager::BackToLastMenu() {
  if (!menuStack.empty()) {
    if (engine::Object* top = menuStack.back().get()) top->SetActive(false);
    menuStack.pop_back();
  }
  if (!menuStack.empty()) {
    if (engine::Object* top = menuStack.back().get()) top->SetActive(true);
  } else {
    engine::LogInfo("没有上一个menu");
  }
}

void UIManager::SetButtonsInteractable(bool on) {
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

void UIManager::UseAmmo() {
  GameManagerSig& gm = GameManagerSig::Instance();
  int k = gm.AmmoRemain() - 1;
  if (k < 0 || !AmmoUI) return;
  if (engine::Object* icon = AmmoUI->GetChild(static_cast<size_t>(k))) icon->SetActive(false);
}

void UIManager::AddAmmo() {
  GameManagerSig& gm = GameManagerSig::Instance();
  int k = gm.AmmoRemain();
  if (k >= gm.MAXAmmo || k < 0 || !AmmoUI) return;
  if (engine::Object* icon = AmmoUI->GetChild(static_cast<size_t>(k))) icon->SetActive(true);
}

void UIManager::SetRewardText(const std::string& text) {
  rewardText_ = text;
  if (RewardText) RewardText->text = text;
}

std::string UIManager::rewardText() const { return RewardText ? RewardText->text : rewardText_; }

void UIManager::OnClickStart() {
  ButtonSound();
  if (GameMana* d = GameMana::OfMainCamera()) d->LoadStart();
}

void UIManager::OnClickGaming() {
  ButtonSound();
  StartCoroutine(SnapStart());
}

engine::Sequence UIManager::SnapStart() {
  ShowMenu(MenuType::GAMING, true, 0);
  co_await engine::WaitSeconds(0.7f);
  if (GamingFSM* fsm = GameManagerSig::Instance().GAMINGFSM) fsm->ChangeState(GAMEPROCESSSTATE::GAMING);
}

void UIManager::OnClickNextLevel() {
  ButtonSound();
  if (GameMana* d = director()) d->LoadNextLevel();
}

void UIManager::OnClickToMainMenu() {
  ButtonSound();
  ShowMenu(MenuType::MAINMENU, true, 0);
  if (GameMana* d = director()) d->ToStartMenuScene();
}

void UIManager::OnRepeat() {
  ButtonSound();
  if (GameMana* d = GameMana::OfMainCamera()) d->RepeatLevel();
}

}  // namespace game
