// The Shooter's touch rules: where a touch starts an aim, what a release does,
// and when touches count at all.
#include "engine/platform/log.h"
#include "sniper_fixture.h"

namespace game {
namespace {

using engine::TouchEvent;
using TouchRules = SniperTest;

// Checks how touches drive the operation machine on the practice range: a press in the middle band
// while idle starts an aim, and the release decides between shot, cancel and abort by the finger's
// height and whether the scope has arrived. Touches are acted on only in GAMING and with a single
// finger down. Each Touch injects one event and runs one frame, so events meant for the same frame
// are injected first and stepped together. A finished shot leaves the game in MENUING, so a test
// that wants another aim must bring GAMING back.
TEST_F(TouchRules, OnlyTheMiddleBandStartsAnAim) {
  BootRange();
  // Both edges are outside the band: at a height of 1920, y = 320 and 1600 start nothing, while
  // 321 and 1599 do.
  struct Case {
    float y;
    bool aims;
  } cases[] = {{H() / 6, false}, {H() / 6 + 1, true}, {5 * H() / 6, false}, {5 * H() / 6 - 1, true},
               {0, false},       {H(), false},        {H() / 2, true}};
  for (const Case& c : cases) {
    Touch(TouchEvent::Down, W() / 2, c.y);
    EXPECT_EQ(op(), c.aims ? OPERATESTATE::AMING : OPERATESTATE::IDLE) << "y = " << c.y;
    Touch(TouchEvent::Up, W() / 2, c.y);  // lifted at once: any aim aborts
    EXPECT_EQ(op(), OPERATESTATE::IDLE);
  }
}

TEST_F(TouchRules, TouchFromMiddleDeltaNormalisesTheStartingPoint) {
  BootRange();
  // x is measured from the centre in half widths, y in half heights of the band, H/3. For the last
  // case on 1080 by 1920: (270 - 540) / 540 = -0.5 and (480 - 960) / 640 = -0.75.
  struct Case {
    float x, y;
    engine::Vec2 delta;
  } cases[] = {{0, H() / 2, {-1, 0}},
               {W(), H() / 2, {1, 0}},
               {W() / 2, 5 * H() / 6 - 0.001f, {0, 1}},
               {W() / 4, H() / 4, {-0.5f, -0.75f}}};
  for (const Case& c : cases) {
    Touch(TouchEvent::Down, c.x, c.y);
    ASSERT_EQ(op(), OPERATESTATE::AMING);
    EXPECT_NEAR(fsm().TouchFromMiddleDelta.x, c.delta.x, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(fsm().TouchFromMiddleDelta.y, c.delta.y, 1e-4f) << c.x << "," << c.y;
    // Lifted one frame later, before arrival, so each case aborts and leaves the machine idle for
    // the next press.
    Touch(TouchEvent::Up, c.x, c.y);
  }
}

TEST_F(TouchRules, ReleaseAfterArrivalFiresExceptInTheBottomSixth) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  Touch(TouchEvent::Up, W() / 2, H() / 6);
  EXPECT_EQ(op(), OPERATESTATE::SHOING) << "exactly h/6 is not the bottom sixth";
  // Long enough for recoil and hold to end and the round to be used.
  h.StepSeconds(1.5f);
  ASSERT_EQ(op(), OPERATESTATE::IDLE);
  // The next aim would not start while the game is in MENUING.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);  // the reload pause, skipped

  AimAt(W() / 2, H() / 2);
  // One pixel lower than the release that fired: 319 instead of 320.
  Touch(TouchEvent::Up, W() / 2, H() / 6 - 1);
  EXPECT_EQ(op(), OPERATESTATE::IDLE) << "cancelled";
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_FALSE(Visible("AimingMenu"));
  EXPECT_EQ(gm().AmmoRemain(), 2) << "only the first release fired";
}

TEST_F(TouchRules, ReleaseDuringTheGlideAbortsWithoutAShot) {
  BootRange();
  Touch(TouchEvent::Down, W() / 2, H() / 2);
  h.Step();
  EXPECT_TRUE(Visible("AimingMenu"));
  // Well inside the glide, which the next line makes sure of; after arrival the same release would
  // fire.
  h.StepSeconds(0.1f);
  ASSERT_FALSE(fsm().IsAimingOver());
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_FALSE(Visible("AimingMenu"));
  EXPECT_EQ(gm().AmmoRemain(), 3);
}

TEST_F(TouchRules, ASystemCancelledTouchNeverFires) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  // The finger is in the middle with the scope arrived, where an ordinary release would fire.
  Touch(TouchEvent::Cancel, W() / 2, H() / 2);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_EQ(gm().AmmoRemain(), 3);
}

TEST_F(TouchRules, TwoFingersChangeNothing) {
  BootRange();
  // Injected without a step, so both presses show up in the same frame and no frame sees one
  // finger alone. The two releases below are paired for the same reason.
  h.input().Inject(0, TouchEvent::Down, {W() / 2, H() / 2});
  Touch(TouchEvent::Down, W() / 3, H() / 2, 1);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  h.input().Inject(0, TouchEvent::Up, {W() / 2, H() / 2});
  Touch(TouchEvent::Up, W() / 3, H() / 2, 1);
  h.Step();

  // A second finger on an aim: its lifting, and the first's, do nothing while both are down.
  AimAt(W() / 2, H() / 2);
  // This time the aim is already running when the second finger lands. Both then lift in one
  // frame, so no release is seen with a single finger down.
  Touch(TouchEvent::Down, W() / 3, H() / 2, 1);
  h.input().Inject(0, TouchEvent::Up, {W() / 2, H() / 2});
  Touch(TouchEvent::Up, W() / 3, H() / 2, 1);
  EXPECT_EQ(op(), OPERATESTATE::AMING) << "the aim keeps running";
  EXPECT_EQ(gm().AmmoRemain(), 3);
}

TEST_F(TouchRules, TouchesCountOnlyDuringPlay) {
  BootRange();
  for (GAMEPROCESSSTATE s : {GAMEPROCESSSTATE::MENUING, GAMEPROCESSSTATE::GAMEOVER}) {
    gm().GAMINGFSM->ChangeState(s);
    // The press is in the band and the machine is idle, so only the game state can be what stops
    // it.
    Touch(TouchEvent::Down, W() / 2, H() / 2);
    EXPECT_EQ(op(), OPERATESTATE::IDLE) << engine::EnumName(s);
    Touch(TouchEvent::Up, W() / 2, H() / 2);
  }
  // An aim already running when play stops: its release does nothing, the aim goes on.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  AimAt(W() / 2, H() / 2);
  // Play stops after the scope has arrived, when the release would otherwise fire.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::MENUING);
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  EXPECT_EQ(op(), OPERATESTATE::AMING);
}

TEST_F(TouchRules, ATouchBegunWhileNotIdleStartsNothingButItsReleaseFires) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  // Press and release take the two frames right after the shot, long before it ends by itself, so
  // the machine must still read SHOING after both.
  Touch(TouchEvent::Down, W() / 2, H() / 2);
  EXPECT_EQ(op(), OPERATESTATE::SHOING);
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  EXPECT_EQ(op(), OPERATESTATE::SHOING);
}

