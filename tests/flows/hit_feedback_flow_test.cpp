// What a shot shows a player at once: a hit marker, a mark where a bullet struck,
// "TARGET DOWN" when a kill counts, and where each actor is on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

const json& Actor(const json& dump, const std::string& name) {
  for (const json& a : dump["mission"]["actors"])
    if (a["name"] == name) return a;
  throw std::runtime_error("no actor " + name);
}

bool Shows(const json& dump, const std::string& path) {
  for (const json& g : dump["ui"]["graphics"])
    if (g["path"] == path) return true;
  return false;
}

TEST(HitFeedbackFlow, AMissMarksTheStreetAKillIsConfirmedAndTheTargetSitsUnderTheReticle) {
  GameRun run;
  ASSERT_EQ(run.Launch({}, {}, {"--width", "540", "--height", "960", "--autoplay", "--missions", "1",
                                "--autoplay-plan", "miss"}),
            0)
      << run.output();
  // The miss: a white marker, one mark on whatever it struck, no confirmation.
  const json& miss = run.dump("mission-1-shot-1");
  EXPECT_EQ(miss["menus"]["feedback"], (json{{"hitMarker", true}, {"killConfirm", false}}));
  EXPECT_EQ(miss["game"]["impactMarks"], 1);
  // The scope stays up while the shot plays out, but with no finger left the cancel
  // band no longer offers a release.
  const char* cancel = "Canvas/AimingMenu/CancelArea/Text";
  EXPECT_TRUE(Shows(run.dump("mission-1-aim-1"), cancel));
  EXPECT_NE(std::find(miss["menus"]["visible"].begin(), miss["menus"]["visible"].end(), "AimingMenu"),
            miss["menus"]["visible"].end());
  EXPECT_FALSE(Shows(miss, cancel));
  EXPECT_TRUE(Shows(run.dump("mission-1-aim-2"), cancel)) << "back for the next aim";
  // The kill: the bot fires with the camera's ray on the target, so the target's
  // box on the screen holds the screen's centre.
  const json& kill = run.dump("mission-1-shot-2");
  EXPECT_EQ(kill["menus"]["feedback"]["hitMarker"], true);
  const json& rect = Actor(kill, "Pickpocket")["screenRect"];
  ASSERT_TRUE(rect.is_array()) << kill["mission"];
  const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  EXPECT_LE(x, 270);
  EXPECT_GE(x + w, 270);
  EXPECT_LE(y, 480);
  EXPECT_GE(y + h, 480);
  EXPECT_GE(x, 0);
  EXPECT_LE(x + w, 540);
  // A second later the death is judged: confirmed, the marker long gone.
  const json& decided = run.dump("mission-1-decided");
  EXPECT_EQ(decided["menus"]["feedback"], (json{{"hitMarker", false}, {"killConfirm", true}}));
  // By the card the confirmation has gone and the mark has faded (it lasts 4 s).
  const json& card = run.dump("mission-1");
  EXPECT_EQ(card["menus"]["feedback"]["killConfirm"], false);
  EXPECT_EQ(card["game"]["impactMarks"], 0);
  EXPECT_GT(card["time"].get<double>() - miss["time"].get<double>(), 4.0);
}

TEST(HitFeedbackFlow, AShotBystanderIsMarkedRedButNeverConfirmed) {
  GameRun run;
  ASSERT_EQ(run.Launch({}, {{"MyMaxLevel", 2}}, {"--autoplay", "--missions", "2", "--autoplay-plan", "Shopper"}), 1)
      << run.output();
  EXPECT_EQ(run.dump("mission-2-shot-1")["menus"]["feedback"]["hitMarker"], true);
  EXPECT_EQ(run.dump("mission-2-shot-1")["game"]["impactMarks"], 0) << "no bullet mark on a person";
  EXPECT_EQ(run.dump("mission-2-decided")["menus"]["feedback"]["killConfirm"], false);
}

}  // namespace
}  // namespace flows
