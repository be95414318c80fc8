// Missions 5-16 played through the launcher by the autoplay bot, one table row a
// mission: the bot wins with the gun of the difficulty curve (one hit a target), one
// level less only wounds, a bystander's death loses, three misses lose, and where the
// story has an escape or a shooter, holding fire until it happens loses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/workshop/game_data.h"
#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

struct Mission {
  int n;
  int gun;                // the gun a one-hit kill needs: the difficulty curve of README
  const char* first;      // the first target the bot shoots
  const char* bystander;  // someone whose death loses
  const char* runsOut;    // how it ends if nobody fires: "escape", "victimShot" or nullptr
};

// Everyone starts with 2 damage (mission 15: 3) and gives way above ceil(n / 2).
const Mission kMissions[] = {
    {5, 2, "Hitman", "Waiter", "escape"},     {6, 2, "Smuggler", "Courier", "escape"},
    {7, 3, "Spy", "GateGuard", "escape"},     {8, 3, "Driver", "Robber", "escape"},
    {9, 4, "Leader", "Passerby", "escape"},   {10, 4, "Informer", "Seller", nullptr},
    {11, 5, "Boss", "Shopper", "escape"},     {12, 5, "Courier", "Doorman", "escape"},
    {13, 6, "Cyclist", "WalkerA", "escape"},  {14, 6, "Chef", "DinerA", nullptr},
    {15, 6, "Gunman", "Hostage", "victimShot"}, {16, 7, "Bodyguard", "Doorman", "escape"},
};

int StartDamage(int n) { return n == 15 ? 3 : 2; }

std::string Label(int n, const std::string& what = "") {
  return "mission-" + std::to_string(n) + (what.empty() ? "" : "-" + what);
}

// Missions n..last (last 0: n alone), started from the start control.
int Play(GameRun& run, int n, int gun, const std::string& plan = "", int last = 0) {
  game::GameData save;
  save.maxLevelGun = gun;
  const auto bytes = game::EncodeGameData(save);
  run.WriteFile("GameData.data", std::string(bytes.begin(), bytes.end()));
  const std::string missions = std::to_string(n) + (last ? "-" + std::to_string(last) : "");
  std::vector<std::string> args = {"--autoplay", "--missions", missions};
  if (!plan.empty()) {
    args.push_back("--autoplay-plan");
    args.push_back(plan);
  }
  return run.Launch({}, {{"MyMaxLevel", n}}, args);
}

const json& Actor(const json& dump, const std::string& name) {
  for (const json& a : dump["mission"]["actors"])
    if (a["name"] == name) return a;
  throw std::runtime_error("no actor " + name);
}

