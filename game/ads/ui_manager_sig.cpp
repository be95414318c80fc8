/*
 * Keeps the current interstitial and rewarded advertisement as owned records in one shared object;
 * the load calls replace the records and the show calls check isLoaded.
 */
#include "game/ads/ui_manager_sig.h"

#include "engine/platform/log.h"

namespace game {
namespace {
std::unique_ptr<UIManagerSig>& Slot() {
  static std::unique_ptr<UIManagerSig> s;
  return s;
}
}  // namespace

UIManagerSig& UIManagerSig::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<UIManagerSig>();
  return *s;
}

void UIManagerSig::ResetForTests() { Slot().reset(); }

void UIManagerSig::RequestInterstitial() {
  ++interstitialsRequested;
  interstitial = std::make_unique<Advertisement>(Advertisement{interstitialsRequested, false});
}

void UIManagerSig::CreateAndLoadRewardedAd() {
  // A loaded advertisement is kept. One still loading is replaced by a record with the next
  // serial, so a pointer taken earlier from RewardedAd() is then dangling.
  if (rewardedAd && rewardedAd->isLoaded) return;
  ++rewardedCreated;
  rewardedAd = std::make_unique<Advertisement>(Advertisement{rewardedCreated, false});
}

void UIManagerSig::ShowInterstitial() {
  if (!interstitial || !interstitial->isLoaded) engine::LogInfo("Interstitial is not ready yet");
}

void UIManagerSig::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->isLoaded) engine::LogInfo("Rewarded ad is not ready yet");
}

void UIManagerSig::MarkRewardedLoaded() {
  if (rewardedAd) rewardedAd->isLoaded = true;
}

}  // namespace game
