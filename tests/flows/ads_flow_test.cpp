// Whole-game runs with advertisements: the house adverts shown, watched, skipped
// and closed through their controls; the offers that pay; no fill; the
// interstitial on every second next-mission press; repeat after a win; the money
// label's number format; the visibility callback; a malformed identifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Plays the whole game from timed scripts and checks the JSON dumps it writes along the way,
// together with its log, output and exit code. Most scripts start with LoseTheMission, which
// leaves the lose menu up, and then add presses and clicks on the advert offers at times counted
// from there. A dump is a snapshot taken at its moment in the script, so an effect is proved by
// comparing the dumps before and after it. The times depend on each other: adverts need time to
// load and pay, and menus need time to bring up their controls.
constexpr const char* kDefault = "UIManagerSig.HandleUserEarnedReward";
constexpr const char* kSkip = "UIManager.HandleUserRewardSkip";
constexpr const char* kInterToken = "i4nt7s";
constexpr const char* kRewardToken = "r3wd9a";

// Builds one script line: At(0.3, "press", "OnClickStart") becomes {"at": 0.3, "press":
// "OnClickStart"}.
json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }
json Finger(double t, const char* phase) { return json{{"at", t}, {"touch", phase}, {"x", 1000}, {"y", 1580}}; }

// Start the stored mission, play, and spend the three rounds on the sky: the
// mission is lost and the lose menu is up at the returned `t`. (The result menus
// bring their navigation controls 3 s of game time after they show.)
std::vector<json> LoseTheMission(double& t) {
  // `t` is only an output; whatever the caller put in it is overwritten. The shots go down at 2.5,
  // 6.0 and 9.5 and are each held 0.6 s. The loop leaves t at 13.0, and the last 1.5 s bring it to
  // 14.5.
  std::vector<json> s = {At(0.3, "press", "OnClickStart"), At(1.5, "press", "OnClickGaming")};
  t = 2.5;
  for (int shot = 0; shot < 3; ++shot, t += 3.5) {
    s.push_back(Finger(t, "down"));
    s.push_back(Finger(t + 0.6, "up"));
  }
  t += 1.5;
  return s;
}

void Append(std::vector<json>& s, std::initializer_list<json> more) { s.insert(s.end(), more.begin(), more.end()); }

// Gives null for a label that is not in the dump, so a comparison fails with a readable message.
// Indexing a const json object with a missing key is undefined behaviour, hence the contains
// check.
json Label(const json& dump, const std::string& path) {
  const json& labels = dump["ui"]["labels"];
  return labels.contains(path) ? labels[path] : json(nullptr);
}

