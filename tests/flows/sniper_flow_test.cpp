// Whole-game runs of the sniper controls, in the practice range and in a mission:
// scripted fingers raise the scope, steer, fire and cancel.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Headless screens are 1080 x 1920: the bottom sixth ends at y = 320, the top one starts at 1600.
constexpr double kW = 1080, kH = 1920;

// The same helper as in the other flow tests; the unnamed namespace keeps the copies from clashing
// at link time.
json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }
// Positions are in pixels with y counted from the bottom edge. A script needs an "up" for each
// "down", or the finger stays on the screen.
json Finger(double t, const char* phase, double x, double y, int finger = 0) {
  json j{{"at", t}, {"touch", phase}, {"x", x}, {"y", y}};
  // Finger 0 is left out of the step and stands for the ordinary single touch; a second finger
  // needs its own number.
  if (finger) j["finger"] = finger;
  return j;
}

// The range, opened straight from the command line, starts play 0.7 s in.
const std::vector<std::string> kRange = {"--scene", "Test1"};

// The camera position is stored as x, y, z, so i is 0, 1 or 2.
double Coord(const json& dump, int i) { return dump["shooter"]["camera"][i].get<double>(); }

TEST(SniperFlow, OnlyTheMiddleBandRaisesTheScopeWhichGlidesTowardTheTouchAndSteersInsideTheLimits) {
  GameRun run;
  // 300 is below the bottom limit of 320 and 1650 above the top one of 1600, so both miss the
  // middle band. Each finger is lifted before the next goes down, since two at once would block
  // the scope.
  ASSERT_EQ(run.Launch({At(1.0, "dump", "rest"),
                        Finger(1.1, "down", kW / 2, 300), At(1.2, "dump", "bottom"), Finger(1.3, "up", kW / 2, 300),
                        Finger(1.4, "down", kW / 2, 1650), At(1.5, "dump", "top"), Finger(1.6, "up", kW / 2, 1650),
                        // Right half, above mid-height: dx = 0.5, dy = (1200 / 1920 - 0.5) * 3 = 0.375.
                        Finger(1.7, "down", 810, 1200), At(1.8, "dump", "gliding"), At(2.2, "dump", "arrived"),
                        Finger(2.3, "move", 30000, 30000), At(2.4, "dump", "corner"), Finger(2.5, "up", 30000, 30000),
                        At(2.6, "quit", true)},
                       {}, kRange),
            0)
      << run.output();
  const json& rest = run.dump("rest");
  EXPECT_EQ(rest["game"]["state"], "GAMING");
  EXPECT_EQ(rest["shooter"]["state"], "IDLE");
  EXPECT_EQ(rest["shooter"]["scope"], false);
  EXPECT_EQ(rest["shooter"]["lens"], false);
  for (const char* label : {"bottom", "top"}) {
    EXPECT_EQ(run.dump(label)["shooter"]["state"], "IDLE") << label;
    // Exact equality: a touch outside the band must not move the camera even slightly.
    EXPECT_EQ(run.dump(label)["shooter"]["camera"], rest["shooter"]["camera"]) << label;
  }

  const json& gliding = run.dump("gliding");
  EXPECT_EQ(gliding["shooter"]["state"], "AMING");
  // 0.1 s after the touch the scope and lens are already up, but the glide is still under way; 0.5
  // s after it, at "arrived", it is over.
  EXPECT_EQ(gliding["shooter"]["isScaleOver"], false);
  EXPECT_EQ(gliding["shooter"]["scope"], true);
  EXPECT_EQ(gliding["shooter"]["lens"], true);
  EXPECT_EQ(gliding["menus"]["visible"], json::array({"AimingMenu"}));

  // The range: rest (18, 3.5, 0) looking along -x, pitched 2 degrees down; zoom 20;
  // limits 8 across, 4 up, 2 down.
  const double pitch = 2 * M_PI / 180;
  // The centre of the aim is 20 units along the line of sight: cx is about -1.99 and cy about
  // 2.80.
  const double cx = 18 - 20 * std::cos(pitch), cy = 3.5 - 20 * std::sin(pitch);
  const json& arrived = run.dump("arrived");
  EXPECT_EQ(arrived["shooter"]["isScaleOver"], true);
  // Touches reach 0.9 of the limit at full deflection. Across: 810 of 1080 is dx 0.5, so 0.9 * 8 *
  // 0.5 = 3.6.
  EXPECT_NEAR(Coord(arrived, 2), 0.9 * 8 * 0.5, 1e-3);
  // Upwards: 0.9 * 4 * 0.375 = 1.35 above the centre, about 4.15. The tolerance is wider than for
  // the sideways check.
  EXPECT_NEAR(Coord(arrived, 1), cy + 0.9 * 4 * 0.375, 0.1);

  const json& corner = run.dump("corner");
  EXPECT_EQ(corner["shooter"]["state"], "AMING");
  // The finger is far off the screen, so without the clamp the camera would be much further out
  // than 8.
  EXPECT_NEAR(Coord(corner, 2), 8, 1e-3) << "held on the right limit";
  EXPECT_NEAR(Coord(corner, 1), cy + 4, 1e-3) << "held on the upper limit";
  // The camera slides in a plane square to the line of sight. Rising 4 while pitched 2 degrees
  // down therefore shifts x by tan(2°) * 4, about 0.14.
  EXPECT_NEAR(Coord(corner, 0), cx - std::tan(pitch) * 4, 1e-3) << "depth on the pitch's slope";
}

