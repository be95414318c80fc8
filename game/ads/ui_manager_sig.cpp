/*
 * Carries an advertisement from request to reward. MakeAd pairs a main-thread record with a
 * network advertisement, LoadAd requests it, a Show method hands it to the network, and the
 * network's callbacks come back through queue_, where they change the record and run its handlers.
 * Pump drives this at each frame start, so without an engine somebody must call it directly. A
 * closed rewarded advertisement leads to a new one through HandleRewardedAdClosed, while an
 * interstitial waits for the next RequestInterstitial. SetAppPaused and KeepStill share paused_
 * and savedTimeScale_ to hold the game still meanwhile.
 */
#include "game/ads/ui_manager_sig.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/ads/house_ad_network.h"
#include "game/ads/services_config.h"
#include "game/audio/sound_manager.h"
#include "game/core/director.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/game_information.h"

namespace game {
namespace {

std::unique_ptr<UIManagerSig>& Slot() {
  static std::unique_ptr<UIManagerSig> s;
  return s;
}

UIManagerSig::NetworkFactory& Factory() {
  static UIManagerSig::NetworkFactory f;
  return f;
}

// The lockable slots of the workshop grid.
constexpr std::int32_t kLockableSlots = 8;

constexpr const char* kGetSlotHandler = "UIManagerSig.HandleUserGetSlot";
constexpr const char* kGiftHandler = "UIManagerSig.HandleUserGiftReward";

void ButtonSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(SOUNDTYPE::BUTTON);
}

// Unset optional fields are written as null, so a reader can tell a child-directed tag of false,
// which CreateAdRequest sets, from one that was never given.
nlohmann::json RequestJson(const AdRequest& r) {
  nlohmann::json j;
  j["testDevices"] = r.testDevices;
  j["keywords"] = r.keywords;
  j["gender"] = r.gender == AdRequest::Gender::Male     ? "male"
                : r.gender == AdRequest::Gender::Female ? "female"
                                                        : "unknown";
  j["birthday"] = r.birthday ? nlohmann::json::array({r.birthday->year, r.birthday->month, r.birthday->day})
                             : nlohmann::json(nullptr);
  j["tagForChildDirectedTreatment"] =
      r.tagForChildDirectedTreatment ? nlohmann::json(*r.tagForChildDirectedTreatment) : nlohmann::json(nullptr);
  j["extras"] = r.extras;
  return j;
}

}  // namespace

// --- Advertisement ----------------------------------------------------------

void Advertisement::AddEarned(std::string name, std::function<void()> fn) {
  // Does not look for an earlier handler of the same name: two entries would both run on a reward.
  // RouteReward removes the name first for that reason.
  earnedReward.emplace_back(std::move(name), std::move(fn));
}

void Advertisement::RemoveEarned(const std::string& name) {
  std::erase_if(earnedReward, [&](const Handler& h) { return h.first == name; });
}

bool Advertisement::HasEarned(const std::string& name) const {
  return std::any_of(earnedReward.begin(), earnedReward.end(), [&](const Handler& h) { return h.first == name; });
}

std::vector<std::string> Advertisement::EarnedNames() const {
  std::vector<std::string> names;
  for (auto& h : earnedReward) names.push_back(h.first);
  return names;
}

const char* AdStateName(Advertisement::State s) {
  switch (s) {
    case Advertisement::State::Loading: return "loading";
    case Advertisement::State::Loaded: return "loaded";
    case Advertisement::State::Failed: return "failed";
    case Advertisement::State::Showing: return "showing";
    case Advertisement::State::Closed: return "closed";
  }
  return "?";
}

// --- the service --------------------------------------------------------------

UIManagerSig& UIManagerSig::Instance() {
  // The slot is filled only after the constructor returns. Until then Existing() is null and a
  // nested Instance() would start another construction, so the constructor and what it calls must
  // not use Instance().
  auto& s = Slot();
  if (!s) s.reset(new UIManagerSig());
  return *s;
}

// Creates nothing, unlike Instance(): a handler that runs while there is no service finds null and
// does nothing, instead of starting a new network.
UIManagerSig* UIManagerSig::Existing() { return Slot().get(); }

