// The end of a mission as a player sees it: the lose card says why, the win card's
// stars count the rounds it took, nothing of play (reload, HUD, aim hint) shows over
// a decided mission, and the street sound runs until the card comes up.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }
json Finger(double t, const char* phase, double x, double y) {
  return json{{"at", t}, {"touch", phase}, {"x", x}, {"y", y}};
}

bool Shows(const json& dump, const char* menu) {
  const json& v = dump["menus"]["visible"];
  return std::find(v.begin(), v.end(), menu) != v.end();
}

TEST(ResultCardsFlow, TheLoseCardSaysWhyAndTheWinCardsStarsCountTheRounds) {
  struct Case {
    int mission;
    const char* plan;
    const char* cause;  // nullptr: a win
    const char* text;
    int stars;
  };
  const Case cases[] = {
      {2, "Shopper", "bystander", "You shot a bystander.", 0},
      {3, "Banker", "wrongOrder", "Wrong target: take them in the order given.", 0},
      {1, "miss,miss,miss", "outOfRounds", "Out of rounds.", 0},
      {1, "wait:60", "escape", "The target got away.", 0},
      {3, "wait:60", "victimShot", "The victim was shot.", 0},
      {1, "", nullptr, nullptr, 3},
      {1, "miss", nullptr, nullptr, 2},
      {1, "miss,miss", nullptr, nullptr, 1},
      {3, "", nullptr, nullptr, 3},  // two targets, two shots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + " plan '" + c.plan + "'");
    GameRun run;
    std::vector<std::string> args = {"--autoplay", "--missions", std::to_string(c.mission)};
    if (*c.plan) args.insert(args.end(), {"--autoplay-plan", c.plan});
    const int rc = run.Launch({}, {{"MyMaxLevel", c.mission}}, args);
    EXPECT_EQ(rc, c.cause ? 1 : 0) << run.output();
    const json& card = run.dump("mission-" + std::to_string(c.mission));
    // Won or lost, the street plays on at the verdict and falls silent with the card.
    EXPECT_EQ(run.dump("mission-" + std::to_string(c.mission) + "-decided")["audio"]["Env"]["clip"], "BACKGROUNDROAD");
    EXPECT_EQ(card["audio"]["Env"]["clip"], nullptr);
    if (c.cause) {
      EXPECT_TRUE(Shows(card, "LoseMenu"));
      EXPECT_EQ(card["game"]["loseCause"], c.cause);
      EXPECT_EQ(card["menus"]["card"]["text"], c.text);
    } else {
      EXPECT_TRUE(Shows(card, "WinMenu"));
      EXPECT_EQ(card["menus"]["card"]["stars"], c.stars);
    }
  }
}

// Mission 1 played by hand, three rounds into the sky, a snapshot every other frame
// from the start menu to the lose card.
TEST(ResultCardsFlow, NothingOfPlayShowsOverADecidedMissionAndTheStreetRunsUntilTheCard) {
  std::vector<json> script = {At(0.3, "press", "OnClickStart"), At(1.0, "press", "OnClickGaming")};
  for (double at : {2.5, 6.0, 9.5}) {
    script.push_back(Finger(at, "down", 540, 1550));
    script.push_back(Finger(at + 0.7, "up", 540, 1550));
  }
  for (int frame = 6; frame <= 60 * 15; frame += 2) script.push_back(At(frame / 60.0, "dump", std::to_string(frame)));
  script.push_back(At(15.1, "quit", true));
  GameRun run;
  ASSERT_EQ(run.Launch(script), 0) << run.output();

  bool decided = false, cardSeen = false, hintSeen = false;
  for (const json& d : run.dumps()) {
    if (d["label"] == "end") continue;
    SCOPED_TRACE(d["label"].get<std::string>());
    const std::string state = d["game"]["state"];
    const bool hint = d["game"]["aimHint"] == true;
    if (hint) {
      hintSeen = true;
      EXPECT_EQ(state, "GAMING");
      EXPECT_EQ(d["shooter"]["state"], "IDLE");
      EXPECT_EQ(d["menus"]["visible"], json::array({"GamingMenu"}));
    }
    if (state == "GAMEOVER" || state == "GAMEWIN") decided = true;
    if (!decided) continue;
    EXPECT_EQ(state, "GAMEOVER") << "no state change after the verdict";
    for (const char* play : {"ReloadMenu", "GamingMenu", "AimingMenu"}) EXPECT_FALSE(Shows(d, play)) << play;
    EXPECT_FALSE(hint);
    if (Shows(d, "LoseMenu")) cardSeen = true;
    const json& env = d["audio"]["Env"]["clip"];
    EXPECT_EQ(env, cardSeen ? json(nullptr) : json("BACKGROUNDROAD")) << "silence before the card reads as a freeze";
  }
  EXPECT_TRUE(hintSeen);
  EXPECT_TRUE(decided);
  ASSERT_TRUE(cardSeen);
  EXPECT_EQ(run.dumps().back()["menus"]["card"]["text"], "Out of rounds.");
  EXPECT_EQ(run.dumps().back()["game"]["AmmoRemain"], 0);
}

}  // namespace
}  // namespace flows
