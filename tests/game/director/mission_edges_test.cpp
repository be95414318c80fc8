// Edges of the mission flow that a wrong line would break without another test
// noticing: the level-changed event's timing, the scope lowered on the way to the
// start scene, the sixteenth mission reached both ways, the street falling silent.
#include "game/director/spine_fixture.h"
#include "game/sniper/shooter.h"

namespace game {
namespace {

using MissionEdgesTest = SpineTest;

// Raised once by a load and once by a win, after the number has changed, so that its
// subscribers (labels, the director) read the new one.
TEST_F(MissionEdgesTest, LevelEventSubscribersReadTheNewMissionNumber) {
  Boot();
  std::vector<int> seen;
  gm().LevelChangeEvent.Add(this, [&] { seen.push_back(gm().MySofarLevel); });
  gm().LoadLevel("Level3");
  EXPECT_EQ(seen, std::vector<int>{3}) << "a load";
  ASSERT_TRUE(WaitForScene("Level3"));
  seen.clear();
  GoToMission(4);
  seen.clear();
  gm().ToGameWin();
  EXPECT_EQ(seen, std::vector<int>{5}) << "a win";
  gm().LevelChangeEvent.Remove(this);
}

// Leaving a mission for the start scene with the scope up lowers it: the next mission
// must not begin aiming.
TEST_F(MissionEdgesTest, BackToTheStartSceneLowersTheScope) {
  Boot();
  GoToMission(2);
  Shooter* shooter = Shooter::OfMainCamera();
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(shooter->operatestate, nullptr);
  shooter->operatestate->ChangeState(OPERATESTATE::AMING);
  ASSERT_EQ(shooter->GetOperateState(), OPERATESTATE::AMING);
  ui().OnClickToMainMenu();
  EXPECT_EQ(shooter->GetOperateState(), OPERATESTATE::IDLE);
}

// The last mission is reached both ways a player gets there: the start control with
// it stored as the highest, and "next" after winning the one before.
TEST_F(MissionEdgesTest, TheSixteenthMissionIsReachable) {
  h.engine().settings().SetInt("MyMaxLevel", 16);
  Boot();
  ui().OnClickStart();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_TRUE(WaitForScene("Level16"));
  GoToMission(15);
  gm().ToGameWin();
  director().LoadNextLevel();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_TRUE(WaitForScene("Level16"));
  EXPECT_EQ(gm().MySofarLevel, 16);
}

// A won mission's street falls silent once its result card is up.
TEST_F(MissionEdgesTest, TheStreetSoundStopsWithTheWin) {
  Boot();
  GoToMission(3);
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  h.Step();
  ASSERT_EQ(sound().PlayingOn(sound().EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDROAD);
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMEWIN);
  ASSERT_TRUE(h.StepUntil([&] { return Visible("WinMenu"); }, 3));
  h.Step();
  EXPECT_NE(sound().PlayingOn(sound().EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDROAD);
}

}  // namespace
}  // namespace game
