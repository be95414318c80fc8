// The menu widgets: letter spacing on a real label, the delayed result buttons and
// the once-per-showing offer on the real canvas, the colour swap, the newcomer
// hints and the tip button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/level_selector.h"
#include "game/ui/sandv_setting.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets.h"
#include "support/game_harness.h"

namespace game {
namespace {

using engine::ui::UIVertex;

// GoogleTest builds a new fixture object for each test, so each one gets its own harness and
// starts without the objects another test made.
class WidgetsTest : public ::testing::Test {
 protected:
  engine::Object* Make(const char* name, engine::Object* parent = nullptr) {
    return h.world().CreateObject(name, parent);
  }
  sftest::GameHarness h;
};

// The expected shifts are measured against the same label's own mesh at spacing 0, so the test
// does not depend on the font's metrics. The letter at index n of a line moves n times x to the
// right, and the second line moves down by y.
TEST_F(WidgetsTest, FontSpaceShiftsLettersAndLinesOfARealLabel) {
  engine::Object* o = Make("Label");
  o->AddComponent<engine::ui::RectTransform>()->sizeDelta = {800, 400};
  auto* text = o->AddComponent<engine::ui::Text>();
  auto* fs = o->AddComponent<FontSpace>();
  struct Case {
    const char* text;
    float x, y;
    // Per character: expected shift right and down.
    std::vector<std::pair<float, float>> shift;
  };
  const Case cases[] = {
      {"ABC", 5, 0, {{0, 0}, {5, 0}, {10, 0}}},
      // The newline's empty quad sits at the end of line one; the second A, whose
      // left edge is back at the first one's, starts line two.
      {"AB\nAB", 5, 4, {{0, 0}, {5, 0}, {10, 0}, {0, 4}, {5, 4}}},
      {"ABC", 0, 0, {{0, 0}, {0, 0}, {0, 0}}},
      {"A", 5, 4, {{0, 0}}},
  };
  for (const Case& c : cases) {
    text->text = c.text;
    fs->SetSpacing(0, 0);
    const std::vector<UIVertex> base = text->mesh();
    fs->SetSpacing(c.x, c.y);
    const std::vector<UIVertex> spaced = text->mesh();
    ASSERT_EQ(spaced.size(), base.size()) << c.text;
    // Six vertices a character, the newline included: "AB\nAB" has 5 characters and so 30
    // vertices. This check also keeps the indexing below inside both meshes.
    ASSERT_EQ(base.size(), c.shift.size() * 6) << c.text;
    for (size_t ch = 0; ch < c.shift.size(); ++ch)
      for (size_t k = 0; k < 6; ++k) {
        const UIVertex &a = base[ch * 6 + k], &b = spaced[ch * 6 + k];
        EXPECT_FLOAT_EQ(b.position.x, a.position.x + c.shift[ch].first) << c.text << " char " << ch;
        // Heights grow upwards in the mesh, so a shift down is subtracted.
        EXPECT_FLOAT_EQ(b.position.y, a.position.y - c.shift[ch].second) << c.text << " char " << ch;
        EXPECT_EQ(b.color, a.color);
      }
  }
  // Spacing 0 leaves the list alone; a rebuild of the same length reuses it.
  text->text = "ABCDEFGH";
  fs->SetSpacing(3, 0);
  (void)text->mesh();
  // Taken after a first build of 8 letters, 48 vertices. The second text has the same length, so
  // an unchanged address shows that the list kept its storage. The mesh has to be asked for after
  // each change, because the list is read directly here.
  const UIVertex* kept = fs->mVertexList.data();
  text->text = "HGFEDCBA";
  (void)text->mesh();
  EXPECT_EQ(fs->mVertexList.data(), kept);
}

// Works on the real start scene, so the paths in these tests depend on the scene's object names. A
// failed ASSERT in SetUp keeps the test body from running, which is why the bodies use ui without
// checking it.
class CanvasWidgetsTest : public WidgetsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.StepSeconds(0.5f);
    ui = GameManagerSig::Instance().uimanager.get();
    ASSERT_NE(ui, nullptr);
  }
  engine::Object* At(const char* path) { return h.world().Find(path); }
  // An object that cannot be found counts as not shown. Tests that expect false therefore also
  // expect true for the same path at another moment, which proves that the path is right.
  bool Shown(const char* path) {
    engine::Object* o = h.world().Find(path);
    return o && o->activeInHierarchy();
  }
  // Replaces the top menu. A request lands in a later frame, so frames are stepped here and the
  // caller finds the new menu already up.
  void Show(MenuType t) {
    ui->ShowMenu(t, true, 0);
    h.Step(2);
  }
  UIManager* ui = nullptr;
};

