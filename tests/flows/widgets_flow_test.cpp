// Whole-game runs of the mission list, the settings panel, the developer tools and
// the drag prototype, through the launcher's scripts and snapshots.
#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Builds one script step: At(0.3, "press", "OnClickLevels") becomes {"at": 0.3, "press":
// "OnClickLevels"}. The action is the key, so a step carries one action.
json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

// Returns a copy of the first button listed under exactly this path, or null when the snapshot
// lists none. The tests use null to mean "not there". Reading a number out of a missing button
// throws instead of yielding a default.
json ButtonAt(const json& dump, const std::string& path) {
  for (auto& b : dump["ui"]["buttons"])
    if (b["path"] == path) return b;
  return nullptr;
}

// The same path serves the script's "click" and the lookup in a snapshot, so both address the same
// button: Mission(5) ends in "Grid/Level5".
std::string Mission(int n) { return "Canvas/LevelsMenu/Panel/Grid/Level" + std::to_string(n); }

// With 3 stored as the highest mission, the script first clicks mission 5, which must change
// nothing, then mission 2. The second click only works if the first left the list open.
TEST(WidgetsFlow, TheMissionListOpensUpToTheStoredMissionAndLoadsTheChosenOne) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickLevels"), At(1.2, "dump", "list"), At(1.3, "click", Mission(5)),
                        At(1.8, "dump", "locked-click"), At(1.9, "click", Mission(2)), At(3.5, "dump", "chosen"),
                        At(3.6, "quit", true)},
                       {{"MyMaxLevel", 3}}),
            0)
      << run.output();
  const json& list = run.dump("list");
  for (int n = 1; n <= 16; ++n) {
    const json b = ButtonAt(list, Mission(n));
    // This has to stop the test: the lines below index a const value by key, which throws on null.
    ASSERT_FALSE(b.is_null()) << n;
    EXPECT_EQ(b["interactable"], n <= 3) << n;
    EXPECT_EQ(b["handlers"], json::array({"OnSelectLevel"})) << n;
  }
  // Half a second after the click on mission 5 the start scene and the open list are still there.
  EXPECT_EQ(run.dump("locked-click")["scene"], "StartMenu");
  EXPECT_EQ(run.dump("locked-click")["menus"]["visible"], json::array({"MainMenu", "LevelsMenu"}));
  const json& chosen = run.dump("chosen");
  EXPECT_EQ(chosen["scene"], "Level2");
  // The stored maximum is 3, so a 2 here can only come from the chosen mission.
  EXPECT_EQ(chosen["game"]["MySofarLevel"], 2);
  EXPECT_EQ(chosen["menus"]["visible"], json::array({"BeforeGameMenu"}));
}

// One button drops the panel and takes it back. Each of those snapshots is taken 0.8 s after its
// click, which leaves the panel time to finish moving; the sound switch is clicked twice in
// between, while the panel is down.
TEST(WidgetsFlow, TheSettingsPanelDropsAndReturnsAndTheSoundSwitchMutes) {
  GameRun run;
  const char* kSound = "Canvas/MainMenu/SettingsDrop/Panel/Sound";
  ASSERT_EQ(run.Launch({At(0.5, "dump", "up"), At(0.6, "click", "Canvas/MainMenu/Settings"), At(1.4, "dump", "down"),
                        At(1.5, "click", kSound), At(1.7, "dump", "muted"), At(1.8, "click", kSound),
                        At(2.0, "dump", "unmuted"), At(2.1, "click", "Canvas/MainMenu/Settings"), At(2.9, "dump", "back"),
                        At(3.0, "quit", true)}),
            0)
      << run.output();
  // A rect is x, y, width, height with y growing upwards, so a dropped panel has the smaller y.
  const double upY = ButtonAt(run.dump("up"), kSound)["rect"][1].get<double>();
  const double downY = ButtonAt(run.dump("down"), kSound)["rect"][1].get<double>();
  const double backY = ButtonAt(run.dump("back"), kSound)["rect"][1].get<double>();
  EXPECT_LT(downY, upY - 100) << "the panel dropped into view";
  // The limit is strict: a y of 1823 passes, while 1824 gives 1920 and fails.
  EXPECT_LT(downY + 96, 1920) << "on screen";
  EXPECT_NEAR(backY, upY, 0.5);
  // The workshop channel takes the flag when it next plays.
  for (const char* ch : {"Env", "UI", "Gun"}) {
    EXPECT_EQ(run.dump("up")["audio"][ch]["muted"], false) << ch;
    EXPECT_EQ(run.dump("muted")["audio"][ch]["muted"], true) << ch;
    EXPECT_EQ(run.dump("unmuted")["audio"][ch]["muted"], false) << ch;
  }
}