TEST(AdsFlow, TheSkipAdvertClosedEarlyPaysNothingThenWatchedWinsOnce) {
  GameRun run;
  double t = 0;
  std::vector<json> s = LoseTheMission(t);
  // The first advert is skipped 1.9 s after its press, well inside the 5 s countdown. The second
  // is dumped 5.2 s after its press, when the reward is earned but the advert is still open.
  Append(s, {At(t, "dump", "lost"), At(t + 0.1, "press", "OnSkipLevelAD"), At(t + 0.2, "dump", "showing"),
             At(t + 2.0, "click", "HouseAd/Skip"), At(t + 2.2, "dump", "skipped"),
             // the fresh advert loads in 0.5 s
             At(t + 3.0, "press", "OnSkipLevelAD"), At(t + 8.2, "dump", "earned"), At(t + 8.3, "click", "HouseAd/Close"),
             At(t + 8.5, "dump", "closed"), At(t + 10.3, "dump", "won")});
  ASSERT_EQ(run.Launch(s, {{"MyMaxLevel", 2}}), 0) << run.output();

  const json& lost = run.dump("lost");
  ASSERT_EQ(lost["game"]["state"], "GAMEOVER");
  ASSERT_EQ(lost["menus"]["stack"], json::array({"LoseMenu"}));
  const int money = lost["game"]["MyMoney"];

  const json& showing = run.dump("showing");
  EXPECT_EQ(showing["ads"]["rewarded"]["state"], "showing");
  // Pressing the offer swaps the default handler for this one. If both stayed on the list, one
  // advert would pay out twice.
  EXPECT_EQ(showing["ads"]["rewarded"]["handlers"], json::array({kSkip}));
  EXPECT_EQ(showing["ads"]["showing"]["kind"], "rewarded");
  EXPECT_EQ(showing["analytics"]["events"][kRewardToken], 1);
  EXPECT_EQ(Label(showing, "HouseAd/Card/Countdown"), "Reward in 5");
  EXPECT_EQ(Label(showing, "Canvas/LoseMenu/Card/Title"), "MISSION FAILED") << "the lose menu stays under the advert";

  const json& skipped = run.dump("skipped");
  EXPECT_EQ(skipped["ads"]["showing"], nullptr);
  EXPECT_EQ(skipped["game"]["state"], "GAMEOVER");
  EXPECT_EQ(skipped["game"]["MyMoney"], money);
  EXPECT_EQ(skipped["ads"]["rewarded"]["handlers"], json::array({kDefault})) << "a fresh advert, default handler only";
  // A changed serial shows that this is another advert and not the skipped one put back.
  EXPECT_NE(skipped["ads"]["rewarded"]["serial"], showing["ads"]["rewarded"]["serial"]);

  const json& earned = run.dump("earned");
  // The reward is paid while the advert is still up; the win menu is checked only after the close.
  EXPECT_EQ(earned["ads"]["showing"]["earned"], true);
  EXPECT_EQ(earned["game"]["MySofarLevel"], 3);
  EXPECT_EQ(earned["settings"]["MyMaxLevel"], 3);
  EXPECT_EQ(earned["game"]["MyMoney"], money + 200) << "mission 2 pays 200, once";
  // The event counts presses of the offer, not rewards, so the skipped advert counts too.
  EXPECT_EQ(earned["analytics"]["events"][kRewardToken], 2);
  EXPECT_FALSE(run.Logged("奖励")) << "the default handler did not also run";

  EXPECT_EQ(run.dump("closed")["ads"]["showing"], nullptr);
  const json& won = run.dump("won");
  EXPECT_EQ(won["menus"]["stack"], json::array({"WinMenu"}));
  EXPECT_EQ(won["game"]["MySofarLevel"], 3);
  // Two events in the analytics file, one per press.
  std::ifstream in(run.path("analytics.jsonl"));
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_EQ(json::parse(line)["token"], kRewardToken);
  EXPECT_EQ(lines, 2);
}

TEST(AdsFlow, ExtraCashAfterMission4AddsAThousandAndTheHiddenHudLabelIsCurrent) {
  GameRun run;
  double t = 0;
  std::vector<json> s = LoseTheMission(t);
  Append(s, {At(t, "press", "OnSkipLevelAD"), At(t + 5.3, "click", "HouseAd/Close"), At(t + 7.5, "dump", "won"),
             // the replacement has loaded by now
             At(t + 7.6, "press", "OnGetMoreMoneyAD"), At(t + 12.8, "dump", "paid"), At(t + 12.9, "click", "HouseAd/Close"),
             // next shows 3 s of game time after the win menu, and time stood still under the advert
             At(t + 16.0, "press", "OnClickNextLevel"), At(t + 18.0, "press", "OnClickGaming"),
             At(t + 19.0, "dump", "playing")});
  ASSERT_EQ(run.Launch(s, {{"MyMaxLevel", 4}}), 0) << run.output();
  const json& won = run.dump("won");
  ASSERT_EQ(won["menus"]["stack"], json::array({"WinMenu"}));
  ASSERT_EQ(won["game"]["MySofarLevel"], 5);
  // Winning mission 4 pays 500. The extra cash is added to the same label, so it later reads 500 +
  // 1000 = 1500, shown as 1.5K.
  EXPECT_EQ(Label(won, "Canvas/WinMenu/Card/Reward"), "+500");
  const int money = won["game"]["MyMoney"];

  const json& paid = run.dump("paid");
  EXPECT_EQ(paid["game"]["MyMoney"], money + 1000);
  EXPECT_EQ(paid["ads"]["rewarded"]["handlers"], json::array({"UIManager.HandleUserEarnedReward"}));
  EXPECT_EQ(Label(paid, "Canvas/WinMenu/Card/Reward"), "+1.5K");
  EXPECT_EQ(paid["game"]["state"], "GAMEWIN") << "extra cash wins nothing more";

  const json& playing = run.dump("playing");
  EXPECT_EQ(playing["scene"], "Level5");
  EXPECT_EQ(playing["menus"]["visible"], json::array({"GamingMenu"}));
  EXPECT_EQ(Label(playing, "Canvas/GamingMenu/Money/Text"), "1.5K");
}

