#include "game/game_boot.h"

#include <nlohmann/json.hpp>

#include "engine/platform/automation.h"
#include "engine/scene/registry.h"
#include "engine/time/tween.h"
#include "engine/ui/ui_event.h"
#include "game/actors/event_line_base.h"
#include "game/ads/social_service.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/sniper/camera_level_setup.h"
#include "game/sniper/shooter.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/game_information.h"

namespace game {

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
  RegisterComponent<Shooter>("Shooter", [](TypeBuilder<Shooter>& t) {
    t.Field("gunSight", &Shooter::gunSight)
        .Field("HorLimit", &Shooter::HorLimit)
        .Field("VerLimitTop", &Shooter::VerLimitTop)
        .Field("VerLimitBottom", &Shooter::VerLimitBottom)
        .Field("SightScaleFract", &Shooter::SightScaleFract)
        .Field("MoveSpeed", &Shooter::MoveSpeed)
        .Field("Boundary", &Shooter::Boundary);
  });
  RegisterComponent<CameraLevelSetup>("CameraLevelSetup", [](TypeBuilder<CameraLevelSetup>& t) {
    t.Field("HorLimit", &CameraLevelSetup::HorLimit)
        .Field("VerLimitTop", &CameraLevelSetup::VerLimitTop)
        .Field("VerLimitBottom", &CameraLevelSetup::VerLimitBottom);
  });
  RegisterComponent<SoundManager>("SoundManager");
  RegisterComponent<UIManager>("UIManager", [](TypeBuilder<UIManager>& t) {
    t.Field("eventsys", &UIManager::eventsys)
        .Field("AmmoUI", &UIManager::AmmoUI)
        .Field("RewardText", &UIManager::RewardText)
        .Field("gamingAgain", &UIManager::gamingAgain)
        .Field("gamingBack", &UIManager::gamingBack)
        .Field("gamingSkip", &UIManager::gamingSkip);
  });
  using engine::ui::RegisterHandler;
  RegisterHandler<UIManager>("OnClickStart", &UIManager::OnClickStart);
  RegisterHandler<UIManager>("OnClickGaming", &UIManager::OnClickGaming);
  RegisterHandler<UIManager>("OnClickNextLevel", &UIManager::OnClickNextLevel);
  RegisterHandler<UIManager>("OnClickToMainMenu", &UIManager::OnClickToMainMenu);
  RegisterHandler<UIManager>("OnRepeat", &UIManager::OnRepeat);
  RegisterComponent<EventLineBase>("EventLineBase", [](TypeBuilder<EventLineBase>& t) {
    t.Field("StartAction", &EventLineBase::StartAction).Field("ScareGun", &EventLineBase::ScareGun);
  });
}

void InstallGameSections() {
  using nlohmann::json;
  engine::automation::RegisterSection("game", [] {
    json j = json::object();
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
      j["Coin"] = nullptr;
      j["save"] = nullptr;
    }
    json notice = nullptr;
    if (GameMana* d = GameMana::OfMainCamera()) notice = d->ComingSoonAlphas();
    j["comingSoon"] = notice;
    return j;
  });
  engine::automation::RegisterSection("menus", [] {
    json j = json::object();
    UIManager* ui = nullptr;
    if (GameManagerSig* gm = GameManagerSig::Existing()) ui = gm->uimanager.get();
    if (!ui) return json(nullptr);
    json stack = json::array();
    for (auto& panel : ui->menuStack) stack.push_back(panel ? json(panel->name()) : json(nullptr));
    j["stack"] = stack;
    json visible = json::array();
    for (auto& [type, panel] : ui->menuDic)
      if (panel && panel->activeSelf()) visible.push_back(engine::EnumName(type));
    j["visible"] = visible;
    j["rewardText"] = ui->rewardText();
    j["buttonsLocked"] = ui->buttonsLocked();
    return j;
  });
  engine::automation::RegisterSection("sound", [] {
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return json(nullptr);
    json j = json::object();
    j["env"] = sm->EnvAudioSource.playing ? json(engine::EnumName(sm->EnvAudioSource.clip)) : json(nullptr);
    j["envStarts"] = sm->EnvAudioSource.starts;
    j["history"] = sm->history();
    return j;
  });
  engine::automation::RegisterSection("ads", [] {
    UIManagerSig& ads = UIManagerSig::Instance();
    json j = json::object();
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

void ResetGameForTests() {
  GameManagerSig::ResetForTests();
  UIManagerSig::ResetForTests();
  SocialService::ResetForTests();
  SoundManager::ResetForTests();
}

}  // namespace game