TEST_F(CanvasWidgetsTest, ResultButtonsComeThreeSecondsAfterEveryShowing) {
  const char* win[] = {"Canvas/WinMenu/again", "Canvas/WinMenu/tomenu", "Canvas/WinMenu/nextlevel"};
  // The second round matters: the buttons were left visible by the first, so they must be hidden
  // again and the wait must start over. 2.8 s is still within the 3 s, and the further 0.3 s
  // passes it.
  for (int showing = 0; showing < 2; ++showing) {
    Show(MenuType::WINMENU);
    for (const char* p : win) EXPECT_FALSE(Shown(p)) << p << " showing " << showing;
    EXPECT_TRUE(Shown("Canvas/WinMenu/Levels"));  // not one of the three
    h.StepSeconds(2.8f);
    for (const char* p : win) EXPECT_FALSE(Shown(p)) << p;
    h.StepSeconds(0.3f);
    for (const char* p : win) EXPECT_TRUE(Shown(p)) << p;
    Show(MenuType::MAINMENU);
  }
  // Hidden during the delay: the buttons stay hidden until the next showing.
  Show(MenuType::LOSEMENU);
  h.StepSeconds(1);
  Show(MenuType::MAINMENU);
  // Together with the second before the menu was hidden this makes 4 s, well past the moment the
  // buttons were due.
  h.StepSeconds(3);
  engine::Object* lose = At("Canvas")->FindChild("LoseMenu");  // hidden: found from its parent
  ASSERT_NE(lose, nullptr);
  // Looks at the button's own flag; inside a hidden menu it would count as inactive in the
  // hierarchy whatever that flag said.
  EXPECT_FALSE(lose->FindChild("again")->activeSelf());
  Show(MenuType::LOSEMENU);
  h.StepSeconds(3.1f);
  EXPECT_TRUE(Shown("Canvas/LoseMenu/again"));
  EXPECT_TRUE(Shown("Canvas/LoseMenu/tomenu"));
}

// Pressing locks the offer and time does not free it. Leaving the win menu and showing it again
// does, so the unlocking belongs to the showing and not to a timer.
TEST_F(CanvasWidgetsTest, TheExtraCashOfferLocksOnceClickedUntilItsMenuShowsAgain) {
  Show(MenuType::WINMENU);
  auto* offer = At("Canvas/WinMenu/Card/MoreCash")->GetComponent<engine::ui::Button>();
  EXPECT_TRUE(offer->interactable);
  offer->Press();
  EXPECT_FALSE(offer->interactable);
  h.StepSeconds(12);  // no timed unlock
  EXPECT_FALSE(offer->interactable);
  Show(MenuType::MAINMENU);
  Show(MenuType::WINMENU);
  EXPECT_TRUE(offer->interactable);
}

// With 3 stored, missions 1 to 3 can be pressed and carry the enabled picture, while 4 to 16 are
// locked with the other one. Raising the value to 5 takes effect once the list has been hidden and
// shown again.
TEST_F(CanvasWidgetsTest, MissionButtonsFollowTheStoredMaxLevelAtEveryShowing) {
  h.engine().settings().SetInt(kMyMaxLevelKey, 3);
  Show(MenuType::LEVELSMENU);
  h.Step();
  auto check = [&](int open) {
    for (int n = 1; n <= 16; ++n) {
      const std::string path = "Canvas/LevelsMenu/Panel/Grid/Level" + std::to_string(n);
      engine::Object* b = At(path.c_str());
      ASSERT_NE(b, nullptr) << path;
      EXPECT_EQ(b->GetComponent<engine::ui::Button>()->interactable, n <= open) << path;
      EXPECT_EQ(b->GetComponent<engine::ui::Image>()->sprite, n <= open ? ui->enableSprite : ui->disableSprite) << path;
    }
  };
  check(3);
  h.engine().settings().SetInt(kMyMaxLevelKey, 5);
  Show(MenuType::MAINMENU);
  Show(MenuType::LEVELSMENU);
  check(5);
}