TEST(AdsFlow, WithoutFillOffersRecordTheirEventShowNothingAndNavigationRuns) {
  GameRun run;
  double t = 0;
  std::vector<json> s = LoseTheMission(t);
  // The home press waits 3.5 s because the lose menu brings its navigation controls only after 3
  // s.
  Append(s, {At(t, "press", "OnSkipLevelAD"), At(t + 0.2, "dump", "offered"), At(t + 3.5, "press", "OnClickToMainMenuAD"),
             At(t + 5.5, "dump", "home")});
  ASSERT_EQ(run.Launch(s, {{"MyMaxLevel", 3}}, {"--ad-fill", "0"}), 0) << run.output();
  const json& offered = run.dump("offered");
  EXPECT_EQ(offered["ads"]["rewarded"]["state"], "failed");
  EXPECT_EQ(offered["ads"]["interstitial"]["state"], "failed");
  EXPECT_EQ(offered["ads"]["showing"], nullptr);
  // The handler is swapped in and the event recorded even though there is no advert to show.
  EXPECT_EQ(offered["ads"]["rewarded"]["handlers"], json::array({kSkip}));
  EXPECT_EQ(offered["analytics"]["events"][kRewardToken], 1);
  EXPECT_EQ(offered["game"]["state"], "GAMEOVER");
  const json& home = run.dump("home");
  EXPECT_EQ(home["scene"], "StartMenu");
  EXPECT_EQ(home["menus"]["stack"], json::array({"MainMenu"}));
}

TEST(AdsFlow, NextMissionPressesFromMission5ShowNoYesNo) {
  GameRun run;
  // Four missions are played, but only the first three next presses are checked, as no later dump
  // covers the fourth.
  ASSERT_EQ(run.Launch({}, {{"MyMaxLevel", 5}}, {"--autoplay", "--missions", "5-8"}), 0) << run.output();
  // Each result menu is dumped before the bot presses next on it.
  auto shown = [&](int mission) {
    // The dump of mission N holds the presses made after the missions before it, so mission-7 is
    // the first to include the press after mission 6. The event is absent until an interstitial
    // has been shown, which reads as 0.
    const json& e = run.dump("mission-" + std::to_string(mission))["analytics"]["events"];
    return e.contains(kInterToken) ? e[kInterToken].get<int>() : 0;
  };
  EXPECT_EQ(shown(6), 0) << "first press, after mission 5";
  EXPECT_EQ(shown(7), 1) << "second press, after mission 6";
  EXPECT_EQ(shown(8), 1) << "third press, after mission 7";
  EXPECT_TRUE(run.Logged("house ads: interstitial shown"));
  EXPECT_TRUE(run.Logged("house ads: advert closed")) << "the bot closed it";
}

