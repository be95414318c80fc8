#pragma once
// UIManagerSig: the advertising service. Keeps one interstitial and one rewarded
// advertisement and shows them on request; created on the first Instance().
//
// Stand-in: advertisements are local records that start loading when created and
// never finish (no network yet), so nothing is ever shown. Counters say how often
// each was created or requested. The advertising work replaces this with the
// local overlay service (fill, load time, reward routing).
#include <memory>

namespace game {

struct Advertisement {
  int serial = 0;
  bool isLoaded = false;
};

class UIManagerSig {
 public:
  static UIManagerSig& Instance();
  static void ResetForTests();

  const Advertisement* RewardedAd() const { return rewardedAd.get(); }
  const Advertisement* Interstitial() const { return interstitial.get(); }

  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  void ShowInterstitial();
  void ShowRewardedAd();

  // Test seam for the stand-in: the held rewarded advertisement finishes loading.
  void MarkRewardedLoaded();

  int rewardedCreated = 0;
  int interstitialsRequested = 0;

 private:
  std::unique_ptr<Advertisement> interstitial;
  std::unique_ptr<Advertisement> rewardedAd;
};

}  // namespace game
