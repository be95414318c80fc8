// Whole-game runs through the menus: the start control, play, repeat, back to the
// start scene, and the end of the campaign.
#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Builds one script step: the time in seconds and a single action as key and value. At(0.3,
// "press", "OnClickStart") gives {"at": 0.3, "press": "OnClickStart"}.
json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

TEST(MissionFlow, StartControlLoadsTheHighestMissionAndHandsItOver) {
  GameRun run;
  // The first dump comes 0.05 s after the press, to catch the state before the scene changes; the
  // second waits until the mission has loaded.
  ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickStart"), At(0.35, "dump", "pressed"), At(1.5, "dump", "loaded"),
                        At(1.6, "quit", true)},
                       {{"MyMaxLevel", 5}}),
            0)
      << run.output();
  const json& pressed = run.dump("pressed");
  EXPECT_EQ(pressed["game"]["state"], "LOADING");
  EXPECT_EQ(pressed["game"]["MySofarLevel"], 5);
  // The press sets the state and the level at once, while the old scene stays until loading is
  // done.
  EXPECT_EQ(pressed["scene"], "StartMenu");
  EXPECT_TRUE(run.Logged("目前关卡：5"));

  const json& loaded = run.dump("loaded");
  EXPECT_EQ(loaded["scene"], "Level5");
  EXPECT_EQ(loaded["game"]["state"], "MENUING");
  EXPECT_EQ(loaded["game"]["AmmoRemain"], 3);
  // A loaded mission waits behind this menu in MENUING; play begins with OnClickGaming.
  EXPECT_EQ(loaded["menus"]["visible"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(loaded["menus"]["rewardText"], "+700");
  // Each load of a mission requests one interstitial: one here, two after a repeat, and none for
  // going back to the start scene.
  EXPECT_EQ(loaded["ads"]["interstitialsRequested"], 1);
  EXPECT_EQ(loaded["audio"]["Env"]["clip"], nullptr) << "the menu music stops while a mission loads";
  EXPECT_EQ(loaded["settings"]["MyMaxLevel"], 5);
}

TEST(MissionFlow, AfterTheLastMissionTheStartControlOnlyShowsComingSoon) {
  GameRun run;
  // 17 is one past the last mission, the value a player has after winning mission 16.
  ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickStart"), At(0.4, "dump", "pressed"), At(2.9, "dump", "fading"),
                        At(6.0, "dump", "gone"), At(6.1, "quit", true)},
                       {{"MyMaxLevel", 17}}),
            0)
      << run.output();
  const json& pressed = run.dump("pressed");
  EXPECT_EQ(pressed["game"]["state"], "MENUING");
  EXPECT_EQ(pressed["game"]["MySofarLevel"], 17);
  // At 0.1 s after the press the notice is near full strength: the image starts at about half
  // opacity, the text at about full.
  EXPECT_NEAR(pressed["game"]["comingSoon"]["image"].get<double>(), 0.5, 0.02);
  EXPECT_NEAR(pressed["game"]["comingSoon"]["text"].get<double>(), 1.0, 0.04);
  // 2.6 s after the press both are on their way out: the image has dropped visibly and the text
  // has not yet gone.
  const json& fading = run.dump("fading");
  EXPECT_LT(fading["game"]["comingSoon"]["image"].get<double>(), 0.45);
  EXPECT_GT(fading["game"]["comingSoon"]["text"].get<double>(), 0.0);
  const json& gone = run.dump("gone");
  // Compared exactly, so the fade has to stop at zero and not run below it.
  EXPECT_EQ(gone["game"]["comingSoon"]["image"], 0.0);
  EXPECT_EQ(gone["game"]["comingSoon"]["text"], 0.0);
  // At none of the three moments has a mission begun to load or the menu changed.
  for (const char* label : {"pressed", "fading", "gone"}) {
    EXPECT_EQ(run.dump(label)["scene"], "StartMenu") << label;
    EXPECT_EQ(run.dump(label)["menus"]["visible"], json::array({"MainMenu"})) << label;
  }
}