// F9 plays the part of the shake. It is sent once with the console open and once with it closed,
// because only the first case tells "opens" from "toggles": a toggle would report false at
// "shaken-open".
TEST(WidgetsFlow, TheConsoleTogglesOnBackQuoteAndAShakeOnlyOpensIt) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.5, "dump", "start"), At(0.6, "key", "backquote"), At(0.7, "dump", "open"),
                        At(0.8, "key", "f9"), At(0.9, "dump", "shaken-open"), At(1.0, "key", "backquote"),
                        At(1.1, "dump", "closed"), At(1.2, "key", "f9"), At(1.3, "dump", "shaken-closed"),
                        At(1.4, "quit", true)}),
            0)
      << run.output();
  auto visible = [&](const char* label) { return run.dump(label)["devtools"]["console"]["visible"]; };
  EXPECT_EQ(visible("start"), false);
  EXPECT_EQ(visible("open"), true);
  EXPECT_EQ(visible("shaken-open"), true);
  EXPECT_EQ(visible("closed"), false);
  EXPECT_EQ(visible("shaken-closed"), true);
  // It has been catching the start-up's log.
  EXPECT_GT(run.dump("start")["devtools"]["console"]["entries"].get<int>(), 3);
}

// Three runs separate the two causes: the range without the flag, a mission without it, and the
// same mission with it.
TEST(WidgetsFlow, OverlaysAreAlwaysOnInTheRangeAndInMissionsOnlyWithTheFlag) {
  GameRun range, plain, flagged;
  ASSERT_EQ(range.Launch({At(0.5, "dump", "range"), At(0.6, "quit", true)}, {}, {"--scene", "Test1"}), 0) << range.output();
  ASSERT_EQ(plain.Launch({At(0.5, "dump", "mission"), At(0.6, "quit", true)}, {}, {"--scene", "Level3"}), 0);
  ASSERT_EQ(flagged.Launch({At(0.5, "dump", "mission"), At(0.6, "quit", true)}, {}, {"--scene", "Level3", "--debug-overlays"}),
            0)
      << flagged.output();
  const json& r = range.dump("range")["devtools"]["overlays"];
  EXPECT_EQ(r["on"], true);
  // JSON arrays compare element by element, so the drawing order is checked along with the names.
  EXPECT_EQ(r["drawn"], json::array({"CameraLevelSetup", "VisualizeActionList", "TestCameraPosition"}));
  EXPECT_EQ(plain.dump("mission")["devtools"]["overlays"]["on"], false);
  EXPECT_EQ(plain.dump("mission")["devtools"]["overlays"]["drawn"], json::array());
  const json& f = flagged.dump("mission")["devtools"]["overlays"];
  EXPECT_EQ(f["forced"], true);
  EXPECT_EQ(f["drawn"], json::array({"CameraLevelSetup", "VisualizeActionList"}));
  // Names in the list do not prove that anything was drawn; the line count does.
  EXPECT_GT(f["lines"].get<int>(), 4);
}

// The scene name stays "Test1" through a reload, so the log line is what shows that the key did
// something in the range. From the start menu the same key must change the scene without that
// line.
TEST(WidgetsFlow, SpaceReloadsTheRangeThereAndOpensMission14Elsewhere) {
  GameRun range, menu;
  ASSERT_EQ(range.Launch({At(1.0, "key", "space"), At(1.5, "dump", "reloaded"), At(2.5, "dump", "later"), At(2.6, "quit", true)},
                         {}, {"--scene", "Test1"}),
            0)
      << range.output();
  EXPECT_EQ(range.dump("reloaded")["scene"], "Test1");
  EXPECT_EQ(range.dump("later")["scene"], "Test1");
  EXPECT_TRUE(range.Logged("Loading!!!"));
  ASSERT_EQ(menu.Launch({At(0.5, "key", "space"), At(2.0, "dump", "jumped"), At(2.1, "quit", true)}), 0) << menu.output();
  EXPECT_EQ(menu.dump("jumped")["scene"], "Level14");
  EXPECT_FALSE(menu.Logged("Loading!!!"));
}

