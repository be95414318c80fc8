/*
 * Ties the advertising module to the engine by name: the advert controls with their click
 * handlers, and two snapshot sections whose functions read the services when called.
 */
#include "game/ads/ads_boot.h"

#include <nlohmann/json.hpp>

#include "engine/scene/automation.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_event.h"
#include "game/ads/analytics_service.h"
#include "game/ads/house_ad_network.h"
#include "game/ads/ui_manager_sig.h"

namespace game {

void RegisterAdsComponents() {
  engine::RegisterComponent<HouseAdControls>("HouseAdControls");
  engine::ui::RegisterHandler<HouseAdControls>("OnClickClose", &HouseAdControls::OnClickClose);
  engine::ui::RegisterHandler<HouseAdControls>("OnClickSkip", &HouseAdControls::OnClickSkip);
}

void InstallAdsSections() {
  using nlohmann::json;
  engine::automation::RegisterSection("ads", [] {
    UIManagerSig* s = UIManagerSig::Existing();
    return s ? s->Snapshot() : json(nullptr);
  });
  // Existing() is used so that taking a snapshot does not start the service, which would open a
  // launch and its writer thread; empty values stand in until then.
  engine::automation::RegisterSection("analytics", [] {
    AnalyticsService* a = AnalyticsService::Existing();
    if (!a) return json{{"events", json::object()}, {"launch", nullptr}, {"file", nullptr}};
    return json{{"events", a->counts()}, {"launch", a->launchId()}, {"file", a->path()}};
  });
}

}  // namespace game