TEST_F(CanvasWidgetsTest, TheSettingsPanelDropsToLocalY21AndBackAndItsSwitchesShowTheirPictures) {
  auto* s = At("Canvas/MainMenu/Settings")->GetComponent<SandVSetting>();
  ASSERT_NE(s, nullptr);
  engine::Transform& panel = s->panel->transform();
  // Read before the first click, because the second click has to bring the panel back to exactly
  // this height.
  const float start = panel.localPosition().y;
  s->OnClickOpen();
  h.StepSeconds(0.3f);
  EXPECT_GT(panel.localPosition().y, 21.5f) << "still sliding";
  // 0.65 s after the click the slide is over, and the panel must rest on the target exactly, not
  // just near it.
  h.StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(panel.localPosition().y, 21);
  EXPECT_TRUE(s->isDown);
  s->OnClickOpen();
  h.StepSeconds(0.65f);
  EXPECT_FLOAT_EQ(panel.localPosition().y, start);
  EXPECT_FALSE(s->isDown);

  GameManagerSig& gm = GameManagerSig::Instance();
  // One handler drives two things, the mute state in the game manager and the picture, so both are
  // checked after each click. The second click also leaves the game unmuted again.
  s->OnClickSound();
  EXPECT_TRUE(gm.IsMute());
  EXPECT_EQ(s->imgSound->sprite, s->nonSound);
  s->OnClickSound();
  EXPECT_FALSE(gm.IsMute());
  EXPECT_EQ(s->imgSound->sprite, s->youSound);
  s->OnClickVibration();
  EXPECT_EQ(s->imgVibration->sprite, s->nonVibration);
  EXPECT_FALSE(gm.IsMute()) << "vibration is only a picture";
  s->OnClickVibration();
  EXPECT_EQ(s->imgVibration->sprite, s->youVibration);
}

TEST_F(WidgetsTest, AMissionButtonWhoseLabelIsNoNumberStaysLocked) {
  // With all 16 missions open, the label is the only possible reason for the lock. Reading "2x" as
  // far as its digit would give mission 2, and 2 is within 16, so the button would open.
  h.engine().settings().SetInt(kMyMaxLevelKey, 16);
  engine::Object* o = Make("Odd");
  auto* b = o->AddComponent<engine::ui::Button>();
  Make("Text", o)->AddComponent<engine::ui::Text>()->text = "2x";
  o->AddComponent<LevelSelector>();
  h.Step();
  EXPECT_FALSE(b->interactable);
}

// The swap comes every 0.5 s: nothing yet at 0.45 s, exchanged at 0.55 s, and back to the first
// colours at 1.05 s.
TEST_F(WidgetsTest, FlashButtonSwapsItsTwoLabelsTwiceASecond) {
  engine::Object* o = Make("Flash");
  auto* a = Make("A", o)->AddComponent<engine::ui::Text>();
  auto* b = Make("B", o)->AddComponent<engine::ui::Text>();
  a->color = {1, 0, 0, 1};
  b->color = {0, 0, 1, 1};
  o->AddComponent<FlashButton>();
  h.StepSeconds(0.45f);
  EXPECT_EQ(a->color, engine::Color(1, 0, 0, 1));
  h.StepSeconds(0.1f);
  EXPECT_EQ(a->color, engine::Color(0, 0, 1, 1));
  EXPECT_EQ(b->color, engine::Color(1, 0, 0, 1));
  h.StepSeconds(0.5f);
  EXPECT_EQ(a->color, engine::Color(1, 0, 0, 1));
}

// Each round makes new objects, because the flag is read when a hint is shown. For a player who is
// no newcomer the hints must hide themselves within the first frame, and that round ends there.
TEST_F(WidgetsTest, NewcomerHintsShowOnlyToAFirstTimePlayer) {
  for (bool newcomer : {true, false}) {
    GameManagerSig::Instance().IsNewComer = newcomer;
    engine::Object* flash = Make("Flash");
    auto* img = flash->AddComponent<engine::ui::Image>();
    auto* label = Make("Text", flash)->AddComponent<engine::ui::Text>();
    flash->AddComponent<ShowInNewComer>();
    engine::Object* hand = Make("Hand");
    hand->AddComponent<NewComerHand>();
    h.Step();
    EXPECT_EQ(flash->activeSelf(), newcomer);
    EXPECT_EQ(hand->activeSelf(), newcomer);
    if (!newcomer) continue;
    // The pulse: image alpha sin(8t)·0.4 + 0.5, label |sin(8t)·0.4| + 0.5.
    h.StepSeconds(0.3f);
    // Uses the engine's clock, the same time the widget has just drawn with. With s = -0.4 the
    // image is at 0.1 and the label at 0.9, so the label never falls below 0.5 while the image
    // nearly vanishes.
    const float s = std::sin(8 * static_cast<float>(engine::Time().time)) * 0.4f;
    EXPECT_NEAR(img->color.a, s + 0.5f, 1e-4);
    EXPECT_NEAR(label->color.a, std::abs(s) + 0.5f, 1e-4);
    // Cleared during play: the hint stays until it is shown again.
    GameManagerSig::Instance().IsNewComer = false;
    h.Step();
    EXPECT_TRUE(flash->activeSelf());
    flash->SetActive(false);
    // The hint switches itself off inside this very call: no frame is stepped before the check.
    flash->SetActive(true);
    EXPECT_FALSE(flash->activeSelf());
  }
}