json Tips() {
  std::ifstream in(std::string(SF_SOURCE_DIR) + "/assets/resources/MissionTips.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

bool Says(const GameRun& run, const std::string& line) { return run.output().find(line) != std::string::npos; }

TEST(LateMissions, TheBotWinsEachWithTheCurvesGunAndIsPaidTheReward) {
  const json tips = Tips();
  int last = 0;
  for (const Mission& m : kMissions) {
    SCOPED_TRACE(m.n);
    GameRun run;
    ASSERT_EQ(Play(run, m.n, m.gun), 0) << run.output();
    const json& decided = run.dump(Label(m.n, "decided"));
    EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
    EXPECT_EQ(decided["mission"]["targets"], json::array());
    const int reward = tips["Level" + std::to_string(m.n)]["Reward"].get<int>();
    EXPECT_EQ(decided["game"]["MyMoney"], reward);
    EXPECT_GT(reward, last) << "rewards grow mission by mission";
    last = reward;
    // One hit a target: as many shots as the list was long.
    const int targets = static_cast<int>(run.dump(Label(m.n, "shot-1"))["mission"]["targets"].size());
    EXPECT_TRUE(Says(run, "mission " + std::to_string(m.n) + ": won, " + std::to_string(targets) + " shot"))
        << run.output();
  }
  EXPECT_EQ(last, 8000);
  EXPECT_EQ(tips["Level4"]["Reward"], 500);
}

// The last mission as a player comes to it: the fifteenth won, then "next".
TEST(LateMissions, NextAfterTheFifteenthPlaysTheLast) {
  const json tips = Tips();
  GameRun run;
  ASSERT_EQ(Play(run, 15, 7, "", 16), 0) << run.output();
  EXPECT_TRUE(Says(run, "mission 15: won")) << run.output();
  const json& decided = run.dump(Label(16, "decided"));
  EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
  EXPECT_EQ(decided["game"]["MyMoney"], tips["Level15"]["Reward"].get<int>() + tips["Level16"]["Reward"].get<int>());
}

TEST(LateMissions, OneGunLevelLessOnlyWounds) {
  for (const Mission& m : kMissions) {
    SCOPED_TRACE(m.n);
    GameRun run;
    Play(run, m.n, m.gun - 1, m.first);
    const json& a = Actor(run.dump(Label(m.n, "shot-1")), m.first);
    EXPECT_FALSE(a["dead"]);
    EXPECT_EQ(a["damage"], StartDamage(m.n) + m.gun - 1);
    EXPECT_EQ(a["damage"], (m.n + 1) / 2) << "right at the threshold: one more point would kill";
  }
}

TEST(LateMissions, ABystandersDeathLoses) {
  for (const Mission& m : kMissions) {
    SCOPED_TRACE(m.n);
    GameRun run;
    ASSERT_EQ(Play(run, m.n, m.gun, m.bystander), 1) << run.output();
    EXPECT_TRUE(Says(run, "mission " + std::to_string(m.n) + ": lost, 1 shot")) << run.output();
    const json& decided = run.dump(Label(m.n, "decided"));
    EXPECT_EQ(decided["game"]["state"], "GAMEOVER");
    EXPECT_EQ(decided["game"]["loseCause"], "bystander");
    EXPECT_TRUE(Actor(decided, m.bystander)["dead"]);
  }
}

TEST(LateMissions, ThreeMissesLose) {
  for (const Mission& m : kMissions) {
    SCOPED_TRACE(m.n);
    GameRun run;
    ASSERT_EQ(Play(run, m.n, m.gun, "miss,miss,miss"), 1) << run.output();
    EXPECT_TRUE(Says(run, "mission " + std::to_string(m.n) + ": lost, 3 shots")) << run.output();
    const json& decided = run.dump(Label(m.n, "decided"));
    EXPECT_EQ(decided["game"]["AmmoRemain"], 0);
    EXPECT_EQ(decided["game"]["loseCause"], "outOfRounds");
    EXPECT_FALSE(Actor(decided, m.first)["dead"]);
  }
}

TEST(LateMissions, HoldingFireLetsTheEscapeOrTheShooterHappen) {
  for (const Mission& m : kMissions) {
    if (!m.runsOut) continue;
    SCOPED_TRACE(m.n);
    GameRun run;
    ASSERT_EQ(Play(run, m.n, m.gun, "wait:200"), 1) << run.output();
    EXPECT_TRUE(Says(run, "mission " + std::to_string(m.n) + ": lost, 0 shots")) << run.output();
    const json& decided = run.dump(Label(m.n, "decided"));
    EXPECT_EQ(decided["game"]["state"], "GAMEOVER");
    EXPECT_EQ(decided["game"]["loseCause"], m.runsOut);
  }
}

TEST(LateMissions, OrderedGroupsLoseOnTheWrongFirstKill) {
  for (const auto& [n, gun, second] : {std::tuple{9, 4, "Partner"}, std::tuple{15, 6, "Caller"},
                                       std::tuple{16, 7, "General"}}) {
    SCOPED_TRACE(n);
    GameRun run;
    ASSERT_EQ(Play(run, n, gun, second), 1) << run.output();
    const json& decided = run.dump(Label(n, "decided"));
    EXPECT_EQ(decided["mission"]["byOrder"], true);
    EXPECT_EQ(decided["game"]["loseCause"], "wrongOrder");
    EXPECT_TRUE(Actor(decided, second)["dead"]);
  }
}

TEST(LateMissions, StoryPropsFallOnTheirTargets) {
  // The crane's load on the partner once the leader is down; the corner sign on the
  // cyclist; the restaurant's sign on the chef at his grill.
  for (const auto& [n, gun, plan, victim] : {std::tuple{9, 4, "Leader,CraneLoad", "Partner"},
                                             std::tuple{13, 6, "wait:1.5,CornerSign", "Cyclist"},
                                             std::tuple{14, 6, "wait:1,RestaurantSign", "Chef"}}) {
    SCOPED_TRACE(n);
    GameRun run;
    ASSERT_EQ(Play(run, n, gun, plan), 0) << run.output();
    const json& decided = run.dump(Label(n, "decided"));
    EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
    EXPECT_TRUE(Actor(decided, victim)["dead"]);
  }
}

TEST(LateMissions, TheCraneLoadBouncesFromTheLeaderOntoHisPartner) {
  // Shot down as the pair pass under the crane, the load falls on the leader and
  // bounces onto the partner: both targets, in their order, with a single round.
  GameRun run;
  ASSERT_EQ(Play(run, 9, 4, "wait:4.2,CraneLoad"), 0) << run.output();
  EXPECT_TRUE(Says(run, "mission 9: won, 1 shot")) << run.output();
  const json& shot = run.dump(Label(9, "shot-1"));
  EXPECT_FALSE(Actor(shot, "Leader")["dead"]);
  EXPECT_FALSE(Actor(shot, "Partner")["dead"]);
  const json& decided = run.dump(Label(9, "decided"));
  EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
  EXPECT_TRUE(Actor(decided, "Leader")["dead"]);
  EXPECT_TRUE(Actor(decided, "Partner")["dead"]);
}

}  // namespace
}  // namespace flows
