// The aiming state: the zoom-in glide toward the touch, steering inside the
// limits, the depth slope, and the aiming menu.
#include <cmath>
#include <string>

#include "sniper_fixture.h"

namespace game {
namespace {

using engine::TouchEvent;
using Aiming = SniperTest;

// Feeds touches to the aiming state on the booted practice range and compares the camera with
// positions worked out from the Shooter's limits. A touch in the middle band enters AMING, which
// fixes two points: camAfterScale, straight ahead of the resting camera, and camAfterScale_delta,
// shifted toward the finger, where the glide ends. Later moves steer within the limits around
// camAfterScale, with depth following height by the camera's pitch. Tests that drag first wait for
// the glide to end, since a running glide moves the camera too. Sideways is world z here.
TEST_F(Aiming, TheGlideGoesForwardAndNineTenthsOfTheLimitsTowardTheTouch) {
  BootRange();
  const engine::Vec3 rest = cam().localPosition();
  const engine::Vec3 ahead = rest + glm::normalize(cam().forward()) * shooter().SightScaleFract;
  const float hor = shooter().HorLimit, top = shooter().VerLimitTop, bottom = shooter().VerLimitBottom;
  // The 0.01 pixel keeps the vertical cases inside the band, whose edges start no aim, yet so
  // close that the offset is still nine tenths of the limit within the tolerance.
  struct Case {
    const char* where;
    float x, y;
    engine::Vec3 offset;  // from camAfterScale
  } cases[] = {
      {"centre: straight ahead", W() / 2, H() / 2, {0, 0, 0}},
      {"left edge at mid height: sideways only", 0, H() / 2, {0, 0, -0.9f * hor}},
      {"right edge", W(), H() / 2, {0, 0, 0.9f * hor}},
      {"top of the band", W() / 2, 5 * H() / 6 - 0.01f, {0, 0.9f * top, 0}},
      {"bottom of the band", W() / 2, H() / 6 + 0.01f, {0, -0.9f * bottom, 0}},
  };
  for (const Case& c : cases) {
    Touch(TouchEvent::Down, c.x, c.y);
    ASSERT_EQ(op(), OPERATESTATE::AMING) << c.where;
    EXPECT_LT(glm::distance(aim().camAfterScale, ahead), 1e-4f) << c.where;
    const engine::Vec3 target = ahead + c.offset;
    EXPECT_LT(glm::distance(aim().camAfterScale_delta, target), 1e-3f) << c.where;
    // The two waits bracket the glide: at 0.2 s the camera must still be on its way, at 0.42 s it
    // must have arrived.
    h.StepSeconds(0.2f);
    EXPECT_GT(glm::distance(cam().localPosition(), target), 0.2f) << c.where << ": still gliding at 0.2 s";
    h.StepSeconds(0.22f);
    EXPECT_NEAR(cam().localPosition().z, target.z, 1e-3f) << c.where;
    EXPECT_NEAR(cam().localPosition().y, target.y, 0.1f) << c.where << " (the sway)";
    EXPECT_TRUE(fsm().IsAimingOver()) << c.where;
    // Ten pixels below the bottom sixth's edge, so the release cancels and uses no round. The wait
    // outlasts the one-second glide home, because rest and ahead are taken once and serve every
    // case.
    Touch(TouchEvent::Up, c.x, H() / 6 - 10);  // cancel, glide home
    h.StepSeconds(1.1f);
  }
}

TEST_F(Aiming, DraggingSteersInsideTheLimitsAndOffTheEdgeAtOnce) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  h.StepSeconds(0.3f);  // the glide is over
  const engine::Vec3 centre = aim().camAfterScale;
  const float hor = shooter().HorLimit, top = shooter().VerLimitTop, bottom = shooter().VerLimitBottom;
  const float pitch = glm::radians(cam().localEulerAngles().x);
  // 1080 is the shorter side of the default screen. If MoveSpeed were 10, a 30 pixel drag would
  // move the camera 30 * 10 / 1080, about 0.28 units.
  const float perPixel = shooter().MoveSpeed / 1080.0f;

