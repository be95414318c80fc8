// The offline house-ad network: fill and latency, the close and skip controls'
// timing, the reward at the end of the countdown, the pause around a show, the
// designs chosen by the seed, and callbacks from its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "engine/root/engine.h"
#include "engine/ui/ui_automation.h"
#include "game/ads/house_ad_network.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "support/game_harness.h"

namespace game {
namespace {

// Drives the real house network on a clock the test moves by hand. Make builds the network, Load
// and Show take an advertisement through its life, and Frame advances the time, runs an engine
// frame and then polls the network. Listener calls arrive on the network's own thread, so Events
// collects them under a mutex; Take returns what came since the last Take and empties the list.
// The last test drops the hand clock and runs the real service in the start scene.
struct Events {
  std::mutex mu;
  std::vector<std::string> seen;
  // Starts true and is cleared by a single callback on the main thread, so it also stays true when
  // no callback came at all.
  std::atomic<bool> offMain = true;
  std::thread::id main = std::this_thread::get_id();

  void Add(const char* what) {
    if (std::this_thread::get_id() == main) offMain = false;
    std::lock_guard lock(mu);
    seen.push_back(what);
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mu);
    return std::exchange(seen, {});
  }
};

AdListener ListenTo(Events& e) {
  AdListener l;
  l.loaded = [&e] { e.Add("loaded"); };
  l.failedToLoad = [&e](const std::string&) { e.Add("failed"); };
  l.opened = [&e] { e.Add("opened"); };
  l.earnedReward = [&e](const AdReward&) { e.Add("earned"); };
  l.closed = [&e] { e.Add("closed"); };
  return l;
}

class HouseAdTest : public ::testing::Test {
 public:
  using Names = std::vector<std::string>;
  // Both kinds get the same fill and latency. The interstitial's close control is due after 2
  // seconds and the rewarded countdown lasts 5. Neither the clock nor the recorded events and
  // pauses are reset here.
  void Make(double fill = 1.0, double latency = 0.5, std::uint64_t seed = 5) {
    HouseAdNetwork::Tuning t{{fill, latency}, {fill, latency}, 2.0, 5.0};
    net = std::make_unique<HouseAdNetwork>(t, seed);
    net->SetAppPauseWhileShown(true);
    net->SetPauseHandler([this](bool p) { pauses.push_back(p); });
  }
  // One frame: the clock moves, the network polls.
  void Frame(double dt = 1.0 / 60) {
    now += dt;
    h.engine().Frame(static_cast<float>(dt));
    net->Poll(now);
  }
  void Run(double seconds) {
    // The small allowance keeps rounding in the summed steps from adding a frame: Run(0.5) is 30
    // frames, even if 30 sixtieths add up to a hair under 0.5.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Frame();
  }
  AdId LoadedAd(AdFormat f) {
    AdId id = net->Create(f, "ca-app-pub-0000000000000000/0000000000", ListenTo(events));
    net->Load(id, AdRequest{});
    // Just past the default latency of 0.5: 33 frames come to 0.55. Taking "loaded" off the list
    // lets callers start their comparison at "opened".
    Run(0.55);
    EXPECT_EQ(events.Take(), Names{"loaded"});
    return id;
  }
  bool Visible(const char* path) { return h.world().Find(path) != nullptr; }

