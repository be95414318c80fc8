// The global game state in the running game: stored keys, money, the clip, wins.
#include <climits>

#include "game/director/spine_fixture.h"

namespace game {
namespace {

using GameStateTest = SpineTest;

TEST_F(GameStateTest, FirstLaunchStoresDefaultsAndMarksANewcomer) {
  // Proves that the store is empty before Boot. The -1 fallbacks below then tell a stored default
  // from a key that was never written.
  ASSERT_FALSE(h.engine().settings().HasKey("MyMoney"));
  Boot();
  EXPECT_EQ(h.engine().settings().GetInt("MyMaxLevel", -1), 1);
  EXPECT_EQ(h.engine().settings().GetInt("MyMoney", -1), 0);
  EXPECT_TRUE(gm().IsNewComer);
  EXPECT_EQ(gm().MySofarLevel, 1);
  EXPECT_EQ(gm().MyMoney(), 0);
}

// The keys are set before Boot because the state reads them as it starts; the stored values also
// keep it from taking the player for a newcomer.
TEST_F(GameStateTest, LaterLaunchReadsTheStoredProgress) {
  h.engine().settings().SetInt("MyMaxLevel", 6);
  h.engine().settings().SetInt("MyMoney", 1234);
  Boot();
  EXPECT_FALSE(gm().IsNewComer);
  EXPECT_EQ(gm().MySofarLevel, 6);
  EXPECT_EQ(gm().MyMoney(), 1234);
  // The workshop balance starts at 0 and follows the next assignment.
  EXPECT_EQ(GameInformation::_Instance->Coin, 0.0f);
  int raised = 0, seen = 0;
  // The handler reads the balance itself, so seen shows that the new value is already in place
  // when the event is raised.
  gm().MoneyChangeEvent.Add(this, [&] { ++raised, seen = gm().MyMoney(); });
  gm().SetMyMoney(1500);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, 1500);
  EXPECT_EQ(h.engine().settings().GetInt("MyMoney"), 1500);
  EXPECT_EQ(GameInformation::_Instance->Coin, 1500.0f);
}

// The clip holds 0 to 3 bullets: 7 is stored as 3 and -2 as 0.
TEST_F(GameStateTest, ClipIsClampedAndChargeAlwaysEndsFull) {
  Boot();
  gm().SetAmmoRemain(7);
  EXPECT_EQ(gm().AmmoRemain(), 3);
  gm().SetAmmoRemain(-2);
  EXPECT_EQ(gm().AmmoRemain(), 0);

  engine::Object* ammo = h.world().Find("Canvas")->Find("GamingMenu/Ammo");
  gm().SetAmmoRemain(1);
  // Hides the second and third icons to match a single remaining bullet, so the loop at the end
  // shows that charging restores the icons as well as the count.
  ammo->GetChild(1)->SetActive(false);
  ammo->GetChild(2)->SetActive(false);
  gm().ChargeAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(ammo->GetChild(i)->activeSelf()) << i;
}

TEST_F(GameStateTest, ReloadConsumesOnlyWhilePlaying) {
  Boot();
  GameProcessMachine& fsm = *gm().GAMINGFSM;
  engine::Object* ammo = h.world().Find("Canvas")->Find("GamingMenu/Ammo");

  // Full clip outside play: nothing at all.
  fsm.ChangeState(GAMEPROCESSSTATE::GAMEWIN);
  gm().ToReloadAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 3);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);

  // A shot in play: a bullet and its icon go, the reload menu overlays.
  fsm.ChangeState(GAMEPROCESSSTATE::GAMING);
  gm().ToReloadAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 2);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  // Going from 3 bullets to 2 hides the icon at index 2: the new count is the index of the icon
  // that goes.
  EXPECT_FALSE(ammo->GetChild(2)->activeSelf());
  h.Step();
  EXPECT_TRUE(Visible("ReloadMenu"));
  EXPECT_TRUE(Visible("MainMenu")) << "the reload menu is an overlay";

  // The last bullet with nothing in flight loses.
  gm().SetAmmoRemain(1);
  // The previous shot left the state at MENUING, where no bullet is consumed, so play has to be
  // resumed before the last one can be fired.
  fsm.ChangeState(GAMEPROCESSSTATE::GAMING);
  gm().ToReloadAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 0);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER);
}

