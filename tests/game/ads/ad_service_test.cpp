// The advertising service: callbacks handed to the main thread, reward routing for
// every offer, the replacement of a closed advertisement, identifiers and targeting.
#include <atomic>
#include <thread>

#include "ads_fixture.h"
#include "engine/root/engine.h"
#include "game/ads/analytics_service.h"
#include "game/workshop/game_information.h"

namespace game {
namespace {

// Plays the network's side through the fixture's fake and checks what the service does with each
// callback. Callbacks are queued, and a later h.Step() takes them on the main thread, so a test
// fires an event, steps and then looks. A reward is paid in the first step after it; a closed
// advertisement is replaced in the second, hence the Step(2) calls. Offers attach named handlers
// to the held rewarded advertisement, and these names show which are bound and in what order.
constexpr const char* kDefault = "UIManagerSig.HandleUserEarnedReward";
constexpr const char* kSkip = "UIManager.HandleUserRewardSkip";
constexpr const char* kCash = "UIManager.HandleUserEarnedReward";
using Names = std::vector<std::string>;

TEST_F(AdServiceTest, CallbacksFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
  const AdId id = rewardedId();
  // Joining at once means the callback has been delivered before the next line looks, so a false
  // answer there comes from the queue and not from a slow thread.
  std::thread([&] { net->Fill(id); }).join();
  EXPECT_FALSE(ads().RewardedLoaded()) << "nothing changes before the main thread takes it";
  h.Step();
  ASSERT_TRUE(ads().RewardedLoaded());

  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> runs = 0;
  std::thread::id ranOn;
  // Binding a handler takes the default one off this advertisement, which is why the money must
  // stay the same further down.
  ads().RouteReward("Test.Handler", [&] {
    ranOn = std::this_thread::get_id();
    ++runs;
  });
  const int created = ads().rewardedCreated;
  const int money = gm().MyMoney();
  // The reward and the close arrive together, from two other threads at once.
  std::thread a([&] { net->Earn(id); });
  // Which of the two is queued first is left open; the checks below must hold for both orders.
  std::thread b([&] { net->Close(id); });
  a.join();
  b.join();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ads().rewardedCreated, created) << "the replacement waits for the main thread too";
  EXPECT_EQ(ads().mainQueue().pending(), 2u);
  h.Step();
  EXPECT_EQ(runs, 1) << "the reward is paid whichever of the two came first";
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(gm().MyMoney(), money) << "the default handler was taken off";
  EXPECT_EQ(ads().rewardedCreated, created) << "the close is acted on a frame later";
  // The second frame creates the replacement, which starts again with the default handler; the
  // test's own went with the old advertisement.
  h.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ads().rewardedCreated, created + 1);
  EXPECT_EQ(handlers(), Names{kDefault});
}

TEST_F(AdServiceTest, TheSkipOfferWinsOnceAndTheDefaultHandlerDoesNotRun) {
  GoToMission(2);
  FillRewarded();
  const int reward = gm().LevelDict.at("Level2").Reward;
  const int money = gm().MyMoney();
  ui().OnSkipLevelAD();
  EXPECT_EQ(handlers(), Names{kSkip});
  EXPECT_EQ(net->shows, 1);
  const AdId id = rewardedId();
  // The close is queued ahead of the reward. The first frame takes both, and because the
  // replacement waits for the second, the old advertisement's skip handler is still there to pay.
  net->Close(id);
  net->Earn(id);  // a network may report the reward after the close
  h.Step(2);
  EXPECT_EQ(gm().MySofarLevel, 3);
  EXPECT_EQ(gm().MyMoney(), money + reward);
  EXPECT_EQ(h.engine().settings().GetInt("MyMaxLevel"), 3);
  EXPECT_FALSE(h.Logged("奖励")) << "the default handler logs this";
  EXPECT_EQ(gm().CurrentState(), GAMEPROCESSSTATE::GAMEWIN);
  EXPECT_EQ(handlers(), Names{kDefault}) << "the replacement carries only the default";
}

TEST_F(AdServiceTest, TwoOffersBeforeTheAdvertBothPayFromOneReward) {
  GoToMission(4);
  FillRewarded();
  const int reward = gm().LevelDict.at("Level4").Reward;
  const int money = gm().MyMoney();
  ui().OnGetMoreMoneyAD();
  ui().OnSkipLevelAD();
  EXPECT_EQ(handlers(), (Names{kCash, kSkip}));
  // Binding again removes the earlier entry and appends a new one: cash, skip becomes skip, cash.
  // Without that the cash handler would run twice for one reward.
  ui().OnGetMoreMoneyAD();
  EXPECT_EQ(handlers(), (Names{kSkip, kCash})) << "an offer pressed again is bound once, last";
  net->Earn(rewardedId());
  h.Step();
  // The skip wins mission 4 (its reward), then the extra cash pays twice that reward.
  EXPECT_EQ(gm().MySofarLevel, 5);
  EXPECT_EQ(gm().MyMoney(), money + 3 * reward);
  EXPECT_EQ(ui().rewardText(), "+1.5K");
}

TEST_F(AdServiceTest, ClosedBeforeTheRewardPaysNothingAndIsReplaced) {
  GoToMission(2);
  FillRewarded();
  const int money = gm().MyMoney();
  ui().OnSkipLevelAD();
  // The serial tells advertisements apart, so a changed value after the close shows that a new one
  // took its place.
  const int serial = ads().RewardedAd()->serial;
  net->Close(rewardedId());
  h.Step(2);
  EXPECT_EQ(gm().MyMoney(), money);
  EXPECT_EQ(gm().MySofarLevel, 2);
  EXPECT_NE(ads().RewardedAd()->serial, serial);
  EXPECT_EQ(handlers(), Names{kDefault});
  EXPECT_EQ(net->ads[rewardedId()].loads, 1) << "the fresh one is loading";
}

