// The briefing a player reads: the pre-mission card pictures every target of the
// mission, in the target list's order, beside the labels, small but on the card; and
// on the bot's way from one mission to the next it pictures only the one briefed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Runs the launcher up to the pre-mission card and checks the target portraits listed in its JSON
// dumps. One test opens the card for chosen missions and compares names, order and rectangles with
// the card's own. The other lets the bot play from mission 1 to 2 and samples the screen often
// enough to catch the briefing in between.
json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

// prefix + n, built so that GCC 12 raises no false -Wrestrict on it.
std::string Named(const char* prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

std::vector<std::string> Actors(const json& portraits) {
  std::vector<std::string> out;
  for (const json& p : portraits) out.push_back(p["actor"]);
  return out;
}

// The pointer leads into `dump`, so it is valid only as long as that dump is. Null means that no
// graphic has this path.
const json* Graphic(const json& dump, const std::string& path) {
  for (const json& g : dump["ui"]["graphics"])
    if (g["path"] == path) return &g;
  return nullptr;
}

TEST(BriefingFlow, TheCardPicturesEveryTargetInOrderOnTheCard) {
  const struct {
    int mission;
    std::vector<std::string> targets;
  } cases[] = {
      {1, {"Pickpocket"}},
      {3, {"Bodyguard", "Banker"}},
      {11, {"Boss", "Bodyguard"}},
      {16, {"Bodyguard", "Aide", "General"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Named("mission ", c.mission));
    GameRun run;
    ASSERT_EQ(run.Launch({At(0.3, "press", "OnClickStart"), At(1.5, "dump", "brief"), At(1.6, "quit", true)},
                         {{"MyMaxLevel", c.mission}}, {"--width", "540", "--height", "960"}),
              0)
        << run.output();
    const json& d = run.dump("brief");
    ASSERT_EQ(d["scene"], Named("Level", c.mission));
    ASSERT_TRUE(d["ui"]["portraits"].is_array()) << d["ui"].dump();
    EXPECT_EQ(Actors(d["ui"]["portraits"]), c.targets);
    const json* card = Graphic(d, "Canvas/BeforeGameMenu/Card");
    ASSERT_TRUE(card);
    // A rect is x, y, width and height, so its far edges are x + w and y + h.
    const double cx = (*card)["rect"][0], cy = (*card)["rect"][1], cw = (*card)["rect"][2], ch = (*card)["rect"][3];
    // Starts below zero so that a first portrait at x = 0 would still pass the strict comparison.
    double right = -1;
    for (const json& p : d["ui"]["portraits"]) {
      SCOPED_TRACE(p["actor"].get<std::string>());
      const double x = p["rect"][0], y = p["rect"][1], w = p["rect"][2], h = p["rect"][3];
      EXPECT_GE(x, cx);
      EXPECT_GE(y, cy);
      EXPECT_LE(x + w, cx + cw);
      EXPECT_LE(y + h, cy + ch);
      // The floor is 0.09 * 960 = 86.4 pixels on this 540 x 960 screen.
      EXPECT_GE(h, 0.09 * 960) << "big enough to make out a cap or a coat";
      EXPECT_GT(x, right) << "side by side, left to right in the list's order";
      right = x + w;
    }
  }
}

TEST(BriefingFlow, OnTheBotsWayToMissionTwoTheCardPicturesOnlyTheMissionBeingBriefed) {
  std::vector<json> script;
  // Dumps every 0.05 s from 3.0 to 12.0, 181 in all, because the moment the bot reaches the second
  // briefing is not fixed in the script.
  for (int i = 60; i <= 240; ++i) script.push_back(At(i * 0.05, "dump", Named("t", i)));
  GameRun run;
  ASSERT_EQ(run.Launch(script, {}, {"--autoplay", "--missions", "1-2"}), 0) << run.output();
  bool pictured = false;
  for (const json& d : run.dumps()) {
    const json& p = d["ui"]["portraits"];
    // Dumps taken while no card pictures anyone have nothing to check.
    if (!p.is_array() || p.empty()) continue;
    SCOPED_TRACE(d["label"].get<std::string>());
    EXPECT_EQ(d["scene"], Named("Level", d["game"]["MySofarLevel"].get<int>()));
    for (const std::string& a : Actors(p)) {
      const json& left = d["mission"]["targets"];
      // A portrait left over from mission 1 would not be among the current mission's targets.
      EXPECT_NE(std::find(left.begin(), left.end(), a), left.end()) << a;
    }
    pictured = pictured || Actors(p) == std::vector<std::string>{"Umbrella"};
  }
  // Without this the test would pass even if no dump had caught a portrait.
  EXPECT_TRUE(pictured) << "mission 2's briefing pictured its target";
}

}  // namespace
}  // namespace flows