TEST(SniperFlow, AReleaseFiresRecoilsHoldsReturnsAndReloads) {
  GameRun run;
  // The release at 1.6 fires. The dumps then fall 0.05, 0.2, 1.1, 1.45 and 2.7 s later: the shot,
  // the recoil, the hold of 1.4 s, just past it, and after the reload of 0.5 s.
  ASSERT_EQ(run.Launch({Finger(1.0, "down", kW / 2, kH / 2), At(1.5, "dump", "aiming"), Finger(1.6, "up", kW / 2, kH / 2),
                        At(1.65, "dump", "shot"), At(1.8, "dump", "recoil"), At(2.7, "dump", "hold"),
                        At(3.05, "dump", "reloading"), At(4.3, "dump", "resumed"), At(4.4, "quit", true)},
                       {}, kRange),
            0)
      << run.output();
  const json& aiming = run.dump("aiming");
  const json& shot = run.dump("shot");
  EXPECT_EQ(shot["shooter"]["state"], "SHOING");
  // The flag is true on a fresh installation, so the first shot has cleared it.
  EXPECT_EQ(shot["game"]["IsNewComer"], false);
  EXPECT_EQ(shot["audio"]["Gun"]["clip"], "SHOOT");
  EXPECT_GT(Coord(run.dump("recoil"), 1), Coord(aiming, 1) + 1.5) << "kicked up by the recoil";
  const json& hold = run.dump("hold");
  EXPECT_EQ(hold["shooter"]["state"], "SHOING");
  EXPECT_EQ(hold["shooter"]["scope"], true);
  EXPECT_EQ(hold["shooter"]["lens"], true) << "the lens stays through the shot";
  // The round is not yet taken off; the count drops when the hold ends, as the next dump shows.
  EXPECT_EQ(hold["game"]["AmmoRemain"], 3);

  const json& reloading = run.dump("reloading");
  EXPECT_EQ(reloading["shooter"]["state"], "IDLE");
  EXPECT_EQ(reloading["shooter"]["scope"], false);
  EXPECT_EQ(reloading["shooter"]["lens"], false);
  EXPECT_EQ(reloading["game"]["AmmoRemain"], 2);
  // Reloading puts the game in MENUING with the reload menu on top, and GAMING returns when it is
  // done.
  EXPECT_EQ(reloading["game"]["state"], "MENUING");
  EXPECT_EQ(reloading["menus"]["visible"], json::array({"GamingMenu", "ReloadMenu"}));
  // Home is at x = 18 and the aim near -2, so a larger x means the camera is going back.
  EXPECT_GT(Coord(reloading, 0), Coord(aiming, 0) + 0.1) << "on its way home";

  const json& resumed = run.dump("resumed");
  EXPECT_EQ(resumed["game"]["state"], "GAMING");
  EXPECT_EQ(resumed["menus"]["visible"], json::array({"GamingMenu"}));
  // Exact again: the camera ends on its resting place, so repeated shots cannot make it drift.
  EXPECT_EQ(resumed["shooter"]["camera"], json::array({18.0, 3.5, 0.0}));
}