  float x = W() / 2, y = H() / 2;
  // Events carry absolute pixels, so the finger's position is summed up here, even far outside the
  // screen.
  auto drag = [&](float dx, float dy) {
    x += dx;
    y += dy;
    Touch(TouchEvent::Move, x, y);
  };
  drag(30, 0);
  EXPECT_NEAR(cam().localPosition().z, centre.z + 30 * perPixel, 1e-3f) << "right on screen is +z for this camera";

  drag(50000, 50000);
  engine::Vec3 p = cam().localPosition();
  EXPECT_FLOAT_EQ(p.z, centre.z + hor);
  EXPECT_FLOAT_EQ(p.y, centre.y + top);
  // The camera slides in the plane square to its view: at a pitch of 10 degrees, rising 3 units
  // shifts x by about -0.53.
  EXPECT_NEAR(p.x, centre.x + std::tan(pitch) * (centre.y - p.y), 1e-4f) << "depth follows the height";

  // Travel beyond the limit is not stored up: after 50000 pixels of overshoot, the first 100 back
  // already count in full.
  drag(-100, 0);
  EXPECT_NEAR(cam().localPosition().z, centre.z + hor - 100 * perPixel, 1e-3f) << "off the edge at once";

  drag(-100000, -100000);
  p = cam().localPosition();
  EXPECT_FLOAT_EQ(p.z, centre.z - hor);
  EXPECT_FLOAT_EQ(p.y, centre.y - bottom);
  EXPECT_NEAR(p.x, centre.x + std::tan(pitch) * (centre.y - p.y), 1e-4f);
}

TEST_F(Aiming, WithoutPitchTheDepthStaysPut) {
  BootRange();
  // Same heading as the range's camera but level, so tan(pitch) is 0 and height no longer feeds
  // into depth.
  cam().SetLocalEulerAngles({0, -90, 0});
  AimAt(W() / 2, H() / 2);
  h.StepSeconds(0.3f);
  const engine::Vec3 centre = aim().camAfterScale;
  // Each offset is measured from the screen centre, not from the previous move; the last is far
  // enough to reach the top limit.
  for (float dy : {400.0f, -900.0f, 20000.0f}) {
    h.input().Inject(0, TouchEvent::Move, {W() / 2, H() / 2 + dy});
    h.Step();
    EXPECT_FLOAT_EQ(cam().localPosition().x, centre.x) << dy;
  }
}

TEST_F(Aiming, TheAimingMenuIsNotAskedForAfterTheMissionEnded) {
  BootRange();
  struct Case {
    GAMEPROCESSSTATE game;
    bool shown;
  } cases[] = {{GAMEPROCESSSTATE::MENUING, true}, {GAMEPROCESSSTATE::GAMEWIN, false}};
  for (const Case& c : cases) {
    gm().GAMINGFSM->ChangeState(c.game);
    h.Step();
    // Set on the machine directly, because touches start no aim outside GAMING.
    fsm().ChangeState(OPERATESTATE::AMING);
    h.Step(2);
    EXPECT_EQ(Visible("AimingMenu"), c.shown) << engine::EnumName(c.game);
    // Without the reset the second case would ask for the state already current, which is ignored,
    // and the aiming entry would not run again.
    shooter().ResetOperateState();
    h.Step(2);
  }
}

// The scope counts as risen once the camera is within 0.2 of the glide's end,
// not before. The glide is stopped and the camera put at a set distance (across
// the view, so the sway's vertical nudge barely adds to it).
TEST_F(Aiming, TheScopeHasRisenWithinAFifthOfAUnit) {
  BootRange();
  struct Case {
    float off;
    bool risen;
  } cases[] = {{0.5f, false}, {0.21f, false}, {0.19f, true}, {0.05f, true}};
  for (const Case& c : cases) {
    Touch(TouchEvent::Down, W() / 2, H() / 2);
    ASSERT_EQ(op(), OPERATESTATE::AMING);
    ASSERT_FALSE(fsm().IsAimingOver());
    h.engine().tweens().Kill(*cam().gameObject());
    cam().SetPosition(aim().camAfterScale_delta + cam().right() * c.off);
    h.Step();
    EXPECT_EQ(fsm().IsAimingOver(), c.risen) << c.off << " off";
    Touch(TouchEvent::Up, W() / 2, H() / 6 - 10);  // an abort or a cancel
    ASSERT_EQ(op(), OPERATESTATE::IDLE);
    h.StepSeconds(1.1f);
  }
}

// While the scope is up the view bobs: every frame nudges it 0.03 * cos(2t) up,
// the same nudge whatever the frame time (so a faster frame rate sways more).
TEST_F(Aiming, TheSwayNudgesTheViewEveryFrameByTheSameAmount) {
  BootRange();
  for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 15}) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    AimAt(W() / 2, H() / 2);
    h.StepSeconds(0.5f, dt);  // the glide is over; the finger rests
    int strong = 0;
    for (int frame = 0; frame < 40; ++frame) {
      const float y = cam().position().y;
      h.Step(1, dt);
      const float want = 0.03f * std::cos(2 * static_cast<float>(h.engine().time().time));
      EXPECT_NEAR(cam().position().y - y, want, 0.0025f) << "frame " << frame;
      strong += std::fabs(want) > 0.015f;
    }
    EXPECT_GT(strong, 5) << "the nudge was too small to tell";
    Touch(TouchEvent::Up, W() / 2, H() / 6 - 10);
    h.StepSeconds(1.1f);
  }
}

