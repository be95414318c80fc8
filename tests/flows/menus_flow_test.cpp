// Whole-game runs through the menus: the pre-mission menu and its play control,
// the reload menu's loading bar, the mission list over the main menu, and what the
// sound channels play meanwhile.
#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }
json Finger(double t, const char* phase, double x, double y) { return json{{"at", t}, {"touch", phase}, {"x", x}, {"y", y}}; }

// The launcher's list of shown buttons, by path.
json ButtonAt(const json& dump, const std::string& path) {
  for (auto& b : dump["ui"]["buttons"])
    if (b["path"] == path) return b;
  return nullptr;
}

TEST(MenusFlow, StartShowsThePreMissionMenuAndPlayStartsTheMission) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.3, "dump", "boot"), At(0.4, "press", "OnClickStart"), At(0.45, "dump", "loading"),
                        At(1.5, "dump", "briefing"), At(1.6, "press", "OnClickGaming"), At(1.65, "dump", "pressed"),
                        At(2.2, "dump", "waiting"), At(2.4, "dump", "playing"), At(2.5, "quit", true)},
                       {{"MyMaxLevel", 2}}),
            0)
      << run.output();
  const json& boot = run.dump("boot");
  EXPECT_EQ(boot["menus"]["stack"], json::array({"MainMenu"}));
  EXPECT_EQ(boot["audio"]["Env"], (json{{"clip", "BACKGROUNDUI"}, {"muted", false}}));
  EXPECT_EQ(boot["audio"]["UI"]["clip"], nullptr);

  // While the mission loads the play control waits and the bar shows the load.
  const json& loading = run.dump("loading");
  EXPECT_EQ(loading["game"]["state"], "LOADING");
  EXPECT_EQ(loading["menus"]["visible"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(loading["audio"]["UI"]["clip"], "BUTTON");
  EXPECT_EQ(ButtonAt(loading, "Canvas/BeforeGameMenu/Play")["interactable"], false);

  const json& briefing = run.dump("briefing");
  EXPECT_EQ(briefing["scene"], "Level2");
  EXPECT_EQ(briefing["game"]["state"], "MENUING");
  EXPECT_EQ(briefing["menus"]["stack"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(ButtonAt(briefing, "Canvas/BeforeGameMenu/Play")["interactable"], true);

  // The gaming menu comes up at once, play itself 0.7 s after the press.
  for (const char* label : {"pressed", "waiting"}) {
    const json& d = run.dump(label);
    EXPECT_EQ(d["game"]["state"], "MENUING") << label;
    EXPECT_EQ(d["menus"]["stack"], json::array({"GamingMenu"})) << label;
    EXPECT_EQ(d["menus"]["visible"], json::array({"GamingMenu"})) << label;
  }
  const json& playing = run.dump("playing");
  EXPECT_EQ(playing["game"]["state"], "GAMING");
  EXPECT_EQ(playing["menus"]["visible"], json::array({"GamingMenu"}));
  EXPECT_EQ(playing["audio"]["Env"]["clip"], "BACKGROUNDROAD");
}

// A first-time player sees "TAP START" flashing under the start control; tapping
// the hint itself starts too.
TEST(MenusFlow, ANewcomerTappingTheFlashingHintStarts) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.3, "dump", "boot"), At(0.4, "click", "Canvas/MainMenu/Flash"), At(1.5, "dump", "briefing"),
                        At(1.6, "quit", true)}),
            0)
      << run.output();
  ASSERT_EQ(run.dump("boot")["game"]["IsNewComer"], true);
  EXPECT_EQ(run.dump("briefing")["menus"]["visible"], json::array({"BeforeGameMenu"}));
  EXPECT_EQ(run.dump("briefing")["scene"], "Level1");
}

TEST(MenusFlow, AfterAShotTheLoadingBarFillsAndPlayResumes) {
  GameRun run;
  // A shot high into the sky, far from anyone on the street.
  ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickStart"), At(1.5, "press", "OnClickGaming"),
                        Finger(2.5, "down", 1000, 1580), Finger(3.1, "up", 1000, 1580), At(3.15, "dump", "shot"),
                        At(4.5, "dump", "before"), At(4.6, "dump", "reloading"), At(5.3, "dump", "resumed"),
                        At(5.4, "quit", true)}),
            0)
      << run.output();
  ASSERT_EQ(run.dump("shot")["game"]["AmmoRemain"], 3);
  // The reload menu comes 1.4 s after the shot; find the first dump that shows it.
  const json* reloading = nullptr;
  for (const char* label : {"before", "reloading"})
    if (run.dump(label)["menus"]["stack"] == json::array({"GamingMenu", "ReloadMenu"})) {
      reloading = &run.dump(label);
      break;
    }
  ASSERT_NE(reloading, nullptr) << run.dump("reloading").dump(1);
  EXPECT_EQ((*reloading)["game"]["state"], "MENUING");
  EXPECT_EQ((*reloading)["game"]["AmmoRemain"], 2);
  EXPECT_EQ((*reloading)["menus"]["visible"], json::array({"GamingMenu", "ReloadMenu"}));

  // 25 physics steps (0.5 s) later the bar is full: play again, the reload menu gone.
  const json& resumed = run.dump("resumed");
  EXPECT_EQ(resumed["game"]["state"], "GAMING");
  EXPECT_EQ(resumed["menus"]["stack"], json::array({"GamingMenu"}));
  EXPECT_EQ(resumed["menus"]["visible"], json::array({"GamingMenu"}));
  EXPECT_FALSE(run.Logged("没有上一个menu"));
}

TEST(MenusFlow, TheMissionListOpensOverTheMainMenuAndClosesBackToIt) {
  GameRun run;
  ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickLevels"), At(0.35, "dump", "sliding"), At(0.8, "dump", "open"),
                        At(0.9, "press", "OnClickBack"), At(1.0, "dump", "closed"), At(1.1, "quit", true)}),
            0)
      << run.output();
  const json& open = run.dump("open");
  EXPECT_EQ(open["menus"]["stack"], json::array({"MainMenu", "LevelsMenu"}));
  EXPECT_EQ(open["menus"]["visible"], json::array({"MainMenu", "LevelsMenu"}));
  // Mid-slide the list's close control is still below its place.
  auto closeY = [](const json& d) { return ButtonAt(d, "Canvas/LevelsMenu/Panel/Close")["rect"][1].get<double>(); };
  EXPECT_LT(closeY(run.dump("sliding")), closeY(open));
  const json& closed = run.dump("closed");
  EXPECT_EQ(closed["menus"]["stack"], json::array({"MainMenu"}));
  EXPECT_EQ(closed["menus"]["visible"], json::array({"MainMenu"}));
  EXPECT_EQ(closed["audio"]["UI"]["clip"], "BUTTON");
}

}  // namespace
}  // namespace flows