void UIManagerSig::ResetForTests() {
  Slot().reset();
  Factory() = nullptr;
}

// The factory is read only in the constructor, so it must be set before the first Instance().
// ResetForTests clears it along with the service.
void UIManagerSig::SetNetworkFactory(NetworkFactory factory) { Factory() = std::move(factory); }

UIManagerSig::UIManagerSig() {
  engine_ = engine::Engine::Current();
  const ServicesConfig& cfg = CurrentServicesConfig();
  isTestAd = cfg.isTestAd;
  // A factory wins over the house network, but only when the configuration is valid. It may return
  // null, which leaves network_ empty just as a failed configuration does.
  if (ServicesConfigValid() && Factory()) {
    network_ = Factory()(cfg);
  } else if (ServicesConfigValid()) {
    HouseAdNetwork::Tuning t{cfg.interstitial, cfg.rewarded, cfg.interstitialCloseAfter, cfg.rewardedCountdown};
    // The seed follows from the engine's own, so equal engine seeds give the house network equal
    // seeds. Without an engine the constant alone is used.
    const std::uint64_t seed = (engine_ ? engine_->config().seed : 0) ^ 0xad5eedULL;
    auto house = std::make_unique<HouseAdNetwork>(t, seed);
    house->SetPauseHandler([this](bool paused) { SetAppPaused(paused); });
    // Borrowed pointer, taken before the move: network_ owns the object. It stays null for a
    // factory's network, so house-only features must test it.
    house_ = house.get();
    network_ = std::move(house);
  } else {
    engine::LogError("ads: no advertising network (the services configuration failed its check)");
  }
  if (engine_) {
    frameListener_ = engine_->AddFrameStartListener([this] { Pump(); });
    // Coming back from the background sets the time scale (the social service's
    // visibility callback); an advert still up keeps the game still.
    pauseListener_ = engine_->AddPauseListener([this](bool appPaused) {
      if (!appPaused) KeepStill();
    });
  }
  InitAd();
  menus();
  gamemana = Director::OfMainCamera();
}

UIManagerSig::~UIManagerSig() {
  // The engine may already be gone (tests boot several in one process).
  if (engine_ && engine::Engine::Current() == engine_) {
    if (frameListener_) engine_->RemoveFrameStartListener(frameListener_);
    if (pauseListener_) engine_->RemovePauseListener(pauseListener_);
  }
  // Ends the network while queue_ and the pause state are still alive, because its callbacks hold
  // a raw pointer to the queue and the house network's pause handler holds this.
  network_.reset();
}

UIManager* UIManagerSig::menus() {
  // The canvas is searched until a UIManager turns up, and the result is then kept in the handle.
  // Null means no engine, no Canvas or no such component, so callers test it.
  if (!uimanager)
    if (engine::Engine* eng = engine::Engine::Current())
      if (engine::Object* canvas = eng->world().Find("Canvas")) uimanager = canvas->GetComponent<UIManager>();
  return uimanager.get();
}

void UIManagerSig::InitAd() {
  if (!network_) return;
  network_->SetAppPauseWhileShown(true);
  appId_ = CurrentServicesConfig().ids().appId;
  network_->Initialize(appId_);
}

AdRequest UIManagerSig::CreateAdRequest() const {
  AdRequest r;
  r.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
  r.keywords = {"game"};
  r.gender = AdRequest::Gender::Male;
  r.birthday = AdRequest::Date{1985, 1, 1};
  r.tagForChildDirectedTreatment = false;
  r.extras = {{"color_bg", "9B30FF"}};
  return r;
}

