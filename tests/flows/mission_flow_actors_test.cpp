// Missions played through the launcher by the autoplay bot: wins, the ways to
// lose, props that fall, the shooter at the fountain. A QA plan (--autoplay-plan)
// makes the bot shoot someone else, or wait, where a test needs it.
#include <gtest/gtest.h>

#include <string>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

// Plays mission n (from the start control, so MyMaxLevel is n) with an optional plan.
int Play(GameRun& run, int n, const std::string& plan = "") {
  // The same n goes into --missions and, below, into MyMaxLevel, because the bot refuses to start
  // at a mission the start control does not lead to, as the last test shows.
  std::vector<std::string> args = {"--autoplay", "--missions", std::to_string(n)};
  // An empty plan leaves the flag out altogether, so the bot picks its shots itself.
  if (!plan.empty()) {
    args.push_back("--autoplay-plan");
    args.push_back(plan);
  }
  // The result is the launcher's exit code: the tests expect 0 for a win, 1 for a lost mission or
  // a start it refuses, and 2 for a range it cannot use.
  return run.Launch({}, {{"MyMaxLevel", n}}, args);
}

// Tests subtract two of these times to measure a delay, so the loading before play does not
// matter.
double Time(const GameRun& run, const std::string& label) { return run.dump(label)["time"].get<double>(); }

// The reference points into the dump passed in, so that document must outlive it. An unknown name
// throws, which gtest reports as a failure of the running test instead of going on with a wrong
// actor.
const json& Actor(const json& dump, const std::string& name) {
  for (const json& a : dump["mission"]["actors"])
    if (a["name"] == name) return a;
  throw std::runtime_error("no actor " + name);
}

// Same contract as Actor, for the props list.
const json& Prop(const json& dump, const std::string& name) {
  for (const json& p : dump["mission"]["props"])
    if (p["name"] == name) return p;
  throw std::runtime_error("no prop " + name);
}

TEST(MissionFlowActors, AutoplayWinsMissionsOneToFour) {
  GameRun run;
  // No preferences are given, so play starts from the fresh defaults of mission 1 and no money,
  // and the four missions follow each other in one run.
  ASSERT_EQ(run.Launch({}, {}, {"--autoplay", "--missions", "1-4"}), 0) << run.output();
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NE(run.output().find("mission " + std::to_string(n) + ": won"), std::string::npos) << run.output();
    const json& d = run.dump("mission-" + std::to_string(n));
    EXPECT_EQ(d["scene"], "Level" + std::to_string(n));
    EXPECT_EQ(d["game"]["state"], "GAMEWIN");
    // A won mission leaves nobody on the target list.
    EXPECT_EQ(d["mission"]["targets"], json::array());
  }
  const json& end = run.dump("end");
  EXPECT_EQ(end["settings"]["MyMaxLevel"], 5) << "raised by play only";
  // The rewards add up over the run: 1150 after four wins from an empty purse.
  EXPECT_EQ(end["game"]["MyMoney"], 100 + 200 + 350 + 500);
}

TEST(MissionFlowActors, AWinPaysTheRewardRaisesTheMissionAndShowsTheWinMenuLater) {
  GameRun run;
  ASSERT_EQ(Play(run, 1), 0) << run.output();
  // A mission's dumps come in this order: mission-N-shot-K at each shot, mission-N-decided at the
  // verdict, and mission-N once its menu is up.
  const json& shot = run.dump("mission-1-shot-1");
  EXPECT_TRUE(Actor(shot, "Pickpocket")["dead"]);
  EXPECT_EQ(shot["game"]["state"], "GAMING") << "the verdict waits a second";
  const json& decided = run.dump("mission-1-decided");
  EXPECT_NEAR(Time(run, "mission-1-decided") - Time(run, "mission-1-shot-1"), 1.0, 0.05);
  EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
  EXPECT_EQ(decided["game"]["MyMoney"], 100);
  // Both the running game's level and the stored one move from 1 to 2 at the verdict, before the
  // menu appears.
  EXPECT_EQ(decided["game"]["MySofarLevel"], 2);
  EXPECT_EQ(decided["settings"]["MyMaxLevel"], 2);
  EXPECT_EQ(Actor(decided, "Pickpocket")["state"], "STOP");
  const json& shown = run.dump("mission-1");
  // The menu comes 1.5 s after the verdict, so about 2.5 s after the shot.
  EXPECT_NEAR(Time(run, "mission-1") - Time(run, "mission-1-decided"), 1.5, 0.05);
  EXPECT_EQ(shown["menus"]["visible"], json::array({"WinMenu"}));
}

