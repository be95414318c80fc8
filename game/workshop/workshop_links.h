#pragma once
// What the workshop asks of the rest of the game: the start scene's particle
// effects and the rewarded-advertisement offers (gift gun, next slot), with the
// handlers their rewards run.
#include <functional>

#include "game/core/partical_set.h"

namespace game {

// Plays one of the start scene's named effects after `delay` seconds.
void PlayWorkshopEffect(PARTICALSET effect, float delay);

// Shows the rewarded advertisement with `onReward` as its reward; nothing
// happens while none is ready.
void OfferRewarded(std::function<void()> onReward);
// The gift gun's and the next slot's offers.
void RequestGiftAd();
void RequestSlotAd();

// The rewards: a gift gun (Element::WatchAdsGetGun); the next locked slot (the
// record's unlockNum n becomes n + 1 and Element::UnlockSlot(n) opens it).
void HandleUserGiftReward();
void HandleUserGetSlot();

}  // namespace game
