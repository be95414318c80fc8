/*
 * Steers the game from the main camera: it wires up the services and the process machine, then
 * turns menu requests into scene loads. A navigation call shows the waiting menu, puts the machine
 * in LOADING and leaves the pending load in the global state's _asyncScene. Update runs the
 * machine each frame; once the load is done, LoadingState calls back into LoadGame, which binds
 * the director to the new scene. Awake must run before Start, and Start before any navigation,
 * since those methods use GMsig and gamingFSM unchecked.
 */
#include "game/director/game_mana.h"

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tween.h"
#include "game/actors/event_line_base.h"
#include "game/ads/social_service.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/dev_keys.h"
#include "game/core/game_manager_sig.h"
#include "game/director/game_states.h"
#include "game/director/gaming_fsm.h"
#include "game/sniper/shooter.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// The first component of o that has an alpha (an image or a text label).
engine::AlphaTarget* AlphaOf(engine::Object* o) {
  // Null is accepted so that callers can pass an unset or expired handle's object straight in.
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (auto* a = dynamic_cast<engine::AlphaTarget*>(c.get())) return a;
  return nullptr;
}

// The text child of the notice: the first child below it that carries an alpha.
engine::Object* AlphaChild(engine::Object* o) {
  // Depth first: a child is tested before its own children, and its whole subtree before the next
  // sibling. The parent itself is not tested, and o must not be null.
  for (size_t i = 0; i < o->childCount(); ++i) {
    engine::Object* c = o->GetChild(i);
    if (AlphaOf(c)) return c;
    if (engine::Object* d = AlphaChild(c)) return d;
  }
  return nullptr;
}

// Prefix + decimal, appended: g++ 12 warns falsely (-Wrestrict) on literal + temporary string.
std::string WithNumber(std::string prefix, long long n) { return prefix.append(std::to_string(n)); }

// No zero padding: 7 gives "Level7", which must match the scene's name exactly.
std::string MissionScene(int n) { return WithNumber("Level", n); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares GamingFSM,
// and unique_ptr needs the complete type to delete it.
GameMana::GameMana() = default;
GameMana::~GameMana() = default;

GameMana* GameMana::OfMainCamera() { return dynamic_cast<GameMana*>(Director::OfMainCamera()); }

GameProcessMachine* GameMana::ProcessMachine() { return gamingFSM.get(); }

void GameMana::Awake() {
  GMsig = &GameManagerSig::Instance();
  SMsig = SoundManager::Instance();
  SocialService& social = SocialService::Instance();
  // With the service already up, Init is skipped, so this instance hands over no callbacks.
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The service keeps its callbacks for the run; a handle keeps them safe if we go first.
  engine::Handle<GameMana> self(this);
  social.Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->OnHideGame(shown);
      });
}

void GameMana::Start() {
  shooter = Shooter::OfMainCamera();
  BuildParticalDic();
  // The dictionary holds handles to this object's children, so the set has to survive scene loads
  // for the named effects to stay playable.
  if (ParticalSet) world()->DontDestroyOnLoad(ParticalSet.get());
  GMsig = &GameManagerSig::Instance();
  canvas = world()->Find("Canvas");
  uimanager = canvas ? canvas->GetComponent<UIManager>() : nullptr;

  gamingFSM = std::make_unique<GamingFSM>();
  // States are registered before the first ChangeState, because a change to an unregistered state
  // is refused and would leave the machine at NULL_.
  gamingFSM->Registe(GAMEPROCESSSTATE::LOADING, std::make_unique<LoadingState>());
  gamingFSM->Registe(GAMEPROCESSSTATE::MENUING, std::make_unique<MenuingState>());
  gamingFSM->Registe(GAMEPROCESSSTATE::GAMING, std::make_unique<GamingState>());
  gamingFSM->Registe(GAMEPROCESSSTATE::GAMEWIN, std::make_unique<WinState>());
  gamingFSM->Registe(GAMEPROCESSSTATE::GAMEOVER, std::make_unique<LoseState>());
  gamingFSM->ChangeState(GAMEPROCESSSTATE::MENUING);
  GMsig->GAMINGFSM = gamingFSM.get();

  // Needs uimanager, shooter and GMsig from above; the first two may be missing, and their steps
  // are then skipped.
  LoadGame();
  engine::LogInfo("播放背景音乐");
  if (SMsig) SMsig->PlaySoundEnv(SOUNDTYPE::BACKGROUNDUI);
  UIManagerSig::Instance().CreateAndLoadRewardedAd();
  GMsig->SetAmmoRemain(3);
  ChangeLevelHandler();
}