TEST(AdsFlow, RepeatWithAdvertAfterWinningMission6ReplaysMission6) {
  GameRun run;
  double t = 0;
  std::vector<json> s = LoseTheMission(t);
  Append(s, {At(t, "press", "OnSkipLevelAD"), At(t + 5.3, "click", "HouseAd/Close"), At(t + 7.5, "dump", "won"),
             At(t + 10.5, "press", "OnRepeatAD"), At(t + 12.5, "dump", "again")});
  ASSERT_EQ(run.Launch(s, {{"MyMaxLevel", 6}}), 0) << run.output();
  // The win has already moved the current mission on to 7, so the repeat has to step back to 6 and
  // not just reload the current one.
  ASSERT_EQ(run.dump("won")["game"]["MySofarLevel"], 7);
  const json& again = run.dump("again");
  EXPECT_EQ(again["scene"], "Level6");
  EXPECT_EQ(again["game"]["MySofarLevel"], 6);
  EXPECT_EQ(again["menus"]["stack"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(Label(again, "Canvas/BeforeGameMenu/Card/Level"), "Level 6");
  EXPECT_EQ(again["analytics"]["events"].contains(kInterToken), false) << "first repeat press: no interstitial";
}

TEST(AdsFlow, TheMoneyLabelReadsTheStoredMoney) {
  // The unit is chosen before rounding: 999950 is 999.95 thousand and reads 1000K, not 1M. One
  // decimal is kept for K and M and dropped when it is zero, and an exact half goes to the even
  // digit, so 1.25 gives 1.2. Billions are whole numbers, so 1.5 gives 2B.
  const std::pair<int, const char*> cases[] = {{999, "999"},         {1000, "1K"},       {1250, "1.2K"},
                                               {1350, "1.4K"},       {15500, "15.5K"},   {999950, "1000K"},
                                               {1000000, "1M"},      {1250000, "1.2M"},  {1500000000, "2B"}};
  GameRun run;
  for (auto [money, text] : cases) {
    ASSERT_EQ(run.Launch({At(0.2, "dump", "boot")}, {{"MyMoney", money}}), 0) << run.output();
    EXPECT_EQ(Label(run.dump("boot"), "Canvas/MainMenu/Money/Text"), text) << money;
  }
}

TEST(AdsFlow, TheGameHiddenFreezesTimeAndShownAgainResumesIt) {
  GameRun run;
  // The script's clock runs on while the game is hidden; otherwise the line at 1.1 that shows it
  // again would never come.
  ASSERT_EQ(run.Launch({At(0.5, "pause", true), At(0.6, "dump", "hidden"), At(1.0, "dump", "still"),
                        At(1.1, "pause", false), At(1.5, "dump", "shown")}),
            0)
      << run.output();
  const double hidden = run.dump("hidden")["time"], still = run.dump("still")["time"];
  // Exact equality is meant: no game time at all may pass between the two dumps.
  EXPECT_EQ(hidden, still);
  // 0.4 s of script time pass between resuming at 1.1 and the dump at 1.5, which leaves 0.1 s of
  // slack.
  EXPECT_GT(run.dump("shown")["time"].get<double>(), still + 0.3);
  EXPECT_TRUE(run.Logged("social service: game hidden"));
}

TEST(AdsFlow, AMalformedIdentifierStopsTheLaunchNamingItsKey) {
  namespace fs = std::filesystem;
  GameRun run;
  const fs::path assets = fs::path(run.dataDir()) / "assets";
  fs::create_directories(assets / "config");
  json cfg = json::parse(std::ifstream(SF_SOURCE_DIR "/assets/config/services.json"));
  // An ad unit id has a slash where this value has the tilde of an app id.
  cfg["ads"]["production"]["rewardedUnitId"] = "ca-app-pub-5276039184620153~8302917465";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // launch reads it.
  std::ofstream(assets / "config" / "services.json") << cfg.dump();
  setenv("SF_ASSETS", assets.c_str(), 1);
  const int rc = run.Launch({At(0.2, "dump", "boot")});
  // Cleared before the checks, so that later launches in this process do not inherit the altered
  // assets folder.
  unsetenv("SF_ASSETS");
  EXPECT_EQ(rc, 3);
  EXPECT_NE(run.output().find("services.json: ads.production.rewardedUnitId: malformed"), std::string::npos)
      << run.output();
}

}  // namespace
}  // namespace flows
