/*
 * Takes adverts through loading, showing and closing on the caller's thread and reports the
 * results to their listeners through a job queue. Load draws the outcome and a due time, Poll
 * settles loads that are due and advances the screen, and Show and CloseShown bracket the time on
 * screen. Jobs run in posting order, one at a time, on the worker or inside WaitIdle where there
 * are no threads. The worker shares ads_ and the job queue with its flags; the clock, the
 * generator and the screen fields have no lock and belong to the thread that calls Poll.
 */
#include "game/ads/house_ad_network.h"

#include <cmath>

#include "engine/base/portability.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"

namespace game {
namespace {
constexpr const char* kPrefab = "ui/HouseAd";
}

HouseAdNetwork::HouseAdNetwork(Tuning tuning, std::uint64_t seed) : tuning_(tuning), rng_(seed) {
  // Without thread support worker_ stays unjoinable, which is what WaitIdle and the destructor
  // test to run the jobs themselves.
  if constexpr (engine::port::kThreads) worker_ = std::thread([this] { WorkerMain(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  {
    std::lock_guard lock(jobMu_);
    stop_ = true;
  }
  jobCv_.notify_all();
  // The worker leaves only once jobs_ is empty, so both branches deliver what is still queued
  // before the members go.
  if (worker_.joinable())
    worker_.join();
  else
    WaitIdle();
  if (shown_ != 0 && pause_ && pauseWhileShown_) pause_(false);
  if (engine::Object* root = root_.get())
    if (engine::Engine* eng = engine::Engine::Current()) eng->world().Destroy(root);
}

void HouseAdNetwork::WorkerMain() {
  std::unique_lock lock(jobMu_);
  for (;;) {
    jobCv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) {
      if (stop_) return;
      continue;
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Jobs run unlocked because they take mu_, while Poll holds mu_ when it posts and takes
    // jobMu_; keeping the lock here could deadlock the two.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idleCv_.notify_all();
  }
}

void HouseAdNetwork::PostJob(std::function<void()> job) {
  {
    std::lock_guard lock(jobMu_);
    jobs_.push_back(std::move(job));
  }
  jobCv_.notify_one();
}

void HouseAdNetwork::WaitIdle() {
  while (!worker_.joinable()) {  // no threads (the page): the jobs run here
    std::function<void()> job;
    {
      std::lock_guard lock(jobMu_);
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
  std::unique_lock lock(jobMu_);
  // An empty queue is not enough, since the job in hand has already been popped; busy_ covers it.
  // A callback must therefore not call Poll or Destroy on the worker, as it would wait for itself.
  idleCv_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void HouseAdNetwork::Deliver(AdId ad, std::function<void(const AdListener&)> fn) {
  PostJob([this, ad, fn = std::move(fn)] {
    AdListener listener;
    {
      std::lock_guard lock(mu_);
      auto it = ads_.find(ad);
      if (it == ads_.end()) return;
      // The listener is copied so the callback runs without mu_ and can call IsLoaded.
      listener = it->second.listener;
    }
    fn(listener);
  });
}

void HouseAdNetwork::Initialize(const std::string& appId) {
  initialized_ = true;
  engine::LogInfo("house ads: initialised for " + appId);
}

AdId HouseAdNetwork::Create(AdFormat format, const std::string& unitId, AdListener listener) {
  std::lock_guard lock(mu_);
  const AdId id = nextId_++;
  ads_[id] = Ad{format, unitId, std::move(listener)};
  return id;
}

void HouseAdNetwork::Load(AdId id, const AdRequest& /*request*/) {
  std::lock_guard lock(mu_);
  auto it = ads_.find(id);
  // Only an idle advert loads, so one that failed or was shown needs a new Create.
  if (it == ads_.end() || it->second.st != St::Idle) return;
  const AdKindTuning& k = it->second.format == AdFormat::Rewarded ? tuning_.rewarded : tuning_.interstitial;
  it->second.st = St::Loading;
  // With now_ at 10.0 and a latency of 0.5 the load is due at 10.5. The outcome is drawn here, not
  // in Poll, from [0, 1): a fill of 0 refuses the load, 1 grants it.
  it->second.due = now_ + k.latency;
  it->second.fills = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < k.fill;
}

bool HouseAdNetwork::IsLoaded(AdId id) const {
  std::lock_guard lock(mu_);
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.st == St::Loaded;
}

void HouseAdNetwork::Destroy(AdId id) {
  // Nothing of it may arrive afterwards: let the worker finish what it holds.
  WaitIdle();
  // Locked only after the wait, because queued jobs need mu_ to find their listener.
  std::lock_guard lock(mu_);
  // An advert on screen stays until the player closes it (a scene load asks for a
  // fresh interstitial while the old one is still up); it just reports nothing more.
  if (id == shown_) {
    ads_[id].listener = AdListener{};
    ads_[id].destroyed = true;
  } else {
    ads_.erase(id);
  }
}

void HouseAdNetwork::Poll(double unscaledNow) {
  now_ = unscaledNow;
  {
    std::lock_guard lock(mu_);
    for (auto& [id, ad] : ads_) {
      if (ad.st != St::Loading || ad.due > now_ + 1e-9) continue;
      ad.st = ad.fills ? St::Loaded : St::Failed;
      const bool filled = ad.fills;
      Deliver(id, [filled](const AdListener& l) {
        if (filled) {
          if (l.loaded) l.loaded();
        } else if (l.failedToLoad) {
          l.failedToLoad("No fill");
        }
      });
    }
  }
  // mu_ is released by now: UpdateScreen may reach CloseShown, which locks it again.
  if (shown_ != 0) UpdateScreen(now_);
  WaitIdle();
}

bool HouseAdNetwork::BuildScreen() {
  if (root_) return true;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return false;
  auto built = engine::BuildPrefab(kPrefab, eng->assetsDir());
  if (!built) {
    engine::LogError("house ads: " + built.error().message);
    return false;
  }
  std::unique_ptr<engine::Object> templ = std::move(built).value();
  templ->SetActive(false);
  engine::Object* root = eng->world().Instantiate(templ.get());
  eng->world().DontDestroyOnLoad(root);
  root_ = root;
  close_ = root->FindChild("Close");
  skip_ = root->FindChild("Skip");
  // Filled afresh, as a lost root makes Show build a second screen; the order of the children
  // gives Screen::design its index.
  designs_.clear();
  if (engine::Object* card = root->FindChild("Card")) {
    for (size_t i = 0; i < card->childCount(); ++i)
      if (card->GetChild(i)->name().starts_with("Design")) designs_.emplace_back(card->GetChild(i));
    if (engine::Object* c = card->FindChild("Countdown")) countdown_ = c->GetComponent<engine::ui::Text>();
  }
  if (auto* controls = root->GetComponent<HouseAdControls>())
    controls->onClose = [this] { CloseShown(); };
  else
    engine::LogError("house ads: the advert has no HouseAdControls; it cannot be closed by touch");
  return true;
}

void HouseAdNetwork::ShowDesign(int design) {
  for (size_t i = 0; i < designs_.size(); ++i)
    if (engine::Object* d = designs_[i].get()) d->SetActive(static_cast<int>(i) == design);
}

void HouseAdNetwork::Show(AdId id) {
  if (shown_ != 0) return;
  AdFormat format;
  {
    std::lock_guard lock(mu_);
    auto it = ads_.find(id);
    if (it == ads_.end() || it->second.st != St::Loaded) return;
    it->second.st = St::Showing;
    format = it->second.format;
  }
  shown_ = id;
  shownAt_ = now_;
  // No real second is -1, so the first UpdateScreen writes the label.
  shownSecond_ = -1;
  screenState_ = Screen{id, format, -1, format == AdFormat::Rewarded ? tuning_.countdown : tuning_.closeAfter, false,
                        false};
  if (BuildScreen() && !designs_.empty()) {
    screenState_.design = std::uniform_int_distribution<int>(0, static_cast<int>(designs_.size()) - 1)(rng_);
    ShowDesign(screenState_.design);
  }
  if (engine::Object* c = close_.get()) c->SetActive(false);
  if (engine::Object* s = skip_.get()) s->SetActive(format == AdFormat::Rewarded);
  if (countdown_) countdown_->gameObject()->SetActive(format == AdFormat::Rewarded);
  if (engine::Object* root = root_.get()) root->SetActive(true);
  if (pause_ && pauseWhileShown_) pause_(true);
  engine::LogInfo(format == AdFormat::Rewarded ? "house ads: rewarded advert shown" : "house ads: interstitial shown");
  Deliver(id, [](const AdListener& l) {
    if (l.opened) l.opened();
  });
  // Sets the first label at once. If no screen could be built, it finds no root_ and closes the
  // advert, so the listener gets opened and then closed and the pause is lifted.
  UpdateScreen(now_);
}

void HouseAdNetwork::UpdateScreen(double now) {
  if (!root_) {
    // The screen went away under us (the scene was torn down): the advert is over.
    CloseShown();
    return;
  }
  Screen& s = screenState_;
  const double elapsed = now - shownAt_;
  const double length = s.format == AdFormat::Rewarded ? tuning_.countdown : tuning_.closeAfter;
  s.secondsLeft = std::max(0.0, length - elapsed);
  if (s.format == AdFormat::Rewarded && countdown_) {
    // Only a change of the shown second rewrites the label.
    const int second = static_cast<int>(std::ceil(s.secondsLeft - 1e-9));
    if (second != shownSecond_) {
      shownSecond_ = second;
      countdown_->text = second > 0 ? "Reward in " + std::to_string(second) : "Reward earned!";
    }
  }
  // closable latches, so what follows runs once per advert and the reward is posted a single time.
  if (s.closable || elapsed + 1e-9 < length) return;
  s.closable = true;
  if (s.format == AdFormat::Rewarded) {
    s.earned = true;
    if (engine::Object* k = skip_.get()) k->SetActive(false);
    Deliver(shown_, [](const AdListener& l) {
      if (l.earnedReward) l.earnedReward(AdReward{"Reward", 1});
    });
  }
  if (engine::Object* c = close_.get()) c->SetActive(true);
}

void HouseAdNetwork::CloseShown() {
  const AdId id = shown_;
  if (id == 0) return;
  // Cleared first, so a repeated press returns above and neither resumes the app nor reports
  // closed twice.
  shown_ = 0;
  bool destroyed = false;
  {
    std::lock_guard lock(mu_);
    if (auto it = ads_.find(id); it != ads_.end()) {
      it->second.st = St::Done;
      destroyed = it->second.destroyed;
    }
  }
  if (engine::Object* root = root_.get()) root->SetActive(false);
  if (pause_ && pauseWhileShown_) pause_(false);
  engine::LogInfo(screenState_.earned || screenState_.format == AdFormat::Interstitial
                      ? "house ads: advert closed"
                      : "house ads: advert closed before its end, no reward");
  screenState_ = Screen{};
  if (destroyed) {
    std::lock_guard lock(mu_);
    ads_.erase(id);
    return;
  }
  Deliver(id, [](const AdListener& l) {
    if (l.closed) l.closed();
  });
}

}  // namespace game
