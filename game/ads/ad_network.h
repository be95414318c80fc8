#pragma once
// AdNetwork: the advertising network as the game uses it, and nothing more:
// initialise with an application identifier, ask that the app pause while an
// advertisement is shown, create an interstitial or a rewarded advertisement for
// a unit identifier, load it with a request, ask whether it is loaded, show it,
// destroy it. Each advertisement reports through its listener: loaded, failed to
// load, opened, earned reward (rewarded only), closed.
//
// What a backend must provide (the house network here; a phone build plugs the
// mobile network's SDK in behind the same calls):
// - All calls come from the game's main thread. Listener callbacks may arrive on
//   any thread, at any time after the call that caused them (never inside it);
//   the game hands them to its main thread itself.
// - IsLoaded may be asked at any time and is safe against the backend's own
//   threads. A shown advertisement no longer counts as loaded; it is shown once.
// - Show of an advertisement that is not loaded does nothing. Destroy forgets
//   the advertisement: no callback of it arrives afterwards.
// - Poll(now) runs on the main thread at the start of every frame, with the
//   unscaled game time. A backend that draws its own screens or keeps time on the
//   game's clock works there; when Poll returns, every callback it caused has been
//   handed to its listener, so runs replay frame for frame.
// - The backend keeps identifiers opaque: the game checks their form at start.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class AdFormat { Interstitial, Rewarded };

struct AdRequest {
  enum class Gender { Unknown, Male, Female };
  struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
  };
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::Unknown;
  std::optional<Date> birthday;
  std::optional<bool> tagForChildDirectedTreatment;
  std::map<std::string, std::string> extras;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdListener {
  std::function<void()> loaded;
  std::function<void(const std::string& reason)> failedToLoad;
  std::function<void()> opened;
  std::function<void(const AdReward&)> earnedReward;
  std::function<void()> closed;
};

using AdId = int;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The iOS setting: pause the app (time and sound) while an advertisement is up.
  virtual void SetAppPauseWhileShown(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual AdId Create(AdFormat format, const std::string& unitId, AdListener listener) = 0;
  virtual void Load(AdId ad, const AdRequest& request) = 0;
  virtual bool IsLoaded(AdId ad) const = 0;
  virtual void Show(AdId ad) = 0;
  virtual void Destroy(AdId ad) = 0;
  virtual void Poll(double /*unscaledNow*/) {}
  // Whether one of its advertisements covers the screen now.
  virtual bool Showing() const = 0;
};

}  // namespace game
