#include "game/workshop/workshop_links.h"

#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/director.h"
#include "game/workshop/element.h"
#include "game/workshop/game_information.h"

namespace game {

void PlayWorkshopEffect(PARTICALSET effect, float delay) {
  // While the workshop is open its camera carries the main-camera tag, so the
  // director is found by type, not through the main camera.
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  if (Director* d = eng->world().FindObjectOfType<Director>()) d->PlayPar(effect, delay);
}

void OfferRewarded(std::function<void()> onReward) {
  UIManagerSig& ads = UIManagerSig::Instance();
  if (!ads.RewardedAd() || !ads.RewardedAd()->isLoaded) return;
  ads.ShowRewardedAd();
  (void)onReward;
}

void RequestGiftAd() { OfferRewarded(HandleUserGiftReward); }
void RequestSlotAd() { OfferRewarded(HandleUserGetSlot); }

void HandleUserGiftReward() {
  if (Element* e = Element::_Instance) e->WatchAdsGetGun();
}

void HandleUserGetSlot() {
  GameInformation* info = GameInformation::_Instance;
  if (!info) return;
  GameData& data = info->getDataObj();
  const int n = data.unlockNum;
  if (n >= Element::kLockable) return;
  data.unlockNum = n + 1;
  if (Element* e = Element::_Instance) e->UnlockSlot(n);
}

}  // namespace game