std::shared_ptr<Advertisement> UIManagerSig::MakeAd(AdFormat format) {
  auto ad = std::make_shared<Advertisement>();
  ad->format = format;
  // A serial is used up even without a network. In that case the record keeps id 0, is marked
  // Failed and stays unloaded, so the Show methods only log.
  ad->serial = ++serial_;
  if (!network_) {
    ad->state = Advertisement::State::Failed;
    return ad;
  }
  // The network may call from any thread: each callback only posts to the main
  // queue, and the posted work finds the record again (or not, once replaced).
  // The network may call from any thread: each callback only posts to the main
  // queue. The post holds the record, so work for an advertisement replaced
  // meanwhile still reaches the advertisement it was meant for.
  std::weak_ptr<Advertisement> weak = ad;
  MainThreadQueue* q = &queue_;
  using Step = void (*)(UIManagerSig&, const std::shared_ptr<Advertisement>&);
  // Builds a callback in stages: the network calls the returned lambda, which pins the record with
  // weak.lock() and posts; fn runs when the queue is drained. The listener itself holds only a
  // weak pointer, so it does not keep a dropped record alive, and a null record skips the step.
  // Steps are plain function pointers and cannot capture: all they need must come in as arguments.
  auto post = [q, weak](Step fn) {
    return [q, weak, fn] {
      q->Post([a = weak.lock(), fn] {
        if (UIManagerSig* s = UIManagerSig::Existing(); s && a) fn(*s, a);
      });
    };
  };
  AdListener l;
  l.loaded = post([](UIManagerSig&, const std::shared_ptr<Advertisement>& a) {
    a->isLoaded = true;
    a->state = Advertisement::State::Loaded;
  });
  auto failed = post([](UIManagerSig&, const std::shared_ptr<Advertisement>& a) {
    a->isLoaded = false;
    a->state = Advertisement::State::Failed;
    engine::LogInfo(std::string(a->format == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial") +
                    " failed to load");
  });
  l.failedToLoad = [failed](const std::string&) { failed(); };
  // The Show method has already marked the record Showing, so the opened notice has nothing left
  // to change.
  l.opened = post([](UIManagerSig&, const std::shared_ptr<Advertisement>&) {});
  auto earned = post([](UIManagerSig&, const std::shared_ptr<Advertisement>& a) {
    // A handler may re-bind the event it is called from: call a copy.
    auto handlers = a->earnedReward;
    for (auto& [name, fn] : handlers)
      if (fn) fn();
  });
  l.earnedReward = [earned](const AdReward&) { earned(); };
  l.closed = post([](UIManagerSig& s, const std::shared_ptr<Advertisement>& a) {
    a->state = Advertisement::State::Closed;
    a->isLoaded = false;
    // The close is acted on one drain later: a network may deliver the reward
    // with the close or just after it, and the reward must find its handlers.
    s.queue_.Post([a] {
      // The job owns a share of the record, so the list outlives a handler that replaces
      // rewardedAd, as HandleRewardedAdClosed does. Running a copy also lets a handler change the
      // closed list itself.
      auto handlers = a->closed;
      for (auto& [name, fn] : handlers)
        if (fn) fn();
    });
  });
  ad->id = network_->Create(format, format == AdFormat::Rewarded ? CurrentServicesConfig().ids().rewardedUnitId
                                                                  : CurrentServicesConfig().ids().interstitialUnitId,
                            std::move(l));
  return ad;
}

void UIManagerSig::LoadAd(Advertisement& ad) {
  // Stored before the network is tested, so the snapshot shows the last request even when there
  // was no network to send it to.
  lastRequest_ = CreateAdRequest();
  if (network_) network_->Load(ad.id, *lastRequest_);
}

// Each call starts over: the previous advertisement is destroyed whatever its state. No close
// handler is bound here, so after a close the caller has to request the next one.
void UIManagerSig::RequestInterstitial() {
  ++interstitialsRequested;
  if (interstitial && network_) network_->Destroy(interstitial->id);
  interstitial = MakeAd(AdFormat::Interstitial);
  LoadAd(*interstitial);
}

void UIManagerSig::ShowInterstitial() {
  if (!InterstitialLoaded() || !network_) {
    engine::LogInfo("Interstitial is not ready yet");
    return;
  }
  // Cleared before Show, so a second call made before any callback has been drained is refused.
  interstitial->isLoaded = false;
  interstitial->state = Advertisement::State::Showing;
  network_->Show(interstitial->id);
}

void UIManagerSig::CreateAndLoadRewardedAd() {
  // Only a loaded advertisement makes this a no-op, and it keeps its current route. Calling again
  // during a load restarts it under a new serial.
  if (RewardedLoaded()) return;
  ++rewardedCreated;
  // An advert still on screen finishes its show; anything else is dropped.
  if (rewardedAd && network_ && rewardedAd->state != Advertisement::State::Showing) network_->Destroy(rewardedAd->id);
  rewardedAd = MakeAd(AdFormat::Rewarded);
  rewardedAd->AddEarned(kDefaultRewardHandler, [] {
    if (UIManagerSig* s = Existing()) s->HandleUserEarnedReward();
  });
  rewardedAd->closed.emplace_back("UIManagerSig.HandleRewardedAdClosed", [] {
    if (UIManagerSig* s = Existing()) s->HandleRewardedAdClosed();
  });
  LoadAd(*rewardedAd);
}

void UIManagerSig::ShowRewardedAd() {
  if (!RewardedLoaded() || !network_) {
    engine::LogInfo("Rewarded ad is not ready yet");
    return;
  }
  rewardedAd->isLoaded = false;
  // Must be set by the time a replacement is requested: CreateAndLoadRewardedAd reads this state
  // to decide that an advertisement on screen is not to be destroyed.
  rewardedAd->state = Advertisement::State::Showing;
  network_->Show(rewardedAd->id);
}

void UIManagerSig::HandleUserEarnedReward() {
  engine::LogInfo("奖励");
  GameManagerSig::Instance().ToGameWin();
}

// For the advertisement just closed isLoaded is false, so the create call gets past its early
// return and binds the default handler to a fresh record. Taking the default off the old record
// first keeps a still later reward from winning the mission.
void UIManagerSig::HandleRewardedAdClosed() {
  if (rewardedAd) rewardedAd->RemoveEarned(kDefaultRewardHandler);
  CreateAndLoadRewardedAd();
}

// Removing the offer's own name before adding it keeps repeated clicks from stacking up: a list
// holding only the default becomes just the offer's handler, and a second click on that offer
// leaves one entry, not two. Without a rewarded advertisement nothing is bound.
void UIManagerSig::RouteReward(const std::string& name, std::function<void()> fn) {
  if (!rewardedAd) return;
  rewardedAd->RemoveEarned(kDefaultRewardHandler);
  rewardedAd->RemoveEarned(name);
  rewardedAd->AddEarned(name, std::move(fn));
}

void UIManagerSig::OnUnLockSlotAd() {
  if (!RewardedLoaded()) return;
  // The route is bound before the menu is told, so the handler is in place for whatever the menu
  // starts. The loaded test above keeps a click from rerouting an advertisement that could not be
  // shown.
  RouteReward(kGetSlotHandler, [] {
    if (UIManagerSig* s = Existing()) s->HandleUserGetSlot();
  });
  if (UIManager* ui = menus()) ui->OnClickRewardedAd();
}

void UIManagerSig::OnRewardGiftAd() {
  if (!RewardedLoaded()) return;
  ButtonSound();
  RouteReward(kGiftHandler, [] {
    if (UIManagerSig* s = Existing()) s->HandleUserGiftReward();
  });
  if (UIManager* ui = menus()) ui->OnClickRewardedAd();
}

void UIManagerSig::HandleUserGetSlot() {
  GameInformation* info = GameInformation::_Instance;
  if (!info) {
    engine::LogWarning("HandleUserGetSlot: no workshop save record");
    return;
  }
  GameData& data = info->getDataObj();
  const std::int32_t n = data.unlockNum;
  // Every slot already open: a count past the grid would not survive the save's check.
  if (n >= kLockableSlots || n < 0) {
    engine::LogWarning("HandleUserGetSlot: no locked slot left");
    return;
  }
  // The old count is the index of the slot to open, the new one is the number of open slots: 3
  // becomes 4 and slot 3 is unlocked. The last success turns 7 into 8; after that the test above
  // refuses.
  data.unlockNum = n + 1;
  if (workshop_.UnlockSlot)
    workshop_.UnlockSlot(n);
  else
    engine::LogWarning("HandleUserGetSlot: no workshop grid to unlock a slot on");
}

void UIManagerSig::HandleUserGiftReward() {
  if (workshop_.WatchAdsGetGun)
    workshop_.WatchAdsGetGun();
  else
    engine::LogWarning("HandleUserGiftReward: no workshop grid to give the gun to");
}

void UIManagerSig::PlayPar(PARTICALSET type, float delaytime) {
  // The handle may still be empty if no director was on the main camera when the service was
  // built, so the search is repeated on demand.
  if (!gamemana) gamemana = Director::OfMainCamera();
  if (Director* d = gamemana.get()) d->PlayPar(type, delaytime);
}

bool UIManagerSig::AdShowing() const { return network_ && network_->Showing(); }

void UIManagerSig::SetAppPaused(bool paused) {
  // A repeated pause must stop here: it would read the time scale already set to 0, save that, and
  // leave the game frozen after the close.
  if (paused == paused_) return;
  paused_ = paused;
  engine::Engine* eng = engine::Engine::Current();
  SoundManager* sm = SoundManager::Instance();
  if (paused) {
    if (eng) {
      savedTimeScale_ = eng->time().timeScale;
      eng->time().timeScale = 0;
    }
    if (sm) sm->MuteAll();
  } else {
    if (eng) eng->time().timeScale = savedTimeScale_;
    GameManagerSig* gm = GameManagerSig::Existing();
    if (sm && !(gm && gm->IsMute())) sm->DisMuteAll();
  }
}

// Reasserts the pause when other code has changed the time scale. If the game's visibility
// callback sets it to 1 during an advertisement, 1 is saved and 0 put back; a scale of 0 is not
// saved, so the value to restore survives the calls made each frame.
void UIManagerSig::KeepStill() {
  engine::Engine* eng = engine::Engine::Current();
  // Whatever set the time scale meanwhile is what the close will restore.
  if (paused_ && eng && eng->time().timeScale != 0) {
    savedTimeScale_ = eng->time().timeScale;
    eng->time().timeScale = 0;
  }
}

void UIManagerSig::Pump() {
  engine::Engine* eng = engine::Engine::Current();
  // Unscaled time is needed because the pause sets the time scale to 0, which would stop a
  // countdown based on scaled time. Polling before the drain lets callbacks posted by this poll
  // run in the same Pump.
  if (network_) network_->Poll(eng ? eng->time().unscaledTime : 0.0);
  KeepStill();
  queue_.Drain();
}

void UIManagerSig::CloseShownAdForTests() {
  // Does nothing with a factory's network, since house_ is set only for the house network.
  if (house_) house_->CloseShown();
}

nlohmann::json UIManagerSig::Snapshot() const {
  using nlohmann::json;
  auto ad = [](const std::shared_ptr<Advertisement>& a) -> json {
    if (!a) return nullptr;
    json j{{"kind", a->format == AdFormat::Rewarded ? "rewarded" : "interstitial"},
           {"serial", a->serial},
           {"state", AdStateName(a->state)}};
    if (a->format == AdFormat::Rewarded) j["handlers"] = a->EarnedNames();
    return j;
  };
  json j{{"testMode", isTestAd},
         {"network", house_ ? "house" : nullptr},
         {"rewarded", ad(rewardedAd)},
         {"interstitial", ad(interstitial)},
         {"rewardedCreated", rewardedCreated},
         {"interstitialsRequested", interstitialsRequested},
         {"lastRequest", lastRequest_ ? RequestJson(*lastRequest_) : json(nullptr)}};
  // Screen details come from the house network alone. With a factory's network this stays null
  // even while AdShowing() is true.
  json showing = nullptr;
  if (house_ && house_->Showing()) {
    const HouseAdNetwork::Screen& s = house_->screen();
    showing = json{{"kind", s.format == AdFormat::Rewarded ? "rewarded" : "interstitial"},
                   {"design", s.design},
                   {"secondsLeft", s.secondsLeft},
                   {"earned", s.earned},
                   {"closable", s.closable}};
  }
  j["showing"] = showing;
  return j;
}

}  // namespace game