// Checks the two parts of the hand's rotation apart: its forward axis has to point at the camera
// in all 60 frames, and the roll around that axis may reach 3 degrees but no more.
TEST_F(WidgetsTest, TheHintHandFacesTheCameraAndWobblesThreeDegrees) {
  GameManagerSig::Instance().IsNewComer = true;
  engine::Object* cam = Make("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform().SetPosition({0, 5, -10});
  engine::Object* hand = Make("Hand");
  hand->transform().SetPosition({3, 1, 4});
  hand->AddComponent<NewComerHand>();
  float most = 0;
  for (int i = 0; i < 60; ++i) {
    h.Step();
    const engine::Vec3 toCam = glm::normalize(cam->transform().position() - hand->transform().position());
    EXPECT_NEAR(glm::dot(hand->transform().forward(), toCam), 1.0f, 1e-4);
    // The roll about its forward axis, against an upright look at the camera.
    engine::Transform& t = hand->transform();
    // World up with its part along the line of sight removed, which is the up direction of a hand
    // that looks at the camera without any roll. The angle between it and the hand's real up is
    // the roll.
    const engine::Vec3 upright = glm::normalize(engine::kUp - toCam * glm::dot(engine::kUp, toCam));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    const float roll = glm::degrees(std::acos(std::clamp(glm::dot(t.up(), upright), -1.0f, 1.0f)));
    EXPECT_LE(roll, 3.0f + 1e-2);
    most = std::max(most, roll);
  }
  EXPECT_GT(most, 2.0f);  // it does wobble
}

TEST_F(WidgetsTest, MissionOnesTargetCarriesTheHintHandForANewcomerOnly) {
  for (bool newcomer : {true, false}) {
    // Set before the scene is loaded, since the hand decides whether to show when it comes up with
    // the level.
    GameManagerSig::Instance().IsNewComer = newcomer;
    ASSERT_TRUE(h.LoadScene("Level1"));
    h.Step(3);
    engine::Object* target = h.world().Find("LivingObj/Pickpocket");
    ASSERT_NE(target, nullptr);
    // Looked up from its parent, because in the second round the hand is there but hidden.
    engine::Object* hand = target->FindChild("HintHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->activeInHierarchy(), newcomer);
    EXPECT_GT(hand->transform().position().y, target->transform().position().y + 2.5f) << "over the head";
  }
}

TEST_F(WidgetsTest, TheTipButtonPulsesAndOpensItsTipWithoutAnAdvert) {
  engine::Object* tips = Make("TipPanel");
  auto* tipText = Make("Text", tips)->AddComponent<engine::ui::Text>();
  auto* head = Make("Head")->AddComponent<engine::ui::Text>();
  head->text = "The man in the red cap";
  engine::Object* button = Make("Tip");
  // The button stays inactive until both fields are set. Activating it is what hides the panel and
  // copies the heading into the panel's text, so with an active button that would happen before
  // there was anything to work with.
  button->SetActive(false);
  auto* tip = button->AddComponent<TipAd>();
  tip->tips = tips;
  tip->headtips = head;
  button->SetActive(true);
  EXPECT_FALSE(tips->activeSelf());
  EXPECT_EQ(tipText->text, "The man in the red cap");
  // The scale swings by 0.06 around 0.8. The start values lie outside that range on the wrong
  // sides, so the first sample replaces both of them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    lo = std::min(lo, button->transform().localScale().x);
    hi = std::max(hi, button->transform().localScale().x);
  }
  EXPECT_NEAR(lo, 0.74f, 0.01f);
  EXPECT_NEAR(hi, 0.86f, 0.01f);
  // The advert is tried and found not ready, which is logged, and the tip opens all the same.
  // Button and panel trade places here, and closing the tip trades them back.
  tip->OnClickTips();
  EXPECT_TRUE(tips->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(h.Logged("Interstitial is not ready yet"));
  tip->OnClickCloseTips();
  EXPECT_FALSE(tips->activeSelf());
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace
}  // namespace game