// Into mission 3 and playing, with the in-mission buttons unlocked.
std::vector<json> PlayMission3Then(std::vector<json> rest) {
  // The first press loads the mission and the second, after loading, leaves its opening menu for
  // play.
  std::vector<json> s = {At(0.3, "press", "OnClickStart"), At(1.0, "press", "OnClickGaming"),
                         At(2.0, "dump", "playing")};
  // The callers' steps are appended as they stand, so their times continue after 2.0.
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

TEST(MissionFlow, RepeatReloadsTheMissionWithoutChangingIt) {
  GameRun run;
  // The buttons are still locked at 3.0, 1 s before the press, so a repeat pressed much earlier
  // would find them locked.
  ASSERT_EQ(run.Launch(PlayMission3Then({At(3.0, "dump", "locked"), At(4.0, "press", "OnRepeat"),
                                         At(4.05, "dump", "repeating"), At(5.0, "dump", "again"), At(5.1, "quit", true)}),
                       {{"MyMaxLevel", 3}}),
            0)
      << run.output();
  const json& playing = run.dump("playing");
  EXPECT_EQ(playing["scene"], "Level3");
  EXPECT_EQ(playing["game"]["state"], "GAMING");
  EXPECT_EQ(playing["audio"]["Env"]["clip"], "BACKGROUNDROAD");
  EXPECT_EQ(playing["menus"]["visible"], json::array({"GamingMenu"}));
  EXPECT_EQ(run.dump("locked")["menus"]["buttonsLocked"], true);

  // A repeat goes through LOADING like a first start, and ends at the same opening menu.
  EXPECT_EQ(run.dump("repeating")["game"]["state"], "LOADING");
  const json& again = run.dump("again");
  EXPECT_EQ(again["scene"], "Level3");
  EXPECT_EQ(again["game"]["state"], "MENUING");
  // Repeating keeps the level: the reload is of mission 3, not of the next one.
  EXPECT_EQ(again["game"]["MySofarLevel"], 3);
  EXPECT_EQ(again["menus"]["visible"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(again["ads"]["interstitialsRequested"], 2);
}

TEST(MissionFlow, BackToTheMainMenuReturnsToTheStartScene) {
  GameRun run;
  // The second OnClickStart comes after the start scene is back, to show that a whole round trip
  // leaves the start control working.
  ASSERT_EQ(run.Launch(PlayMission3Then({At(4.0, "press", "OnClickToMainMenu"), At(4.05, "dump", "leaving"),
                                         At(5.0, "dump", "home"), At(5.5, "press", "OnClickStart"),
                                         At(7.0, "dump", "again"), At(7.1, "quit", true)}),
                       {{"MyMaxLevel", 3}}),
            0)
      << run.output();
  // Leaving sets MENUING straight away, where a repeat goes to LOADING.
  EXPECT_EQ(run.dump("leaving")["game"]["state"], "MENUING");
  EXPECT_TRUE(run.Logged("开始场景"));
  const json& home = run.dump("home");
  EXPECT_EQ(home["scene"], "StartMenu");
  EXPECT_EQ(home["game"]["state"], "MENUING");
  EXPECT_EQ(home["menus"]["visible"], json::array({"MainMenu"}));
  // The menu music, stopped while a mission loads, is playing again.
  EXPECT_EQ(home["audio"]["Env"]["clip"], "BACKGROUNDUI");
  EXPECT_EQ(home["ads"]["interstitialsRequested"], 1) << "no hand-over for the start scene";
  // The surviving director still works: the start control goes again.
  EXPECT_EQ(run.dump("again")["scene"], "Level3");
  EXPECT_EQ(run.dump("again")["game"]["state"], "MENUING");
}

TEST(MissionFlow, SpaceKeyJumpsToMission14) {
  GameRun run;
  // No preferences are set, so the stored level is 1 and the jump to 14 comes from the key alone.
  ASSERT_EQ(run.Launch({At(0.3, "key", "space"), At(1.5, "dump", "jumped"), At(1.6, "quit", true)}), 0) << run.output();
  const json& j = run.dump("jumped");
  EXPECT_EQ(j["scene"], "Level14");
  // The level follows the scene, so the jump does not leave the game believing it is in mission 1.
  EXPECT_EQ(j["game"]["MySofarLevel"], 14);
  EXPECT_EQ(j["game"]["state"], "MENUING");
  EXPECT_EQ(j["menus"]["visible"], json::array({"BeforeGameMenu"}));
}

}  // namespace
}  // namespace flows
