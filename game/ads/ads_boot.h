#pragma once
// The advertising part of the game's launch. A new component type of this module
// is registered in ads_boot.cpp, a new snapshot section installed there.
//
// Components: HouseAdControls (the house advert's close and skip controls).
// Section "ads": UIManagerSig::Snapshot() — "rewarded" and "interstitial" (kind,
// serial, state loading|loaded|failed|showing|closed; the rewarded one with its
// earned-reward "handlers" by name), "rewardedCreated", "interstitialsRequested",
// "lastRequest" (the targeting), "testMode", "network", "showing" (the house
// advert on screen: kind, design, secondsLeft, earned, closable) or null.
// Section "analytics": {"events": {token: count}, "launch", "file"}.
namespace game {
void RegisterAdsComponents();
void InstallAdsSections();
}  // namespace game