void GameMana::Update() {
  if (gamingFSM) gamingFSM->ExecuteState();
  // The range's reload tool takes space while it is there.
  if (engine::Input* in = engine::Input::Get();
      in && in->GetKeyDown(engine::KeyCode::Space) && !dev_keys::SpaceTaken())
    GameManagerSig::Instance().LoadLevel("Level14");
  if (engine::Object* hint = TipsUI.get()) {
    // Recomputed every frame, but SetActive is called only when the answer differs from the hint's
    // present state.
    const bool want = AimHintWanted();
    if (hint->activeSelf() != want) hint->SetActive(want);
  }
}

// "Hold to aim, lift to fire" shows only while a touch would raise the scope: in
// play, the scope down, the HUD the top menu (no reload, card or start menu).
bool GameMana::AimHintWanted() const {
  if (!GMsig || GMsig->CurrentState() != GAMEPROCESSSTATE::GAMING) return false;
  if (!shooter || shooter->GetOperateState() != OPERATESTATE::IDLE) return false;
  if (!uimanager || uimanager->menuStack.empty()) return false;
  auto it = uimanager->menuDic.find(MenuType::GAMING);
  // Compares object identity: the top of the menu stack must be the very menu registered under
  // GAMING, so any menu stacked above it hides the hint.
  return it != uimanager->menuDic.end() && uimanager->menuStack.back().get() == it->second.get();
}

void GameMana::OnDestroy() {
  // The global state outlives us in tests that boot twice: never leave it a dangling machine.
  if (GameManagerSig* gm = GameManagerSig::Existing(); gm && gamingFSM && gm->GAMINGFSM == gamingFSM.get())
    gm->GAMINGFSM = nullptr;
}

void GameMana::BuildParticalDic() {
  // Rebuilt from scratch. Children whose names match no effect are ignored, and of two children
  // naming the same effect the first one wins.
  ParticalDic.clear();
  if (!ParticalSet) return;
  for (size_t i = 0; i < ParticalSet->childCount(); ++i) {
    engine::Object* child = ParticalSet->GetChild(i);
    if (auto p = ParticalFromChildName(child->name()); p && !ParticalDic.contains(*p)) ParticalDic[*p] = child;
  }
}

// Binds the director to the active scene, from Start for the first scene and from
// LoadingState::Exit after a load. livingObj has to be looked up again here because each scene
// brings its own.
void GameMana::LoadGame() {
  if (uimanager) uimanager->DisableButtonForAWhile();
  if (shooter) shooter->ResetOperateState();
  livingObj = world()->FindWithTag("LivingObj");
  if (shooter) shooter->LevelLoad();
  if (uimanager) {
    // A scene without a tip entry shows "+0"; a reward of 200 shows "+200".
    const TipInfo* tip = GMsig->TipOf(world()->activeSceneName());
    uimanager->SetRewardText(tip ? WithNumber("+", tip->Reward) : std::string("+0"));
  }
}

void GameMana::ChangeLevelHandler() {
  if (GMsig->LevelChangeEvent.HasSubscribers()) GMsig->LevelChangeEvent.Raise();
}

void GameMana::LoadStart() {
  engine::LogInfo(WithNumber("目前关卡：", GMsig->MySofarLevel));
  engine::Settings& prefs = engine::Engine::Current()->settings();
  // A player without a saved level starts at mission 1. A saved 5 loads "Level5"; a value above
  // kMissionCount shows the notice and leaves menu and machine as they are.
  int a = prefs.HasKey(kMyMaxLevelKey) ? prefs.GetInt(kMyMaxLevelKey) : 1;
  GMsig->MySofarLevel = a;
  ChangeLevelHandler();
  if (a > kMissionCount) {
    ShowComingSoon();
    return;
  }
  if (uimanager) uimanager->ShowMenu(MenuType::BEFOREGAME, true, 0);
  gamingFSM->ChangeState(GAMEPROCESSSTATE::LOADING);
  // LoadingState polls _asyncScene from Update, not from Enter, so it may be set after the state
  // change as long as both happen in the same call. Otherwise the next poll could see an earlier,
  // finished load and leave LOADING too soon.
  GMsig->_asyncScene = world()->LoadSceneAsync(MissionScene(a));
}

void GameMana::ShowComingSoon() {
  engine::Object* notice = uiComingsoon.get();
  engine::AlphaTarget* image = AlphaOf(notice);
  if (!image) {
    engine::LogError("GameMana: uiComingsoon has no image to show");
    return;
  }
  engine::TweenManager& tweens = engine::Engine::Current()->tweens();
  // Stops a fade still running from an earlier request, so that the notice restarts at half alpha
  // instead of two fades driving the same value.
  tweens.Kill(*notice);
  image->SetAlpha(0.5f);
  tweens.Fade(*notice, *image, 0, 5);
  if (engine::Object* label = AlphaChild(notice)) {
    engine::AlphaTarget* text = AlphaOf(label);
    // The label's fade is registered under its own object, so it is stopped separately from the
    // image's.
    tweens.Kill(*label);
    text->SetAlpha(1);
    tweens.Fade(*label, *text, 0, 5);
  }
}

