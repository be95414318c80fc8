// The mission-flow controls of the menus: the interstitial on every second press,
// the extra-cash reward, the mission list's requests; and SaveObject.
#include <functional>

#include "game/ui/save_object.h"
#include "menu_fixture.h"

namespace game {
namespace {

using FlowButtonsTest = MenuStackTest;

// The flag starts true and flips at each press; the advert is asked for on the press that finds it
// false. At mission 5 four presses therefore ask 0, 1, 1, 2 times in total. With missions 1, 2, 5,
// 5 the second press has its turn but is too early in the game, yet it still flips the flag, so
// the third press is a quiet one and the fourth asks.
TEST_F(FlowButtonsTest, InterstitialsComeOnEverySecondPressFromMission3On) {
  GameManagerSig& gm = GameManagerSig::Instance();
  struct Case {
    const char* name;
    std::function<void(UIManager&)> press;
    std::vector<int> missions;  // MySofarLevel at each press
    std::vector<int> asked;     // interstitials asked for after each press
  };
  const Case cases[] = {
      {"next, mission 5", [](UIManager& u) { u.OnClickNextLevel(); }, {5, 5, 5, 5}, {0, 1, 1, 2}},
      {"next, missions 1 and 2 still flip the flag", [](UIManager& u) { u.OnClickNextLevel(); }, {1, 2, 5, 5}, {0, 0, 0, 1}},
      {"main menu, mission 4", [](UIManager& u) { u.OnClickToMainMenuAD(); }, {4, 4, 4}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one UIManager, so flags and counter must go back to their start or a case
    // would begin on the wrong turn.
    ui->_ad_next = ui->_ad_mainmenu = ui->_ad_repeat = true;
    ui->analyticsInterEvent.recorded = 0;
    for (size_t i = 0; i < c.missions.size(); ++i) {
      gm.MySofarLevel = c.missions[i];
      c.press(*ui);
      EXPECT_EQ(ui->analyticsInterEvent.recorded, c.asked[i]) << "press " << i + 1;
    }
  }
  // The three buttons alternate on their own.
  ui->_ad_next = ui->_ad_mainmenu = ui->_ad_repeat = true;
  // One press on each of two buttons: had they shared a flag, the second press would have turned
  // it back to true.
  gm.MySofarLevel = 6;
  ui->OnClickNextLevel();
  ui->OnClickToMainMenuAD();
  EXPECT_FALSE(ui->_ad_next);
  EXPECT_FALSE(ui->_ad_mainmenu);
  EXPECT_TRUE(ui->_ad_repeat);
}

TEST_F(FlowButtonsTest, TheAdvertisingVariantsLogOnTheirSecondPressWhateverTheMission) {
  GameManagerSig& gm = GameManagerSig::Instance();
  // The mission is too low for an interstitial, which separates the log line, tied to the press
  // count alone, from the interstitial, which also depends on the mission.
  gm.MySofarLevel = 1;
  ui->OnClickToMainMenuAD();
  EXPECT_FALSE(h.Logged("广告"));
  ui->OnClickToMainMenuAD();
  EXPECT_EQ(h.CountLogged("广告"), 1);
  EXPECT_EQ(ui->analyticsInterEvent.recorded, 0) << "no interstitial below mission 3";

  // Repeat after a win steps back to the mission just played, advert or not.
  gm.MySofarLevel = 7;
  // The first repeat only steps back, 7 to 6. The second goes 6 to 5, adds the second log line and
  // asks for the first interstitial.
  ui->OnRepeatAD();
  EXPECT_EQ(gm.MySofarLevel, 6);
  ui->OnRepeatAD();
  EXPECT_EQ(gm.MySofarLevel, 5);
  EXPECT_EQ(h.CountLogged("广告"), 2);
  EXPECT_EQ(ui->analyticsInterEvent.recorded, 1);
}

TEST_F(FlowButtonsTest, ExtraCashPaysTwiceTheMissionJustWonAndShowsThreeTimesIt) {
  GameManagerSig& gm = GameManagerSig::Instance();
  // The sums below rest on this reward: 100 + 2 x 500 = 1100 is paid in, while 3 x 500 = 1500 is
  // shown as "+1.5K".
  ASSERT_EQ(gm.LevelDict.at("Level4").Reward, 500);
  gm.SetMyMoney(100);
  gm.MySofarLevel = 5;  // after winning mission 4
  ui->HandleUserEarnedReward();
  EXPECT_EQ(gm.MyMoney(), 1100);
  EXPECT_EQ(ui->rewardText(), "+1.5K");
}

TEST_F(FlowButtonsTest, MissionListRequestsOverlayTheMainMenu) {
  // Lets the main menu requested during SetUp land, so that the next request has something to
  // replace.
  h.Step();
  ui->OnClickTiger();
  h.Step();
  EXPECT_EQ(Stack(), Names{"TigerMenu"});
  ui->OnClickToMainMenuThenToLevel();
  h.Step();
  EXPECT_EQ(Stack(), (Names{"MainMenu", "LevelsMenu"}));
  EXPECT_EQ(Visible(), (Names{"MainMenu", "LevelsMenu"}));
  EXPECT_EQ(UISound(), SOUNDTYPE::BUTTON);
  // Going back acts at once and needs no step, unlike OnClickLevels below, whose request lands in
  // the next frame.
  ui->OnClickBack();
  EXPECT_EQ(Stack(), Names{"MainMenu"});
  ui->OnClickLevels();
  h.Step();
  EXPECT_EQ(Stack(), (Names{"MainMenu", "LevelsMenu"}));
}

TEST(SaveObject, KeepsItsObjectAcrossASceneLoad) {
  sftest::GameHarness h;
  engine::Object* kept = h.world().CreateObject("Kept");
  kept->AddComponent<SaveObject>();
  // Handles are used because the load destroys one of the objects: a handle then tests false,
  // where a raw pointer would dangle.
  engine::Handle<engine::Object> keptHandle(kept);
  engine::Handle<engine::Object> dropped(h.world().CreateObject("Dropped"));
  h.Step();
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  EXPECT_TRUE(keptHandle);
  EXPECT_FALSE(dropped);
}

}  // namespace
}  // namespace game
