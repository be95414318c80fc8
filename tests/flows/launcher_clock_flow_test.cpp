// The launcher's clock and screen: a scripted window run steps the same game time
// as a headless one, and a headless run lays out the screen it is told.
#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

const std::vector<json> kPlayAndAim = {
    At(0.25, "dump", "menu"),    At(0.5, "press", "OnClickStart"), At(1.0, "dump", "started"),
    At(2.0, "press", "OnClickGaming"), At(2.6, "dump", "playing"),  json{{"at", 3.0}, {"touch", "down"}, {"x", 270}, {"y", 480}},
    At(3.6, "dump", "aiming"),  json{{"at", 3.7}, {"touch", "up"}, {"x", 270}, {"y", 480}},
    At(3.75, "dump", "fired"),   At(4.0, "quit", true)};

TEST(LauncherClockFlow, AWindowRunLandsEveryDumpOnTheFrameAndTimeOfAHeadlessRun) {
  GameRun headless, window;
  if (!window.UseWindow(540, 960)) GTEST_SKIP() << "no xvfb-run";
  ASSERT_EQ(headless.Launch(kPlayAndAim, {}, {"--width", "540", "--height", "960"}), 0) << headless.output();
  ASSERT_EQ(window.Launch(kPlayAndAim), 0) << window.output();
  for (const char* label : {"menu", "started", "playing", "aiming", "fired"}) {
    SCOPED_TRACE(label);
    const json& h = headless.dump(label);
    const json& w = window.dump(label);
    EXPECT_EQ(w["frame"], h["frame"]);
    EXPECT_DOUBLE_EQ(w["time"].get<double>(), h["time"].get<double>());
    EXPECT_EQ(w["scene"], h["scene"]);
    EXPECT_EQ(w["game"]["state"], h["game"]["state"]);
    EXPECT_EQ(w["shooter"], h["shooter"]);
    EXPECT_EQ(w["ui"]["buttons"], h["ui"]["buttons"]);
  }
  // The touch raised the scope and the lift fired, in both.
  EXPECT_EQ(headless.dump("aiming")["shooter"]["state"], "AMING");
  EXPECT_EQ(headless.dump("fired")["shooter"]["state"], "SHOING");
}

TEST(LauncherClockFlow, HeadlessLaysOutTheScreenItIsTold) {
  // The same portrait shape at half the size: every button at half its place and size.
  GameRun big, small;
  const std::vector<json> look = {At(0.3, "dump", "menu"), At(0.4, "quit", true)};
  ASSERT_EQ(big.Launch(look), 0) << big.output();
  ASSERT_EQ(small.Launch(look, {}, {"--width", "540", "--height", "960"}), 0) << small.output();
  const json& b = big.dump("menu")["ui"]["buttons"];
  const json& s = small.dump("menu")["ui"]["buttons"];
  ASSERT_EQ(b.size(), s.size());
  ASSERT_FALSE(b.empty());
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(b[i]["path"].get<std::string>());
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(s[i]["rect"][k].get<double>(), b[i]["rect"][k].get<double>() / 2, 0.5);
  }
}

}  // namespace
}  // namespace flows
