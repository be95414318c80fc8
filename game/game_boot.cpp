/*
 * Connects the game to the engine in three separate steps: component types with their scene
 * fields, snapshot sections for automation, and a reset of process-wide services. The section
 * callbacks capture nothing and look up the live objects on each call, so they hold no pointers
 * across a reset or a scene change.
 */
#include "game/game_boot.h"

#include <nlohmann/json.hpp>

#include "engine/platform/automation.h"
#include "engine/scene/registry.h"
#include "engine/time/tween.h"
#include "engine/ui/ui_event.h"
#include "game/actors/actors_boot.h"
#include "game/ads/social_service.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/sniper_boot.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/game_information.h"

namespace game {

// The quoted type and field names are what scene data refers to, so renaming a C++ member must
// leave its string unchanged.
void RegisterGameComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<GameInformation>("GameInformation", [](TypeBuilder<GameInformation>& t) {
    t.Field("Coin", &GameInformation::Coin)
        .Field("ClickCount", &GameInformation::ClickCount)
        .Field("UnLockCount", &GameInformation::UnLockCount);
  });
  RegisterComponent<GameMana>("GameMana", [](TypeBuilder<GameMana>& t) {
    t.Field("ParticalSet", &GameMana::ParticalSet)
        .Field("uiComingsoon", &GameMana::uiComingsoon)
        .Field("TipsUI", &GameMana::TipsUI);
  });
  RegisterSniperComponents();
  RegisterSoundComponents();
  RegisterMenuComponents();
  RegisterActorComponents();
}

void InstallGameSections() {
  using nlohmann::json;
  InstallSniperSection();
  InstallActorSections();
  engine::automation::RegisterSection("game", [] {
    json j = json::object();
    // Existing() is used so that taking a snapshot does not create the game state. Without an
    // instance, state reports NULL_ and the six keys from MySofarLevel on are reduced to those
    // written below.
    GameManagerSig* gm = GameManagerSig::Existing();
    j["state"] = engine::EnumName(gm ? gm->CurrentState() : GAMEPROCESSSTATE::NULL_);
    if (gm) {
      j["MySofarLevel"] = gm->MySofarLevel;
      j["MyMoney"] = gm->MyMoney();
      j["AmmoRemain"] = gm->AmmoRemain();
      j["IsNewComer"] = gm->IsNewComer;
      j["ReadyToEnd"] = gm->ReadyToEnd;
    }
    if (GameInformation* info = GameInformation::_Instance) {
      j["Coin"] = info->Coin;
      j["save"] = GameDataToJson(info->getDataObj());
    } else {
      // Written as explicit nulls, so both keys are present whether or not GameInformation exists.
      j["Coin"] = nullptr;
      j["save"] = nullptr;
    }
    // Stays null when the main camera has no GameMana.
    json notice = nullptr;
    if (GameMana* d = GameMana::OfMainCamera()) notice = d->ComingSoonAlphas();
    j["comingSoon"] = notice;
    return j;
  });
  InstallMenuSections();
  InstallSoundSections();
  engine::automation::RegisterSection("ads", [] {
    UIManagerSig& ads = UIManagerSig::Instance();
    json j = json::object();
    // Three outcomes: null for no advertisement, "loading" for one not ready yet, "loaded" for one
    // that is.
    auto state = [](const Advertisement* a) {
      return a ? json(a->isLoaded ? "loaded" : "loading") : json(nullptr);
    };
    j["rewarded"] = state(ads.RewardedAd());
    j["rewardedCreated"] = ads.rewardedCreated;
    j["interstitial"] = state(ads.Interstitial());
    j["interstitialsRequested"] = ads.interstitialsRequested;
    return j;
  });
}

// Calls the four services' own resets; nothing here removes the registered components or sections.
void ResetGameForTests() {
  GameManagerSig::ResetForTests();
  UIManagerSig::ResetForTests();
  SocialService::ResetForTests();
  SoundManager::ResetForTests();
}

}  // namespace game