TEST_F(TouchRules, ResetWhileIdleDoesNothingWhileAimingRunsTheExits) {
  BootRange();
  // The flag and the tween count are the two witnesses: entering idle would clear the one and add
  // a glide home to the other.
  gm().PrepareToCancel = true;
  const size_t tweens = h.engine().tweens().count();
  shooter().ResetOperateState();
  EXPECT_EQ(h.engine().tweens().count(), tweens) << "no new glide";
  EXPECT_TRUE(gm().PrepareToCancel) << "the idle entry did not run";

  // The press enters AMING, so this time the reset has a state to leave: the idle entry clears the
  // flag and the aim's exit brings the gaming menu back.
  Touch(TouchEvent::Down, W() / 2, H() / 2);
  h.Step();
  shooter().ResetOperateState();  // before arrival: the aim's exit brings play back
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  EXPECT_FALSE(gm().PrepareToCancel);
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_FALSE(Visible("AimingMenu"));
}

TEST_F(TouchRules, TheStateIsLoggedEveryFrameOutsideMissionsToo) {
  BootStartScene();
  // Drops what the boot frames logged, so that five steps must give exactly five lines.
  h.ClearLog();
  h.Step(5);
  EXPECT_EQ(h.CountLogged("射击状态 :IDLE"), 5);
}

}  // namespace
}  // namespace game
