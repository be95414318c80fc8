#pragma once
// The advertising part of the game's launch. A new component type of this module
// is registered in ads_boot.cpp, a new snapshot section installed there.
//
// Components: none yet.
// Section "ads": {"rewarded", "interstitial": "loaded"|"loading"|null,
// "rewardedCreated", "interstitialsRequested": counts}.
namespace game {
void RegisterAdsComponents();
void InstallAdsSections();
}  // namespace game
