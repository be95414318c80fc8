#pragma once
// A scripted advertising network for the ad service's tests: it records what the
// game asked of it and lets the test fire each advertisement's callbacks, from
// any thread, when it likes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ads/ad_network.h"
#include "game/ads/services_config.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "support/game_harness.h"

namespace game {

class FakeNetwork : public AdNetwork {
 public:
  struct Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdListener listener;
    int loads = 0;
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
  };

  void SetAppPauseWhileShown(bool pause) override { pauseWhileShown = pause; }
  void Initialize(const std::string& id) override { appId = id; }
  AdId Create(AdFormat format, const std::string& unitId, AdListener listener) override {
    ads[next] = Ad{format, unitId, std::move(listener)};
    return next++;
  }
  void Load(AdId ad, const AdRequest& request) override {
    ++ads[ad].loads;
    lastRequest = request;
  }
  bool IsLoaded(AdId ad) const override { return ads.at(ad).loaded; }
  void Show(AdId ad) override {
    ads[ad].shown = true;
    ads[ad].loaded = false;
    ++shows;
  }
  void Destroy(AdId ad) override { ads[ad].destroyed = true; }
  bool Showing() const override { return false; }

  // The network's side of a load that filled, a reward, a close.
  void Fill(AdId ad) {
    ads[ad].loaded = true;
    ads[ad].listener.loaded();
  }
  void Earn(AdId ad) { ads[ad].listener.earnedReward(AdReward{"Reward", 1}); }
  void Close(AdId ad) { ads[ad].listener.closed(); }

  std::map<AdId, Ad> ads;
  AdId next = 1;
  std::string appId;
  bool pauseWhileShown = false;
  int shows = 0;
  AdRequest lastRequest;
};

// The start scene with a fake network behind the ad service.
class AdServiceTest : public ::testing::Test {
 public:
  void SetUp() override {
    UIManagerSig::SetNetworkFactory([this](const ServicesConfig&) {
      auto n = std::make_unique<FakeNetwork>();
      net = n.get();
      return n;
    });
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.Step();
    ASSERT_NE(net, nullptr);
  }

  UIManagerSig& ads() { return UIManagerSig::Instance(); }
  GameManagerSig& gm() { return GameManagerSig::Instance(); }
  UIManager& ui() { return *h.world().Find("Canvas")->GetComponent<UIManager>(); }
  AdId rewardedId() { return ads().RewardedAd()->id; }
  std::vector<std::string> handlers() { return ads().RewardedAd()->EarnedNames(); }
  // The held rewarded advertisement fills; the service hears of it next frame.
  void FillRewarded() {
    net->Fill(rewardedId());
    h.Step();
  }
  void GoToMission(int n) {
    gm().LoadLevel("Level" + std::to_string(n));
    ASSERT_TRUE(h.StepUntil([&] {
      return h.world().activeSceneName() == "Level" + std::to_string(n) &&
             gm().CurrentState() == GAMEPROCESSSTATE::MENUING;
    }));
  }

  sftest::GameHarness h;
  FakeNetwork* net = nullptr;
};

}  // namespace game