TEST_F(AdServiceTest, OffersWhileNothingIsLoaded) {
  AnalyticsService& analytics = AnalyticsService::Instance();
  const std::string rewardedToken = CurrentServicesConfig().rewardedToken;
  const int serial = ads().RewardedAd()->serial;

  // The workshop's slot offer checks first: nothing is bound, nothing recorded.
  ads().OnUnLockSlotAd();
  ads().OnRewardGiftAd();
  EXPECT_EQ(handlers(), Names{kDefault});
  // Counts are keyed by token, so a missing key means that neither offer above recorded an event.
  EXPECT_FALSE(analytics.counts().contains(rewardedToken));

  // The skip offer records its event and binds its handler, showing nothing; the
  // handler stays with that advertisement.
  ui().OnSkipLevelAD();
  EXPECT_EQ(analytics.counts().at(rewardedToken), 1);
  EXPECT_EQ(handlers(), Names{kSkip});
  EXPECT_EQ(net->shows, 0);
  h.Step(10);
  EXPECT_EQ(ads().RewardedAd()->serial, serial);
  EXPECT_EQ(handlers(), Names{kSkip});
}

TEST_F(AdServiceTest, TheWorkshopOffersRouteToTheirHooks) {
  GameInformation* info = GameInformation::_Instance;
  ASSERT_NE(info, nullptr);
  // The hook gets the slot number held before the increase: starting from 2, it is called with 2
  // while the record ends at 3.
  info->getDataObj().unlockNum = 2;
  std::vector<int> unlocked;
  int gifts = 0;
  ads().SetWorkshopHooks({[&](int n) { unlocked.push_back(n); }, [&] { ++gifts; }});
  FillRewarded();
  ads().OnUnLockSlotAd();
  EXPECT_EQ(handlers(), Names{"UIManagerSig.HandleUserGetSlot"});
  net->Earn(rewardedId());
  net->Close(rewardedId());
  // Two frames, so that the replacement exists before FillRewarded below looks up its id.
  h.Step(2);
  EXPECT_EQ(unlocked, std::vector<int>{2});
  EXPECT_EQ(info->getDataObj().unlockNum, 3);

  FillRewarded();
  ads().OnRewardGiftAd();
  EXPECT_EQ(handlers(), Names{"UIManagerSig.HandleUserGiftReward"});
  net->Earn(rewardedId());
  h.Step();
  EXPECT_EQ(gifts, 1);

  // Every slot open: the record stays as it is.
  info->getDataObj().unlockNum = 8;
  // Called directly, with no advertisement involved. At 8 the handler neither raises the number
  // nor calls the hook, so the list keeps its single entry.
  ads().HandleUserGetSlot();
  EXPECT_EQ(info->getDataObj().unlockNum, 8);
  EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(AdServiceTest, RequestsCarryTheTargetingAndTheProductionIdentifiers) {
  // A reference into the fake, which overwrites it on each load. The checks read the request made
  // during the fixture's set-up, before the interstitial is requested below.
  const AdRequest& r = net->lastRequest;
  EXPECT_EQ(r.testDevices, (Names{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  EXPECT_EQ(r.keywords, Names{"game"});
  EXPECT_EQ(r.gender, AdRequest::Gender::Male);
  EXPECT_EQ(r.birthday, (AdRequest::Date{1985, 1, 1}));
  EXPECT_EQ(r.tagForChildDirectedTreatment, false);
  EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
  EXPECT_TRUE(net->pauseWhileShown);
  const ServicesConfig& cfg = CurrentServicesConfig();
  EXPECT_EQ(net->appId, cfg.production.appId);
  EXPECT_EQ(net->ads[rewardedId()].unit, cfg.production.rewardedUnitId);
  ads().RequestInterstitial();
  EXPECT_EQ(net->ads[ads().Interstitial()->id].unit, cfg.production.interstitialUnitId);
}

// Uses no fixture because the test flag has to be in the configuration before the service builds
// its network; the fixture's set-up would already have loaded the start scene without it.
TEST(AdServiceTestMode, AllThreeIdentifiersComeFromTheTestSet) {
  sftest::GameHarness h;
  auto loaded = LoadServicesConfig(h.engine().assetsDir());
  ASSERT_TRUE(loaded) << loaded.error().message;
  ServicesConfig cfg = CurrentServicesConfig();
  cfg.isTestAd = true;
  SetServicesConfigForTests(cfg);
  FakeNetwork* net = nullptr;
  UIManagerSig::SetNetworkFactory([&](const ServicesConfig&) {
    auto n = std::make_unique<FakeNetwork>();
    net = n.get();
    return n;
  });
  UIManagerSig& ads = UIManagerSig::Instance();
  ads.CreateAndLoadRewardedAd();
  ads.RequestInterstitial();
  EXPECT_TRUE(ads.isTestAd);
  EXPECT_EQ(net->appId, "ca-app-pub-3940256099942544~3347511713");
  EXPECT_EQ(net->ads[ads.RewardedAd()->id].unit, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(net->ads[ads.Interstitial()->id].unit, "ca-app-pub-3940256099942544/1033173712");
}

}  // namespace
}  // namespace game
