#include "game/director/game_states.h"

#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "game/actors/event_line_base.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/director/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/shooter.h"

namespace game {
namespace {
void StopEnv() {
  if (SoundManager* sm = SoundManager::Instance()) sm->StopSoundEnv();
}
}  // namespace

void LoadingState::Enter() {
  if (Shooter* s = Shooter::OfMainCamera()) s->LevelLoad();
  StopEnv();
}

void LoadingState::Execute() {
  auto& load = GameManagerSig::Instance()._asyncScene;
  if (load && load->isDone()) _myfsm->ChangeState(GAMEPROCESSSTATE::MENUING);
}

void LoadingState::Exit() {
  GameManagerSig& gm = GameManagerSig::Instance();
  gm.ChargeAmmo();
  GameMana* director = GameMana::OfMainCamera();
  if (director) {
    director->LoadGame();
    if (director->TipsUI) director->TipsUI->SetActive(true);
  }
  UIManagerSig::Instance().RequestInterstitial();
  gm.beforeLoadAd = true;
}

void GamingState::Enter() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundEnv(SOUNDTYPE::BACKGROUNDROAD);
  UIManagerSig& ads = UIManagerSig::Instance();
  if (!ads.RewardedAd() || !ads.RewardedAd()->isLoaded) ads.CreateAndLoadRewardedAd();
  if (engine::Object* living = engine::CurrentWorld().FindWithTag("LivingObj"))
    for (size_t i = 0; i < living->childCount(); ++i)
      if (auto* walker = living->GetChild(i)->GetComponent<EventLineBase>()) walker->StartAction = true;
}

void WinState::Enter() {
  if (GameMana* director = GameMana::OfMainCamera()) director->ToGameWin();
  StopEnv();
}

void LoseState::Enter() {
  if (GameMana* director = GameMana::OfMainCamera()) director->ToGameOver();
  StopEnv();
}

}  // namespace game
