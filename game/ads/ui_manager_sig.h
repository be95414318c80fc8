#pragma once
// UIManagerSig: the game's advertising service. Created on the first Instance()
// and kept for the run. It starts the advertising network, keeps exactly one
// interstitial and one rewarded advertisement, shows them on request and routes
// each rewarded advertisement's reward to the offer that asked for it.
//
// Promises:
// - Every callback of the network (which may come from any thread) is queued and
//   run on the main thread at the start of the next frame; no game state is
//   touched before that. Handlers therefore never run inside the click that
//   offered the advertisement. A close is acted on one frame later still, so a
//   reward that arrives with the close, in either order, is paid.
// - Earned-reward handlers are bound by name ("UIManagerSig.HandleUserEarnedReward"
//   is the default, which wins the mission). RouteReward re-binds for an offer:
//   remove the default and the offer's own name, add the offer's handler. The
//   route holds for the rewarded advertisement current at that moment; a closed
//   advertisement is replaced by a fresh one carrying only the default.
// - While an advertisement is up the game is paused: time scale 0, the sound
//   channels muted, touches kept from the shooter (AdShowing()); all restored when
//   it closes (the mute stays when the player's own mute is on).
// - Identifiers come from the services configuration: its test set when isTestAd.
//   A configuration that failed its check leaves the service without a network:
//   nothing loads, every show only logs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/handle.h"
#include "game/ads/ad_network.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/services_config.h"
#include "game/core/partical_set.h"

namespace engine {
class Engine;
}

namespace game {

class Director;
class HouseAdNetwork;
class UIManager;

inline constexpr const char* kDefaultRewardHandler = "UIManagerSig.HandleUserEarnedReward";

// The game's record of one network advertisement, kept on the main thread.
class Advertisement {
 public:
  enum class State { Loading, Loaded, Failed, Showing, Closed };
  using Handler = std::pair<std::string, std::function<void()>>;

  AdFormat format = AdFormat::Interstitial;
  int serial = 0;
  AdId id = 0;
  bool isLoaded = false;
  State state = State::Loading;
  std::vector<Handler> earnedReward;  // in binding order
  std::vector<Handler> closed;

  void AddEarned(std::string name, std::function<void()> fn);
  void RemoveEarned(const std::string& name);
  bool HasEarned(const std::string& name) const;
  std::vector<std::string> EarnedNames() const;
};

const char* AdStateName(Advertisement::State s);

class UIManagerSig {
 public:
  static UIManagerSig& Instance();
  static UIManagerSig* Existing();
  static void ResetForTests();
  // The network a new service starts with: the house network unless a factory is
  // set (a phone build's mobile network, a test's fake). Nullptr: no network.
  using NetworkFactory = std::function<std::unique_ptr<AdNetwork>(const ServicesConfig&)>;
  static void SetNetworkFactory(NetworkFactory factory);
  ~UIManagerSig();
  UIManagerSig(const UIManagerSig&) = delete;
  UIManagerSig& operator=(const UIManagerSig&) = delete;

  engine::Handle<UIManager> uimanager;
  engine::Handle<Director> gamemana;
  bool isTestAd = false;

  const Advertisement* RewardedAd() const { return rewardedAd.get(); }
  const Advertisement* Interstitial() const { return interstitial.get(); }
  bool RewardedLoaded() const { return rewardedAd && rewardedAd->isLoaded; }
  bool InterstitialLoaded() const { return interstitial && interstitial->isLoaded; }
  bool AdShowing() const;

  void InitAd();
  AdRequest CreateAdRequest() const;
  void RequestInterstitial();
  void ShowInterstitial();
  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();

  // The three steps of every rewarded offer; does not show.
  void RouteReward(const std::string& name, std::function<void()> fn);

  // The workshop's offers and their reward handlers.
  void OnUnLockSlotAd();
  void OnRewardGiftAd();
  void HandleUserGetSlot();
  void HandleUserGiftReward();
  struct WorkshopHooks {
    std::function<void(int)> UnlockSlot;
    std::function<void()> WatchAdsGetGun;
  };
  void SetWorkshopHooks(WorkshopHooks hooks) { workshop_ = std::move(hooks); }

  void PlayPar(PARTICALSET type, float delaytime);

  // Start of a frame: the network's own work, then the queued callbacks.
  void Pump();
  MainThreadQueue& mainQueue() { return queue_; }
  AdNetwork* network() { return network_.get(); }
  HouseAdNetwork* houseNetwork() { return house_; }
  // Closes the advert on screen as its close control would.
  void CloseShownAdForTests();

  int rewardedCreated = 0;
  int interstitialsRequested = 0;
  const AdRequest* lastRequest() const { return lastRequest_ ? &*lastRequest_ : nullptr; }
  // The application identifier the network was started with.
  const std::string& appId() const { return appId_; }

  // The "ads" snapshot section.
  nlohmann::json Snapshot() const;

 private:
  UIManagerSig();
  std::shared_ptr<Advertisement> MakeAd(AdFormat format);
  void LoadAd(Advertisement& ad);
  void SetAppPaused(bool paused);
  void KeepStill();
  UIManager* menus();

  // Declared before the network, so the worker is stopped before the queue goes.
  MainThreadQueue queue_;
  std::unique_ptr<AdNetwork> network_;
  HouseAdNetwork* house_ = nullptr;
  std::shared_ptr<Advertisement> interstitial;
  std::shared_ptr<Advertisement> rewardedAd;
  std::optional<AdRequest> lastRequest_;
  std::string appId_;
  WorkshopHooks workshop_;
  engine::Engine* engine_ = nullptr;
  int frameListener_ = 0;
  int pauseListener_ = 0;
  int serial_ = 0;
  float savedTimeScale_ = 1;
  bool paused_ = false;
};

}  // namespace game