// The play menu comes back when an aim ends without a shot; a shot keeps the
// aiming menu up through the hold, and only then brings play back.
TEST_F(Aiming, TheAimingMenuStaysThroughTheShotAndGoesWhenItEnds) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  h.Step();
  ASSERT_TRUE(Visible("AimingMenu"));
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  for (float t : {0.05f, 0.5f, 1.2f}) {
    h.StepSeconds(t - static_cast<float>(shot().CountAfterShoot));
    EXPECT_TRUE(Visible("AimingMenu")) << t << " s into the shot";
    EXPECT_FALSE(Visible("GamingMenu")) << t << " s into the shot";
  }
  ASSERT_TRUE(h.StepUntil([&] { return op() == OPERATESTATE::IDLE; }, 1));
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_FALSE(Visible("AimingMenu"));
}

// Idle brings the camera home in a second from wherever the aim left it: after a
// cancel in the bottom sixth, after an abort during the glide, and after a drag.
TEST_F(Aiming, IdleGlidesTheCameraHomeAfterACancelOrAnAbort) {
  BootRange();
  const engine::Vec3 rest = fsm().CameraOriPos;
  struct Case {
    const char* how;
    float holdSeconds, dragX;
  } cases[] = {{"cancel", 0.5f, 0}, {"cancel after a drag", 0.5f, 300}, {"abort", 0.15f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Touch(TouchEvent::Down, W() / 2, H() / 2 + 200);
    h.StepSeconds(c.holdSeconds);
    if (c.dragX != 0) Touch(TouchEvent::Move, W() / 2 + c.dragX, H() / 2 + 200);
    const float away = glm::distance(cam().localPosition(), rest);
    ASSERT_GT(away, 3) << "the aim moved the camera";
    Touch(TouchEvent::Up, W() / 2, H() / 6 - 10);
    ASSERT_EQ(op(), OPERATESTATE::IDLE);
    h.StepSeconds(0.5f);
    const float half = glm::distance(cam().localPosition(), rest);
    EXPECT_LT(half, away) << "on its way";
    EXPECT_GT(half, 1e-3f) << "a glide, not a jump";
    h.StepSeconds(0.55f);
    EXPECT_LT(glm::distance(cam().localPosition(), rest), 1e-3f) << "home after a second";
  }
  EXPECT_EQ(gm().AmmoRemain(), 3);
}

// A screen wider than it is high, so the height, 1000, becomes the divisor for finger travel.
class LandscapeAiming : public SniperTest {
 protected:
  LandscapeAiming() : SniperTest(2400, 1000) {}
};

TEST_F(LandscapeAiming, TheShorterSideScalesTheFinger) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  EXPECT_EQ(aim().minside, 1000);
  h.StepSeconds(0.3f);
  const float z = cam().localPosition().z;
  Touch(TouchEvent::Move, W() / 2 + 50, H() / 2);
  EXPECT_NEAR(cam().localPosition().z, z + 50 * shooter().MoveSpeed / 1000, 1e-3f);
}

TEST_F(Aiming, PortraitScalesByTheWidth) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  EXPECT_EQ(aim().minside, 1080);
}

}  // namespace
}  // namespace game