nlohmann::json GameMana::ComingSoonAlphas() const {
  nlohmann::json j = {{"image", nullptr}, {"text", nullptr}};
  engine::Object* notice = uiComingsoon.get();
  if (engine::AlphaTarget* image = AlphaOf(notice)) j["image"] = image->GetAlpha();
  // AlphaOf(label) needs no null check, since AlphaChild returns only objects that carry an alpha.
  if (engine::Object* label = notice ? AlphaChild(notice) : nullptr) j["text"] = AlphaOf(label)->GetAlpha();
  return j;
}

void GameMana::LoadNextLevel() {
  if (GMsig->MySofarLevel > kMissionCount) {
    if (uimanager) uimanager->OnClickToMainMenu();
    return;
  }
  // The next scene comes from the active scene's name, not from MySofarLevel.
  auto cur = GameManagerSig::LevelNumberOf(world()->activeSceneName());
  // A scene whose name yields no mission number has no successor; the player stays where they are
  // and the menu is not touched.
  if (!cur) {
    engine::LogError("LoadNextLevel: the active scene \"" + world()->activeSceneName() + "\" is not a mission scene");
    return;
  }
  if (uimanager) uimanager->ShowMenu(MenuType::BEFOREGAME, true, 0);
  gamingFSM->ChangeState(GAMEPROCESSSTATE::LOADING);
  // From "Level4" this loads "Level5". The saturating add keeps the largest int from overflowing.
  GMsig->_asyncScene = world()->LoadSceneAsync(MissionScene(GameManagerSig::SaturatingAdd(*cur, 1)));
}

void GameMana::RepeatLevel() {
  ChangeLevelHandler();
  // Reloads by the active scene's name, so the repeat does not depend on the saved progress in
  // MySofarLevel.
  GMsig->_asyncScene = world()->LoadSceneAsync(world()->activeSceneName());
  if (uimanager) uimanager->ShowMenu(MenuType::BEFOREGAME, true, 0);
  gamingFSM->ChangeState(GAMEPROCESSSTATE::LOADING);
}

void GameMana::ToStartMenuScene() {
  if (world()->activeSceneName() == "StartMenu") return;
  engine::LogInfo("开始场景");
  if (SMsig) SMsig->PlaySoundEnv(SOUNDTYPE::BACKGROUNDUI);
  // Goes straight to MENUING instead of through LOADING, so coming from play or a result the
  // hand-over in LoadingState::Exit does not run. That is why the shooter is reset here directly.
  gamingFSM->ChangeState(GAMEPROCESSSTATE::MENUING);
  if (shooter) shooter->ResetOperateState();
  GMsig->_asyncScene = world()->LoadSceneAsync("StartMenu");
}

void GameMana::LoadShop() { GMsig->_asyncScene = world()->LoadSceneAsync("ShopMenu"); }

void GameMana::ShowMenu(MenuType type, bool hidelast, float delay) {
  if (uimanager) uimanager->ShowMenu(type, hidelast, delay);
}

// Shared end of a won or lost mission, called from the Enter of WinState or LoseState. Children of
// livingObj without an EventLineBase are passed over.
void GameMana::EndMission(MenuType resultMenu) {
  if (livingObj)
    for (size_t i = 0; i < livingObj->childCount(); ++i)
      if (auto* walker = livingObj->GetChild(i)->GetComponent<EventLineBase>()) walker->ToStop();
  if (shooter) shooter->ResetOperateState();
  if (uimanager) uimanager->ClearAndShowMenu(resultMenu, false, 1.5f);
  // Dropped so that the finished mission's group is not reused; TryShoot and ScareAll find the
  // group again by its tag.
  livingObj = nullptr;
}

void GameMana::ToGameWin() { EndMission(MenuType::WINMENU); }
void GameMana::ToGameOver() { EndMission(MenuType::LOSEMENU); }

void GameMana::InitCallback() {
  SocialService& social = SocialService::Instance();
  // The callback carries no result, so success is read back from the service itself.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    engine::LogError("Failed to initialize the social service");
}

// The argument is true when the game comes back into view, despite the method's name. Hiding stops
// game time; returning sets the scale to exactly 1, whatever it was before.
void GameMana::OnHideGame(bool isGameShown) { engine::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace game
