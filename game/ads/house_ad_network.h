#pragma once
// HouseAdNetwork: the offline advertising network the game ships with. It fills
// requests with the game's own full-screen adverts (the prefab "ui/HouseAd": a
// picture and a line promoting the workshop, the missions, the lucky slots ...),
// drawn by the UI toolkit on a canvas above every other.
//
// - A load fills with the kind's fill chance and completes after its latency,
//   counted in unscaled game time from the frame it was asked in; chance and
//   design come from its own stream, seeded once, so a seed replays a run.
// - Interstitial: the close control ("HouseAd/Close") appears after closeAfter
//   seconds. Rewarded: a countdown; when it runs out the reward is earned, then
//   the close control appears; until then "HouseAd/Skip" closes it without
//   the reward. Time runs on the unscaled clock, so the pause does not stop it.
// - While an advert is up, a full-screen backdrop takes every touch, and the app
//   is paused through the pause handler when SetAppPauseWhileShown(true).
// - Callbacks are delivered from the network's own worker thread; Poll waits for
//   the worker to deliver everything posted so far before it returns.
// - Destroying the advert on screen leaves it up until it is closed; it reports
//   nothing more.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/ads/ad_network.h"
#include "game/ads/services_config.h"

namespace game {

// On the advert's root: the close and skip controls are bound to it in the prefab;
// the network that shows the advert says what they do.
class HouseAdControls : public engine::Component {
 public:
  std::function<void()> onClose;
  void OnClickClose() {
    if (onClose) onClose();
  }
  void OnClickSkip() {
    if (onClose) onClose();
  }
};

class HouseAdNetwork : public AdNetwork {
 public:
  struct Tuning {
    AdKindTuning interstitial;
    AdKindTuning rewarded;
    double closeAfter = 2.0;
    double countdown = 5.0;
  };

  HouseAdNetwork(Tuning tuning, std::uint64_t seed);
  ~HouseAdNetwork() override;

  // How the app is paused and resumed around an advert (time scale, sound).
  void SetPauseHandler(std::function<void(bool paused)> fn) { pause_ = std::move(fn); }

  void SetAppPauseWhileShown(bool pause) override { pauseWhileShown_ = pause; }
  void Initialize(const std::string& appId) override;
  AdId Create(AdFormat format, const std::string& unitId, AdListener listener) override;
  void Load(AdId ad, const AdRequest& request) override;
  bool IsLoaded(AdId ad) const override;
  void Show(AdId ad) override;
  void Destroy(AdId ad) override;
  void Poll(double unscaledNow) override;
  bool Showing() const override { return shown_ != 0; }

  // The advert on screen: which design, the seconds its countdown has left, and
  // whether the reward was earned and the close control is up.
  struct Screen {
    AdId ad = 0;
    AdFormat format = AdFormat::Interstitial;
    int design = -1;
    double secondsLeft = 0;
    bool earned = false;
    bool closable = false;
  };
  const Screen& screen() const { return screenState_; }
  // The close or skip control: the advert goes (a rewarded one before its end
  // earns nothing).
  void CloseShown();
  bool initialized() const { return initialized_; }

 private:
  enum class St { Idle, Loading, Loaded, Failed, Showing, Done };
  struct Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdListener listener;
    St st = St::Idle;
    double due = 0;
    bool fills = false;
    bool destroyed = false;  // while on screen: forgotten once closed
  };

  // Runs `fn` on the worker with the listener of `ad` (skipped if it is gone).
  void Deliver(AdId ad, std::function<void(const AdListener&)> fn);
  void PostJob(std::function<void()> job);
  void WaitIdle();
  void WorkerMain();
  bool BuildScreen();
  void ShowDesign(int design);
  void UpdateScreen(double now);

  Tuning tuning_;
  std::mt19937_64 rng_;
  std::function<void(bool)> pause_;
  bool pauseWhileShown_ = false;
  bool initialized_ = false;
  double now_ = 0;

  mutable std::mutex mu_;  // ads_ (the worker reads listeners, IsLoaded reads states)
  std::map<AdId, Ad> ads_;
  AdId nextId_ = 1;

  AdId shown_ = 0;
  double shownAt_ = 0;
  int shownSecond_ = -1;
  Screen screenState_;
  engine::Handle<engine::Object> root_;
  engine::Handle<engine::Object> close_;
  engine::Handle<engine::Object> skip_;
  engine::Handle<engine::ui::Text> countdown_;
  std::vector<engine::Handle<engine::Object>> designs_;

  std::mutex jobMu_;
  std::condition_variable jobCv_;
  std::condition_variable idleCv_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace game