  sftest::GameHarness h;
  std::unique_ptr<HouseAdNetwork> net;
  Events events;
  std::vector<bool> pauses;
  double now = 0;
};

TEST_F(HouseAdTest, LoadsFillAfterTheirLatencyOrFailWithoutFill) {
  struct Case {
    double fill, latency;
    double before, after;  // not loaded at `before`, settled at `after`
    const char* outcome;
  };
  const Case cases[] = {{1.0, 0.5, 0.45, 0.55, "loaded"}, {0.0, 0.5, 0.45, 0.55, "failed"},
                        {1.0, 2.0, 1.9, 2.1, "loaded"},   {1.0, 0.0, 0.0, 0.02, "loaded"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fill << " latency " << c.latency);
    Make(c.fill, c.latency);
    // Load is given no time, so the network is polled at zero first and the latency counts from
    // there.
    now = 0;
    net->Poll(now);
    AdId id = net->Create(AdFormat::Rewarded, "unit", ListenTo(events));
    net->Load(id, AdRequest{});
    if (c.before > 0) {
      Run(c.before);
      EXPECT_FALSE(net->IsLoaded(id));
      EXPECT_TRUE(events.Take().empty());
    }
    Run(c.after - c.before);
    EXPECT_EQ(net->IsLoaded(id), std::string(c.outcome) == "loaded");
    EXPECT_EQ(events.Take(), Names{c.outcome});
  }
  EXPECT_TRUE(events.offMain) << "callbacks come from the network's own thread";
}

TEST_F(HouseAdTest, InterstitialCanBeClosedAfterTwoSeconds) {
  Make();
  AdId id = LoadedAd(AdFormat::Interstitial);
  net->Show(id);
  EXPECT_TRUE(net->Showing());
  EXPECT_FALSE(net->IsLoaded(id));
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_TRUE(Visible("HouseAd/Backdrop"));
  EXPECT_FALSE(Visible("HouseAd/Skip"));
  Run(1.9);
  EXPECT_FALSE(Visible("HouseAd/Close"));
  // The two runs straddle the limit: 1.9 seconds is too early for 2.0, and 2.1 is past it.
  Run(0.2);
  EXPECT_TRUE(Visible("HouseAd/Close"));
  net->CloseShown();
  Frame();
  EXPECT_FALSE(net->Showing());
  EXPECT_FALSE(Visible("HouseAd"));
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(events.Take(), (Names{"opened", "closed"}));
  net->Show(id);
  EXPECT_FALSE(net->Showing()) << "an advert is shown once";
}

TEST_F(HouseAdTest, RewardedPaysAtTheEndOfItsCountdownAndNotWhenSkipped) {
  struct Case {
    const char* name;
    double closeAt;  // seconds after the show
    Names events;
  };
  const Case cases[] = {{"watched", 5.5, {"opened", "earned", "closed"}},
                        {"skipped", 3.0, {"opened", "closed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    AdId id = LoadedAd(AdFormat::Rewarded);
    net->Show(id);
    Frame();
    EXPECT_TRUE(Visible("HouseAd/Skip"));
    EXPECT_FALSE(Visible("HouseAd/Close"));
    auto countdown = engine::ui::ListLabels(h.world())["HouseAd/Card/Countdown"];
    // A sixtieth of a second has gone and about 4.98 remain, yet the label reads 5: it does not
    // cut the fraction off.
    EXPECT_EQ(countdown, "Reward in 5");
    // One frame has passed already, so the total since the show is closeAt. At 3.0 seconds 2 of
    // the 5 remain, which is the label expected below.
    Run(c.closeAt - 1.0 / 60);
    if (c.closeAt > 5) {
      EXPECT_TRUE(net->screen().earned);
      EXPECT_TRUE(Visible("HouseAd/Close"));
      EXPECT_FALSE(Visible("HouseAd/Skip"));
    } else {
      EXPECT_FALSE(net->screen().earned);
      EXPECT_EQ(engine::ui::ListLabels(h.world())["HouseAd/Card/Countdown"], "Reward in 2");
    }
    net->CloseShown();
    Frame();
    EXPECT_EQ(events.Take(), c.events);
    // The old network goes before the next case builds its own, since Make alone would construct
    // the new one first.
    net.reset();
  }
}

TEST_F(HouseAdTest, TheSeedChoosesTheDesigns) {
  auto designs = [&](std::uint64_t seed) {
    Make(1.0, 0.0, seed);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
      AdId id = net->Create(AdFormat::Interstitial, "unit", {});
      net->Load(id, AdRequest{});
      Frame();
      net->Show(id);
      shown.push_back(net->screen().design);
      // Closes at once, without waiting for the close control, so that the next advertisement can
      // be shown.
      net->CloseShown();
    }
    net.reset();
    return shown;
  };
  const std::vector<int> a = designs(11);
  EXPECT_EQ(designs(11), a);
  std::set<int> distinct(a.begin(), a.end());
  // One seed could draw the same design six times, so further seeds up to 19 are tried until two
  // designs have turned up.
  for (std::uint64_t seed = 12; distinct.size() < 2 && seed < 20; ++seed)
    for (int d : designs(seed)) distinct.insert(d);
  EXPECT_GE(distinct.size(), 2u) << "more than one design is ever chosen";
  for (int d : distinct) EXPECT_TRUE(d >= 0 && d < 4);
}

TEST_F(HouseAdTest, AnAdvertDestroyedOnScreenStaysUntilClosedAndReportsNothing) {
  Make();
  AdId id = LoadedAd(AdFormat::Interstitial);
  net->Show(id);
  Frame();
  // Drained here so the empty list at the end covers all that follows the destruction, the close
  // included.
  EXPECT_EQ(events.Take(), Names{"opened"});
  net->Destroy(id);  // a scene load replaces the interstitial meanwhile
  Run(2.1);
  EXPECT_TRUE(net->Showing());
  EXPECT_TRUE(Visible("HouseAd/Close"));
  net->CloseShown();
  Frame();
  EXPECT_FALSE(net->Showing());
  // The pause is still lifted although the listener hears nothing; otherwise the game would stay
  // frozen.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(events.Take().empty());
}

TEST_F(HouseAdTest, ADestroyedAdvertSendsNothingMore) {
  Make();
  AdId id = net->Create(AdFormat::Rewarded, "unit", ListenTo(events));
  net->Load(id, AdRequest{});
  net->Destroy(id);
  // Twice the latency, so a load that was still alive would have reported by now.
  Run(1.0);
  EXPECT_TRUE(events.Take().empty());
  EXPECT_FALSE(net->IsLoaded(id));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The real service and network in the start scene: the game stands still and is
// silent while an advert is up, whatever sets the time scale meanwhile.
TEST(HouseAdPause, TheGameStandsStillAndIsSilentWhileAnAdvertIsUp) {
  sftest::GameHarness h;
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  UIManagerSig& ads = UIManagerSig::Instance();
  ASSERT_TRUE(h.StepUntil([&] { return ads.RewardedLoaded(); }));
  SoundManager* sm = SoundManager::Instance();
  ASSERT_NE(sm, nullptr);
  auto muted = [&] { return sm->EnvAudioSource->mute && sm->UIAudioSource->mute; };
  ASSERT_FALSE(muted());

  ads.RouteReward("Test.Reward", [] {});
  ads.ShowRewardedAd();
  EXPECT_TRUE(ads.AdShowing());
  EXPECT_EQ(h.engine().time().timeScale, 0.0f);
  EXPECT_TRUE(muted());
  const double gameTime = h.engine().time().time;
  // The app goes to the background and comes back meanwhile: the social service's
  // visibility callback sets the time scale to 1 on the way back.
  h.engine().SetPaused(true);
  h.engine().SetPaused(false);
  EXPECT_TRUE(h.Logged("social service: game shown"));
  h.Step(30);
  EXPECT_EQ(h.engine().time().timeScale, 0.0f);
  // Exact equality is meant: at time scale 0 the 30 frames must add nothing to the game time.
  EXPECT_EQ(h.engine().time().time, gameTime);
  ads.CloseShownAdForTests();
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(muted());

  // The player's own mute outlasts the advert.
  ASSERT_TRUE(h.StepUntil([&] { return ads.RewardedLoaded(); }));
  // Set before the show, so the close must leave the sound as the player had it and not simply
  // switch it on.
  GameManagerSig::Instance().SetIsMute(true);
  ads.ShowRewardedAd();
  ads.CloseShownAdForTests();
  EXPECT_TRUE(muted());
}

}  // namespace
}  // namespace game
