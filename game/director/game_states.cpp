/*
 * Does the work that belongs to entering or leaving a phase of the game. LoadingState waits for
 * the pending scene and, on its way out, resets the mission's counters and has the director bind
 * to the new scene. GamingState sets the actors moving, and the win and lose states hand over to
 * the director. The states reach everything through singletons or the main camera, so they need no
 * setup beyond registration.
 */
#include "game/director/game_states.h"

#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "game/actors/event_line_base.h"
#include "game/actors/targets_group.h"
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
  // ChangeState calls Exit at once, so the hand-over below runs only after the load has finished
  // and its lookups find the new scene's objects.
  if (load && load->isDone()) _myfsm->ChangeState(GAMEPROCESSSTATE::MENUING);
}

void LoadingState::Exit() {
  GameManagerSig& gm = GameManagerSig::Instance();
  gm.ChargeAmmo();
  gm.shotsFired = 0;
  gm.loseCause = LoseCause::Escape;
  gm.missionTargets = 0;
  // The target count is taken now because TryShoot removes each allowed kill from the list; a
  // scene without a TargetsGroup keeps 0.
  if (engine::Object* living = engine::CurrentWorld().FindWithTag("LivingObj"))
    if (auto* group = living->GetComponent<TargetsGroup>()) gm.missionTargets = std::int32_t(group->targetList.size());
  GameMana* director = GameMana::OfMainCamera();
  if (director) director->LoadGame();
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

// The street sound runs on until the result card comes up (the menus stop it then):
// silence before the card reads as a freeze.
void WinState::Enter() {
  if (GameMana* director = GameMana::OfMainCamera()) director->ToGameWin();
}

void LoseState::Enter() {
  if (GameMana* director = GameMana::OfMainCamera()) director->ToGameOver();
}

}  // namespace game
