// Timed sequences and repeated calls.
#include <gmock/gmock.h>

#include "engine/fixture/fixture.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;
using sftest::Journal;
using ::testing::ElementsAre;

namespace {

// Adds nothing to Component; it exists so that tests can start sequences and timed calls on a
// concrete type.
struct Owner : engine::Component {};

class SequenceTest : public sftest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->time().maximumFixedSteps = 0;  // long frames here run whole, to step time quickly
  }
  Owner* MakeOwner(const char* name = "O") { return world().CreateObject(name)->AddComponent<Owner>(); }
  double now() const { return engine->time().time; }
};

// The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the wait.
Sequence Tagged(std::string tag, float wait) {
  Journal().push_back(tag + ".begin");
  co_await WaitSeconds(wait);
  Journal().push_back(tag + ".end");
}

TEST_F(SequenceTest, RunsAtOnceUntilTheFirstWaitThenResumesWhenDue) {
  Owner* o = MakeOwner();
  std::vector<double> at;
  // Coroutine lambdas take what they use as parameters: captures die with the closure.
  auto seq = [](std::vector<double>* at, engine::Engine* e) -> Sequence {
    at->push_back(e->time().time);
    co_await WaitSeconds(0.5f);
    at->push_back(e->time().time);
    co_await engine::NextFrame();
    at->push_back(e->time().time);
  };
  o->StartCoroutine(seq(&at, engine.get()));
  ASSERT_EQ(at.size(), 1u);
  // 29 frames reach about 0.483 s, short of the half second; the 30th makes it due.
  Step(29, 1.0f / 60);
  EXPECT_EQ(at.size(), 1u);
  Step(1, 1.0f / 60);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1], 0.5, 1e-6);
  Step(1, 1.0f / 60);
  EXPECT_EQ(at.size(), 3u);
  // A sequence that has run to its end must leave the scheduler.
  EXPECT_EQ(engine->scheduler().count(), 0u);
}

TEST_F(SequenceTest, ZeroWaitsLastOneFrameAndSameFrameSequencesKeepStartOrder) {
  Owner* a = MakeOwner("A");
  Owner* b = MakeOwner("B");
  // b's wait ends before a's, yet both fall due in the same frame: start order wins.
  a->StartCoroutine(Tagged("a", 0.1f));
  b->StartCoroutine(Tagged("b", 0.05f));
  a->StartCoroutine(Tagged("c", 0));
  // Drops the three begin marks. Had the zero wait finished at once, its end mark would be lost
  // here and the check below would fail.
  Journal().clear();
  Step(1, 0.2f);
  EXPECT_THAT(Journal(), ElementsAre("a.end", "b.end", "c.end"));
}

TEST_F(SequenceTest, StopsWithItsOwnersObjectOrThroughItsHandle) {
  Owner* a = MakeOwner("A");
  Owner* b = MakeOwner("B");
  Owner* c = MakeOwner("C");
  a->StartCoroutine(Tagged("a", 1));
  b->StartCoroutine(Tagged("b", 1));
  auto h = c->StartCoroutine(Tagged("c", 1));
  Owner* d = MakeOwner("D");
  d->StartCoroutine(Tagged("d", 1));
  // Three ways to stop follow: deactivating the object, destroying it, and using the handle. Only
  // "d" is left to finish.
  a->gameObject()->SetActive(false);
  world().Destroy(b->gameObject());
  c->StopCoroutine(h);
  EXPECT_FALSE(engine->scheduler().IsRunning(h));
  d->SetEnabled(false);  // a disabled component keeps its sequences; only the object matters
  Journal().clear();
  // 70 frames come to about 1.17 s, enough for a wait of one second to end.
  Step(70, 1.0f / 60);
  EXPECT_THAT(Journal(), ElementsAre("d.end"));
  // Starting on an inactive object does nothing.
  EXPECT_FALSE(a->StartCoroutine(Tagged("late", 0)));
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
  Owner* o = MakeOwner();
  int after = 0;
  auto seq = [](Owner* o, int* after) -> Sequence {
    co_await WaitSeconds(0.1f);
    // The stop comes from inside the running sequence, which still goes on to its second wait but
    // must not be resumed from it.
    o->gameObject()->SetActive(false);
    co_await WaitSeconds(0.1f);
    ++*after;
  };
  o->StartCoroutine(seq(o, &after));
  Step(30);
  EXPECT_EQ(after, 0);
  // The count shows that the stopped sequence was removed, not just left waiting.
  EXPECT_EQ(engine->scheduler().count(), 0u);
}

TEST_F(SequenceTest, WaitsFollowTheTimeScaleUnlessRealtime) {
  Owner* o = MakeOwner();
  bool scaled = false, real = false;
  o->StartCoroutine([](bool* done) -> Sequence {
    co_await WaitSeconds(0.5f);
    *done = true;
  }(&scaled));
  o->StartCoroutine([](bool* done) -> Sequence {
    co_await engine::WaitSecondsRealtime(0.5f);
    *done = true;
  }(&real));
  // Set before the first step, so the scaled wait has its full half second left when the scale
  // returns to 1.
  engine::SetTimeScale(0);
  Step(60);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine::SetTimeScale(1);
  Step(31);
  EXPECT_TRUE(scaled);
}

TEST_F(SequenceTest, RepeatedCallsKeepTheirRhythm) {
  Owner* o = MakeOwner();
  std::vector<double> calls, once;
  o->InvokeRepeating([&] { calls.push_back(now()); }, 0, 1);
  o->Invoke([&] { once.push_back(now()); }, 0.25f);
  Step(1, 0.1f);
  ASSERT_EQ(calls.size(), 1u);  // "first at once": in the first frame
  // With the first step this makes 36 frames, or 3.6 s, so the call due at 4 s is still to come.
  for (int i = 0; i < 35; ++i) Step(1, 0.1f);
  EXPECT_EQ(calls.size(), 4u);  // 0, 1, 2, 3 s
  EXPECT_EQ(once.size(), 1u);
  // The call is due at 0.25 s but runs in the first frame past it, and frames here fall on tenths.
  EXPECT_NEAR(once[0], 0.3, 1e-5);
  o->CancelInvoke();
  // These frames run on to 5.6 s, past the calls that would have been due at 4 and 5 s.
  Step(20, 0.1f);
  EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