TEST(MissionFlowActors, ABystandersDeathLosesOneSecondLater) {
  GameRun run;
  // The plan names a bystander, and the loss turns the exit code into 1.
  ASSERT_EQ(Play(run, 2, "Shopper"), 1);
  EXPECT_NE(run.output().find("mission 2: lost, 1 shot"), std::string::npos) << run.output();
  EXPECT_TRUE(Actor(run.dump("mission-2-shot-1"), "Shopper")["dead"]);
  EXPECT_NEAR(Time(run, "mission-2-decided") - Time(run, "mission-2-shot-1"), 1.0, 0.05);
  const json& decided = run.dump("mission-2-decided");
  EXPECT_EQ(decided["game"]["state"], "GAMEOVER");
  // The real target is still listed, so the loss comes from the bystander's death and not from how
  // the targets fared.
  EXPECT_EQ(decided["mission"]["targets"], json::array({"Umbrella"}));
  EXPECT_EQ(run.dump("mission-2")["menus"]["visible"], json::array({"LoseMenu"}));
  // A loss leaves the stored progress where it was.
  EXPECT_EQ(run.dump("end")["settings"]["MyMaxLevel"], 2);
}

TEST(MissionFlowActors, AnOrderedPairShotInTheWrongOrderLosesInTheRightOrderWins) {
  GameRun wrong;
  // The Banker is second in the order, so shooting him first breaks it.
  ASSERT_EQ(Play(wrong, 3, "Banker"), 1);
  const json& lost = wrong.dump("mission-3-decided");
  EXPECT_EQ(lost["game"]["state"], "GAMEOVER");
  EXPECT_EQ(lost["mission"]["byOrder"], true);
  // A kill out of turn does not strike the victim off: the list keeps both names although the
  // Banker is dead.
  EXPECT_EQ(lost["mission"]["targets"], json::array({"Bodyguard", "Banker"}));
  EXPECT_TRUE(Actor(lost, "Banker")["dead"]);

  GameRun right;
  ASSERT_EQ(Play(right, 3), 0) << right.output();
  // At the second shot the Bodyguard has already left the list, while the Banker's entry is still
  // there.
  EXPECT_EQ(right.dump("mission-3-shot-2")["mission"]["targets"], json::array({"Banker"}));
  EXPECT_EQ(right.dump("mission-3-decided")["game"]["state"], "GAMEWIN");
}

TEST(MissionFlowActors, APropPushedByTheLastRoundHoldsOffTheLossUntilItLands) {
  GameRun run;
  // Plan entries are separated by commas and used one per shot. The clip holds three rounds, so
  // two misses make the Billboard the target of the last one.
  ASSERT_EQ(Play(run, 1, "miss,miss,Billboard"), 1);
  const json& pushed = run.dump("mission-1-shot-3");
  EXPECT_EQ(Prop(pushed, "Billboard")["pushes"], 1);
  // No longer kinematic, the prop is now moved by the physics and can fall.
  EXPECT_EQ(Prop(pushed, "Billboard")["kinematic"], false);
  // ReadyToEnd is false while the prop is falling and is true again in the decided dump below.
  // This is what holds the verdict back.
  EXPECT_EQ(pushed["game"]["ReadyToEnd"], false);
  EXPECT_FALSE(Actor(pushed, "Pickpocket")["dead"]);
  // Without the prop the empty clip would lose 1.4 s after the shot.
  const json& decided = run.dump("mission-1-decided");
  EXPECT_EQ(decided["game"]["state"], "GAMEOVER");
  EXPECT_EQ(decided["game"]["AmmoRemain"], 0);
  EXPECT_EQ(decided["game"]["ReadyToEnd"], true);
  // More than 2.5 s against the usual 1.4 s shows that the loss waited for the landing.
  EXPECT_GT(Time(run, "mission-1-decided") - Time(run, "mission-1-shot-3"), 2.5);
}

