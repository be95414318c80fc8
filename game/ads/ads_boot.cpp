#include "game/ads/ads_boot.h"

#include <nlohmann/json.hpp>

#include "engine/platform/automation.h"
#include "engine/scene/registry.h"
#include "game/ads/ui_manager_sig.h"

namespace game {

void RegisterAdsComponents() {}

void InstallAdsSections() {
  using nlohmann::json;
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

}  // namespace game
