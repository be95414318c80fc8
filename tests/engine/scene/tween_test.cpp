// Tweens: end values, easing, callbacks, delays, targets that die.
#include <gmock/gmock.h>

#include "engine/scene/tween.h"
#include "engine/fixture/fixture.h"

using engine::Object;
using engine::Vec3;

namespace {

// Runs the tween manager over a live world: each test starts tweens on a transform or an alpha
// value, advances time with Step, then reads the target back. The manager's count shows which
// tweens are still running, and flags captured by reference show whether completion was reported.
// Elapsed time is the number of steps times their length, so the expected values can be worked out
// by hand.
class TweenTest : public sftest::EngineTest {
 protected:
  engine::TweenManager& tw() { return engine->tweens(); }
};

struct Fader : engine::Component, engine::AlphaTarget {
  float alpha = 1;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTest, MovesReachTheirEndValuesAndCallBackOnce) {
  Object* o = world().CreateObject("O");
  Object* c = world().CreateObject("C", o);
  o->transform().SetPosition({1, 0, 0});
  int done = 0;
  tw().Move(o->transform(), {5, 0, 0}, 1).OnComplete([&] { ++done; });
  tw().LocalMoveY(c->transform(), 3, 0.5f);
  tw().Scale(c->transform(), {2, 2, 2}, 0.25f);
  // Ease-out by default: past the half-way point at half the time.
  Step(30, 1.0f / 60);
  EXPECT_GT(o->transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(c->transform().localPosition().y, 3.0f);
  // One step past the full second (61 of 1/60 s), so rounding in the summed time cannot leave the
  // tween a frame short.
  Step(31, 1.0f / 60);
  EXPECT_FLOAT_EQ(o->transform().position().x, 5.0f);
  EXPECT_FLOAT_EQ(c->transform().localScale().z, 2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw().count(), 0u);
}

TEST_F(TweenTest, StartValuesAreTakenAfterTheDelay) {
  Object* o = world().CreateObject("O");
  tw().LocalMoveX(o->transform(), 10, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
  Step(15, 1.0f / 60);
  o->transform().SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
  Step(15, 1.0f / 60);
  Step(15, 1.0f / 60);
  // By now 0.25 s of the 0.5 s tween has run: 4 + (10 - 4) * 0.5 = 7. A start taken at creation, x
  // = 0, would give 5. One step moves 0.2, which the tolerance covers.
  EXPECT_NEAR(o->transform().localPosition().x, 7.0f, 0.25f);
  Step(20, 1.0f / 60);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, TweensSideBySideAndTargetsThatDie) {
  Object* o = world().CreateObject("O");
  auto* f = o->AddComponent<Fader>();
  bool called = false;
  // Set at once, then fade out: the second starts from what the first left.
  tw().Fade(*f, *f, 0.5f, 0);
  tw().Fade(*f, *f, 0, 5).SetEase(engine::Ease::Linear).OnComplete([&] { called = true; });
  tw().LocalMoveZ(o->transform(), 9, 5);
  Step(1, 0.01f);
  EXPECT_NEAR(f->alpha, 0.5f - 0.5f * 0.01f / 5, 1e-4);
  // The zero-length fade has already finished and left; the long fade and the move remain.
  EXPECT_EQ(tw().count(), 2u);
  world().Destroy(o);
  Step(2);
  EXPECT_EQ(tw().count(), 0u);
  EXPECT_FALSE(called);  // killed with its target, not completed
}

TEST_F(TweenTest, KillCompleteAndShakeComesBackToRest) {
  Object* o = world().CreateObject("O");
  o->transform().SetLocalEulerAngles({0, 30, 0});
  engine::Quat rest = o->transform().localRotation();
  auto t = tw().ShakeRotation(o->transform(), 0.5f, {10, 10, 10});
  Step(10);
  EXPECT_GT(engine::AngleBetween(o->transform().localRotation(), rest), 0.01f);
  Step(30);
  EXPECT_LT(engine::AngleBetween(o->transform().localRotation(), rest), 0.01f);
  EXPECT_FALSE(t.IsActive());

  int done = 0;
  auto m = tw().LocalMove(o->transform(), {0, 0, 8}, 10).OnComplete([&] { ++done; });
  // Killing with true jumps to the end value and runs the callback. The second call finds the
  // tween gone and must not report again.
  m.Kill(true);
  EXPECT_FLOAT_EQ(o->transform().localPosition().z, 8.0f);
  EXPECT_EQ(done, 1);
  m.Kill(true);
  EXPECT_EQ(done, 1);
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
  using engine::Ease;
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                 Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack, Ease::OutBounce}) {
    EXPECT_NEAR(engine::EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(engine::EaseValue(e, 1), 1, 1e-5);
  }
  EXPECT_GT(engine::EaseValue(Ease::OutQuad, 0.5f), 0.5f);
}

}  // namespace