// There is no script here: the bot plays both missions and has to press the next button itself,
// which is missing when the win menu first appears.
TEST(WidgetsFlow, TheWinMenusButtonsComeLaterAndTheBotGoesOnWithThem) {
  GameRun run;
  ASSERT_EQ(run.Launch({}, {{"MyMaxLevel", 1}}, {"--autoplay", "--missions", "1-2"}), 0) << run.output();
  for (const char* label : {"mission-1", "mission-2"}) {
    const json& shown = run.dump(label);  // the frame the win menu is shown
    EXPECT_EQ(shown["menus"]["visible"], json::array({"WinMenu"})) << label;
    // This button is there from the first frame; the three below must still be missing from the
    // same snapshot.
    EXPECT_FALSE(ButtonAt(shown, "Canvas/WinMenu/Levels").is_null()) << label;
    for (const char* later : {"Canvas/WinMenu/nextlevel", "Canvas/WinMenu/again", "Canvas/WinMenu/tomenu"})
      EXPECT_TRUE(ButtonAt(shown, later).is_null()) << label << " " << later;
  }
  // The bot pressed next once it came: mission 2 was played after mission 1's menu.
  EXPECT_GT(run.dump("mission-2")["time"].get<double>(), run.dump("mission-1")["time"].get<double>() + 3);
}

// Both runs use the same script and settings and differ only in "--ad-fill 0", so any difference
// in the advertisement state comes from that flag.
TEST(WidgetsFlow, TheTipButtonShowsAnInterstitialWhenOneIsLoadedAndOpensTheTipEitherWay) {
  const std::vector<json> script = {At(0.4, "press", "OnClickStart"), At(2.0, "dump", "briefing"),
                                    At(2.1, "press", "OnClickTips"), At(2.3, "dump", "tip"), At(2.4, "quit", true)};
  GameRun filled, empty;
  ASSERT_EQ(filled.Launch(script, {{"MyMaxLevel", 3}}), 0) << filled.output();
  ASSERT_EQ(empty.Launch(script, {{"MyMaxLevel", 3}}, {"--ad-fill", "0"}), 0) << empty.output();
  // Finding the button before the press gives meaning to its absence afterwards.
  EXPECT_FALSE(ButtonAt(filled.dump("briefing"), "Canvas/BeforeGameMenu/Tip").is_null());
  EXPECT_EQ(filled.dump("briefing")["ads"]["interstitial"]["state"], "loaded");
  EXPECT_EQ(filled.dump("tip")["ads"]["interstitial"]["state"], "showing");
  // Any state but "showing" will do; the log line below pins down that the request was made and
  // turned away.
  EXPECT_NE(empty.dump("tip")["ads"]["interstitial"]["state"], "showing");
  EXPECT_TRUE(empty.Logged("Interstitial is not ready yet"));
  // The tip panel must be open in both runs, so a missing advertisement never costs the player the
  // tip.
  for (GameRun* run : {&filled, &empty}) {
    const json& tip = run->dump("tip");
    EXPECT_FALSE(ButtonAt(tip, "Canvas/BeforeGameMenu/TipPanel/Close").is_null());
    EXPECT_TRUE(ButtonAt(tip, "Canvas/BeforeGameMenu/Tip").is_null()) << "the button hides itself";
  }
}

// Checks only that the scene can be started by name and quits normally; dragging is not exercised.
TEST(WidgetsFlow, ThePrototypeSceneIsReachable) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.3, "dump", "proto"), At(0.4, "quit", true)}, {}, {"--scene", "DragPrototype"}), 0)
      << run.output();
  EXPECT_EQ(run.dump("proto")["scene"], "DragPrototype");
}

}  // namespace
}  // namespace flows