TEST(MissionFlowActors, APropLandingOnSomeoneMarkedShouldBeHitKillsAnAllowedTarget) {
  GameRun run;
  // The wait comes first, then the one shot, which hits the prop and not a person.
  ASSERT_EQ(Play(run, 4, "wait:3,Pallet"), 0) << run.output();
  const json& shot = run.dump("mission-4-shot-1");
  EXPECT_EQ(Actor(shot, "Buyer")["ShouldBeKill"], false) << "no hand-over yet: he may not be shot";
  EXPECT_EQ(Prop(shot, "Pallet")["pushes"], 1);
  const json& decided = run.dump("mission-4-decided");
  EXPECT_EQ(decided["game"]["state"], "GAMEWIN");
  EXPECT_TRUE(Actor(decided, "Buyer")["dead"]);
  EXPECT_EQ(Actor(decided, "Buyer")["ShouldBeKill"], true) << "the fall made him an allowed kill";
  EXPECT_FALSE(Actor(decided, "Courier")["dead"]);
  // If the verdict takes about 1 s after the death, as in mission 1, the fall has less than 0.6 s.
  EXPECT_LT(Time(run, "mission-4-decided") - Time(run, "mission-4-shot-1"), 1.6) << "a short fall, then the verdict";
  EXPECT_NE(run.output().find("mission 4: won, 1 shot"), std::string::npos) << run.output();
}

TEST(MissionFlowActors, AShooterKilledWhileAimingSavesHisVictim) {
  // The bodyguard reaches the fountain about 7.5 s into play and fires 4 s later.
  GameRun saved;
  // With arrival at about 7.5 s and the shot at about 11.5 s, a wait of 8.5 s catches him while he
  // aims.
  ASSERT_EQ(Play(saved, 3, "wait:8.5,Bodyguard"), 0) << saved.output();
  const json& shot = saved.dump("mission-3-shot-1");
  EXPECT_TRUE(Actor(shot, "Bodyguard")["dead"]);
  // Checked in the last dump of the mission rather than at the shot, so a death in between would
  // show.
  EXPECT_FALSE(Actor(saved.dump("mission-3"), "Informant")["dead"]);

  GameRun late;
  // 14 s is past the 11.5 s at which he fires, so the victim is dead before the bot acts.
  ASSERT_EQ(Play(late, 3, "wait:14"), 1);
  const json& lost = late.dump("mission-3-decided");
  EXPECT_TRUE(Actor(lost, "Informant")["dead"]);
  EXPECT_EQ(lost["game"]["state"], "GAMEOVER");
  // No shot was counted, so the loss is due to the Informant's death alone.
  EXPECT_NE(late.output().find("mission 3: lost, 0 shots"), std::string::npos) << late.output();
}

TEST(MissionFlowActors, AnEscapeLoses) {
  GameRun run;
  // The wait outlasts the mission, so the bot does not fire before the target gets away.
  ASSERT_EQ(Play(run, 1, "wait:999"), 1);
  EXPECT_NE(run.output().find("mission 1: lost, 0 shots"), std::string::npos) << run.output();
  const json& decided = run.dump("mission-1-decided");
  EXPECT_EQ(decided["game"]["state"], "GAMEOVER");
  EXPECT_FALSE(Actor(decided, "Pickpocket")["dead"]);
  EXPECT_EQ(Actor(decided, "Pickpocket")["state"], "STOP");
  const json& at = Actor(decided, "Pickpocket")["position"];
  // Element 0 of the position is x; being beyond 33 shows he walked his way to the end instead of
  // being stopped on it.
  EXPECT_GT(at[0].get<double>(), 33) << "at the bus stop";
}

TEST(MissionFlowActors, TheBotStartsOnlyWhereTheStartControlLeads) {
  GameRun run;
  // The range begins at 3 while the start control leads to 2, so the run ends with 1 and names the
  // preference that would allow it.
  EXPECT_EQ(run.Launch({}, {{"MyMaxLevel", 2}}, {"--autoplay", "--missions", "3-4"}), 1);
  EXPECT_NE(run.output().find("--pref MyMaxLevel=3"), std::string::npos) << run.output();
  EXPECT_EQ(run.dump("end")["settings"]["MyMaxLevel"], 2) << "the bot changes nothing itself";
  // Below the first mission, reversed, past the last one (16) and not a number: each is refused
  // with 2, which keeps a bad command line apart from a lost mission.
  for (const char* bad : {"0", "5-3", "2-17", "x"}) {
    GameRun r;
    EXPECT_EQ(r.Launch({}, {}, {"--autoplay", "--missions", bad}), 2) << bad;
  }
}

}  // namespace
}  // namespace flows