TEST(SniperFlow, LiftingEarlyAbortsTheBottomSixthCancelsAndTwoFingersDoNothing) {
  GameRun run;
  // Three tries with a pause between them. The first lifts after 0.2 s, before the glide is over;
  // the second aims fully, then drags to y = 150, inside the bottom sixth; the third puts two
  // fingers down at the same moment.
  ASSERT_EQ(run.Launch({Finger(1.0, "down", kW / 2, kH / 2), Finger(1.2, "up", kW / 2, kH / 2), At(1.25, "dump", "aborted"),
                        Finger(2.5, "down", kW / 2, kH / 2), Finger(3.0, "move", kW / 2, 150),
                        At(3.1, "dump", "overCancel"), Finger(3.2, "up", kW / 2, 150), At(3.25, "dump", "cancelled"),
                        Finger(4.5, "down", kW / 2, kH / 2), Finger(4.5, "down", kW / 3, kH / 2, 1),
                        At(4.6, "dump", "twoFingers"), Finger(5.0, "up", kW / 2, kH / 2),
                        Finger(5.0, "up", kW / 3, kH / 2, 1), At(5.1, "dump", "twoLifted"), At(5.2, "quit", true)},
                       {}, kRange),
            0)
      << run.output();
  for (const char* label : {"aborted", "cancelled"}) {
    const json& d = run.dump(label);
    EXPECT_EQ(d["shooter"]["state"], "IDLE") << label;
    EXPECT_EQ(d["menus"]["visible"], json::array({"GamingMenu"})) << label;
    // Neither way out uses a round.
    EXPECT_EQ(d["game"]["AmmoRemain"], 3) << label;
    EXPECT_EQ(d["game"]["state"], "GAMING") << label;
  }
  // Being over the cancel zone does not cancel by itself: the scope stays up until the finger
  // lifts, so it can still be dragged back.
  EXPECT_EQ(run.dump("overCancel")["shooter"]["state"], "AMING");
  for (const char* label : {"twoFingers", "twoLifted"}) {
    // Checked with both fingers down and after both are lifted, so neither the touch nor the
    // release counts as a shot.
    EXPECT_EQ(run.dump(label)["shooter"]["state"], "IDLE") << label;
    EXPECT_EQ(run.dump(label)["game"]["AmmoRemain"], 3) << label;
  }
}

TEST(SniperFlow, TheThirdShotWithoutAResultLosesTheMission) {
  GameRun run;
  std::vector<json> script = {At(0.3, "press", "OnClickStart"), At(1.0, "press", "OnClickGaming")};
  // Each shot: raise, fire after the glide, 1.4 s on the result, 0.5 s of reloading.
  // Aimed high, at the sky, so whoever walks the street is left alone.
  for (int i = 0; i < 3; ++i) {
    // The touches start at 2, 5 and 8 s. A shot released 0.6 s later needs 1.9 s to finish, so the
    // first is over at 4.5 and the second at 7.5, before the next touch.
    double t = 2.0 + i * 3.0;
    // 5/6 of 1920 is 1600, where the top band begins; 10 pixels less is the highest aim that still
    // raises the scope comfortably.
    script.push_back(Finger(t, "down", kW / 2, 5 * kH / 6 - 10));
    script.push_back(Finger(t + 0.6, "up", kW / 2, 5 * kH / 6 - 10));
  }
  // 0.3 s after the second reload ends, so play has resumed with one round left.
  script.push_back(At(7.8, "dump", "twoFired"));
  // The third release is at 8.6 and its hold ends at 10.0; this dump follows just after the
  // verdict.
  script.push_back(At(10.1, "dump", "lost"));
  // The menu is due at about 11.5, 1.5 s after the verdict.
  script.push_back(At(11.7, "dump", "loseMenu"));
  script.push_back(At(11.8, "quit", true));
  // A scripted run ends with its quit step and returns 0 even though the mission is lost; the code
  // for a loss belongs to autoplay.
  ASSERT_EQ(run.Launch(script, {{"MyMaxLevel", 1}}), 0) << run.output();

  const json& two = run.dump("twoFired");
  EXPECT_EQ(two["scene"], "Level1");
  EXPECT_EQ(two["game"]["state"], "GAMING");
  EXPECT_EQ(two["game"]["AmmoRemain"], 1);
  const json& lost = run.dump("lost");
  EXPECT_EQ(lost["game"]["AmmoRemain"], 0);
  EXPECT_EQ(lost["game"]["state"], "GAMEOVER");
  EXPECT_EQ(lost["shooter"]["state"], "IDLE");
  // Searches for the one name instead of comparing the list, since the test makes no claim about
  // which menus are up in the meantime.
  EXPECT_EQ(std::find(lost["menus"]["visible"].begin(), lost["menus"]["visible"].end(), "LoseMenu"),
            lost["menus"]["visible"].end())
      << "the lose menu waits 1.5 s";
  EXPECT_EQ(run.dump("loseMenu")["menus"]["visible"], json::array({"LoseMenu"}));
}

}  // namespace
}  // namespace flows
