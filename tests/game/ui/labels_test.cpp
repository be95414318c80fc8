// The data-bound labels: both number formats, the gun requirement, and the
// subscriptions of the labels bound in the start scene's canvas.
#include <gtest/gtest.h>

#include "engine/root/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/ui/labels.h"
#include "game/ui/ui_manager.h"
#include "support/game_harness.h"

namespace game {
namespace {

// Appended, not added: g++ 12 warns falsely (-Wrestrict) on literal + temporary string.
std::string Cat(std::string a, const std::string& b) { return a.append(b); }

// The unit is picked before rounding, so 999950 becomes 999.95, rounds up and reads "1000K" rather
// than "1M". A trailing ".0" is dropped, billions show no decimal, and amounts below 1000,
// negative ones included, are printed as they are.
TEST(LabelFormats, MoneyDividesInFloatAndRoundsHalvesToEven) {
  // The ties depend on the float value: 1.25 is exact and goes to the even digit, giving 1.2,
  // while 1.35f lies slightly above the half and gives 1.4.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},           {999, "999"},        {-40, "-40"},           {1000, "1K"},
      {1250, "1.2K"},     {1350, "1.4K"},      {15500, "15.5K"},       {1050, "1K"},  // 1.05f is 1.0499999
      {999950, "1000K"},  {1000000, "1M"},     {1250000, "1.2M"},      {999999999, "1000M"},
      {1500000000, "2B"}, {1000000000, "1B"},  {2147483647, "2B"},
  };
  for (auto [m, text] : cases) EXPECT_EQ(MoneyText(m), text) << m;
}

// The level is (mission + 1) / 2 in whole numbers, so missions 1 and 2 both need level 1 and
// mission 7 needs level 4.
TEST(LabelFormats, GunRequirementIsHalfTheMissionRoundedUp) {
  for (auto [mission, level] : {std::pair{1, 1}, {2, 1}, {3, 2}, {7, 4}, {16, 8}}) {
    const std::string t = GunRequirementText(mission);
    EXPECT_NE(t.find(Cat(Cat("<color=red> LEVEL ", std::to_string(level)), " GUN</color>")), std::string::npos) << t;
  }
  EXPECT_EQ(GunRequirementText(7),
            "<color=grey> - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -</color> <color=red> "
            "LEVEL 4 GUN</color><color=grey> or above is needed.</color> ");
}

// The start scene's canvas with its bound labels.
class LabelsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Both values are stored before the scene loads, because the labels fill themselves from the
    // settings during loading. The highest mission, 9, differs from the missions played in the
    // tests, so a label reading the wrong one shows up.
    h.engine().settings().SetInt("MyMoney", 1350);
    h.engine().settings().SetInt("MyMaxLevel", 9);
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.Step(2);
  }
  // Hidden or not.
  engine::ui::Text* Label(const std::string& path) {
    engine::Object* o = nullptr;
    for (auto& r : h.world().roots())
      if (r->name() == "Canvas") o = r.get();
    // Takes one path segment per turn. For "MainMenu/Money/Text" the slashes are at 8 and 14, so
    // the segments start at 0, 9 and 15, and the last one sets from to the path's length. A name
    // that is not found makes o null and ends the walk.
    for (size_t from = 0; o && from < path.size();) {
      size_t slash = path.find('/', from);
      o = o->FindChild(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
      from = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
  }
  std::string Text(const std::string& path) {
    engine::ui::Text* t = Label(path);
    // A wrong path gives a readable mismatch in the failure message instead of a null dereference.
    return t ? t->text : "(no label)";
  }
  GameManagerSig& gm() { return GameManagerSig::Instance(); }

  sftest::GameHarness h;
};

TEST_F(LabelsTest, MoneyLabelsFollowEveryChangeEvenWhileHidden) {
  EXPECT_EQ(Text("MainMenu/Money/Text"), "1.4K") << "filled from the stored money before the first frame";
  ASSERT_FALSE(Label("GamingMenu/Money/Text")->gameObject()->activeInHierarchy());
  EXPECT_EQ(Text("GamingMenu/Money/Text"), "1.4K");
  // No frame is stepped after this, so both labels, the hidden one too, must be updated within the
  // call itself.
  gm().SetMyMoney(1250);
  EXPECT_EQ(Text("MainMenu/Money/Text"), "1.2K");
  EXPECT_EQ(Text("GamingMenu/Money/Text"), "1.2K");
}

TEST_F(LabelsTest, LevelLabelsShowTheHighestAndThePlayedMission) {
  gm().MySofarLevel = 7;
  // Setting MySofarLevel tells nobody; the labels change when the event is raised.
  gm().LevelChangeEvent.Raise();
  EXPECT_EQ(Text("MainMenu/Level"), "Level 9") << "the highest mission reached";
  EXPECT_EQ(Text("BeforeGameMenu/Card/Level"), "Level 7") << "the mission being played";
  EXPECT_EQ(Text("BeforeGameMenu/Card/Target"), Cat("TARGET: ", gm().LevelDict.at("Level7").Target));
  EXPECT_EQ(Text("BeforeGameMenu/Card/Description"), Cat("DESCRIPTION: ", gm().LevelDict.at("Level7").Description));
  EXPECT_EQ(Text("BeforeGameMenu/Card/GunLine/Gun"), GunRequirementText(7));

  // Past the last mission there is no row: target and description stay as they were.
  gm().MySofarLevel = 17;
  gm().LevelChangeEvent.Raise();
  EXPECT_EQ(Text("BeforeGameMenu/Card/Level"), "Level 17");
  EXPECT_EQ(Text("BeforeGameMenu/Card/Target"), Cat("TARGET: ", gm().LevelDict.at("Level7").Target));

  // With the key gone the label must fall back to mission 1, even though mission 17 is being
  // played.
  h.engine().settings().DeleteKey("MyMaxLevel");
  gm().LevelChangeEvent.Raise();
  EXPECT_EQ(Text("MainMenu/Level"), "Level 1") << "no stored highest mission";
}

TEST_F(LabelsTest, EnablingAgainNeverSubscribesTwiceAndADestroyedLabelLeaves) {
  // Compared with a count taken here rather than a fixed number, as other labels in the scene
  // subscribe to the same event.
  const size_t before = gm().LevelChangeEvent.count();
  engine::Object* level = Label("MainMenu/Level")->gameObject();
  auto* sub = level->GetComponent<LevelSubscriber>();
  ASSERT_NE(sub, nullptr);
  sub->SetEnabled(false);
  EXPECT_EQ(gm().LevelChangeEvent.count(), before) << "a disabled label keeps following";
  // Two rounds of off and on: a subscription made on each enable would leave the count two higher.
  sub->SetEnabled(true);
  sub->SetEnabled(false);
  sub->SetEnabled(true);
  EXPECT_EQ(gm().LevelChangeEvent.count(), before);
  // Destroy is deferred, so a frame has to run before the subscription is gone. The count falling
  // by exactly one shows that the label held a single subscription.
  h.world().Destroy(level);
  h.Step();
  EXPECT_EQ(gm().LevelChangeEvent.count(), before - 1);
  gm().LevelChangeEvent.Raise();  // reaches nothing that is gone
}

TEST_F(LabelsTest, TheMissionCashLabelIsFilledWhenThePreMissionMenuAppears) {
  // Climbs from the label to the panel directly under the canvas, since showing that panel is what
  // fills the label.
  engine::Object* menu = Label("BeforeGameMenu/Card/RewardBox/Reward")->gameObject();
  while (menu->parent()->name() != "Canvas") menu = menu->parent();
  gm().MySofarLevel = 4;
  menu->SetActive(true);
  EXPECT_EQ(Text("BeforeGameMenu/Card/RewardBox/Reward"), "+500");
  // The label is filled on appearing, so the panel is hidden and shown again for the new mission's
  // reward to be read.
  menu->SetActive(false);
  gm().MySofarLevel = 12;
  menu->SetActive(true);
  EXPECT_EQ(Text("BeforeGameMenu/Card/RewardBox/Reward"), Cat("+", GameManagerSig::ShortCash(gm().LevelDict.at("Level12").Reward)));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The clip display on the in-mission HUD: icon k shows while more than k rounds remain.
TEST_F(LabelsTest, TheRoundIconsFollowTheClip) {
  UIManager* ui = h.world().Find("Canvas")->GetComponent<UIManager>();
  engine::Object* ammo = ui->GetAmmoUI();
  ASSERT_NE(ammo, nullptr);
  // Character k stands for icon k, so "110" means that icons 0 and 1 show and two rounds are left.
  auto shown = [&] {
    std::string s;
    for (size_t k = 0; k < 3; ++k) s += ammo->GetChild(k)->activeSelf() ? '1' : '0';
    return s;
  };
  ASSERT_EQ(gm().AmmoRemain(), 3);
  EXPECT_EQ(shown(), "111");
  ui->AddAmmo();
  EXPECT_EQ(shown(), "111") << "a full clip ignores a refill";
  // Each shot hides the icon before the count falls.
  for (const char* after : {"110", "100", "000"}) {
    // UseAmmo touches the icon and leaves the count to the caller. With three rounds left it hides
    // icon 2, and the count then drops to 2 to match.
    ui->UseAmmo();
    gm().SetAmmoRemain(gm().AmmoRemain() - 1);
    EXPECT_EQ(shown(), after);
  }
  ui->UseAmmo();
  EXPECT_EQ(shown(), "000") << "an empty clip changes nothing";
  // Refills the count and the icons together, where AddAmmo above is called on the display alone.
  gm().ChargeAmmo();
  EXPECT_EQ(shown(), "111");
  EXPECT_EQ(gm().AmmoRemain(), 3);

  // The last round of a mission still open loses it at once; its icon goes too.
  gm().SetAmmoRemain(1);
  // SetAmmoRemain does not update the icons, so they are brought to "100" by hand to agree with
  // one round left.
  ammo->GetChild(1)->SetActive(false);
  ammo->GetChild(2)->SetActive(false);
  // The mission must be in the GAMING state to count as open when the last round is taken.
  // ToReloadAmmo then has to bring the count from 1 to 0 and hide icon 0 itself.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  gm().ToReloadAmmo();
  EXPECT_EQ(gm().AmmoRemain(), 0);
  EXPECT_EQ(shown(), "000");
}

}  // namespace
}  // namespace game