TEST_F(GameStateTest, EmptyClipWaitsForAFlyingProp) {
  Boot();
  gm().SetAmmoRemain(1);
  // ReadyToEnd set to false stands for a prop still in flight. The last bullet is spent as usual,
  // but the mission goes to the menu state instead of being lost.
  gm().ReadyToEnd = false;
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  gm().ToReloadAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 0);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  // Outside play an empty clip still ends the mission once the prop has landed.
  gm().ReadyToEnd = true;
  gm().ToReloadAmmo();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER);
}

// The level number, the event and the LOADING state all change within the call, while the scene is
// still StartMenu. The scene itself follows only after further frames.
TEST_F(GameStateTest, LoadLevelNamesTheMissionBeforeItLoads) {
  Boot();
  int levelEvents = 0;
  gm().LevelChangeEvent.Add(this, [&] { ++levelEvents; });
  gm().LoadLevel("Level7");
  EXPECT_EQ(gm().MySofarLevel, 7);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_EQ(scene(), "StartMenu");
  EXPECT_EQ(levelEvents, 1);
  EXPECT_TRUE(WaitForScene("Level7"));
}

// Each win adds 500: 100 becomes 600, then 1100. Winning mission 4 moves the current mission to 5,
// but the stored highest stays at 9 because 5 is lower.
TEST_F(GameStateTest, WinPaysEveryTimeAndRaisesTheHighestMissionOnlyUpward) {
  h.engine().settings().SetInt("MyMaxLevel", 9);
  h.engine().settings().SetInt("MyMoney", 100);
  Boot();
  GoToMission(4);
  gm().ToGameWin();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
  EXPECT_EQ(gm().MySofarLevel, 5);
  EXPECT_EQ(h.engine().settings().GetInt("MyMaxLevel"), 9);
  EXPECT_EQ(gm().MyMoney(), 600);
  // Already won: a second call (a late reward) pays again.
  gm().ToGameWin();
  EXPECT_EQ(gm().MyMoney(), 1100);
  EXPECT_EQ(h.engine().settings().GetInt("MyMoney"), 1100);
}

// Mission 16 is the last, so 17 is a marker one past the end, stored like any other highest
// mission.
TEST_F(GameStateTest, WinningTheLastMissionFinishesTheCampaign) {
  Boot();
  GoToMission(16);
  gm().ToGameWin();
  EXPECT_EQ(gm().MySofarLevel, 17);
  EXPECT_EQ(h.engine().settings().GetInt("MyMaxLevel"), 17);
}

TEST_F(GameStateTest, RewardsSaturateAtTheTopOfTheRange) {
  // Only 100 below the limit, so the reward of 500 would overflow by 400 and has to stop at
  // INT_MAX.
  h.engine().settings().SetInt("MyMoney", INT_MAX - 100);
  Boot();
  GoToMission(4);
  gm().ToGameWin();
  EXPECT_EQ(gm().MyMoney(), INT_MAX);
  EXPECT_EQ(h.engine().settings().GetInt("MyMoney"), INT_MAX);
  EXPECT_EQ(GameInformation::_Instance->CoinAsMoney(), INT_MAX);
  // The cast comes before the multiplication so that the product is formed in 64 bits. The sum is
  // minus three times INT_MAX, which stops at INT_MIN.
  gm().AddMoney(-static_cast<std::int64_t>(INT_MAX) * 4);
  EXPECT_EQ(gm().MyMoney(), INT_MIN);
}

TEST_F(GameStateTest, MuteReachesTheSoundManager) {
  Boot();
  gm().SetIsMute(true);
  // The environment channel follows the mute at once; the shop channel stays unmuted because no
  // shop sound is requested in between.
  EXPECT_TRUE(sound().EnvAudioSource->mute);
  EXPECT_FALSE(sound().ShopAudioSource->mute);
  gm().SetIsMute(false);
  EXPECT_FALSE(sound().EnvAudioSource->mute);
}

}  // namespace
}  // namespace game
