// Timed sequences and repeated calls.
#include <gmock/gmock.h>

#include <array>
#include <thread>

#include "engine/fixture/fixture.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;
using sftest::Journal;
using ::testing::ElementsAre;

namespace {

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
  Step(29, 1.0f / 60);
  EXPECT_EQ(at.size(), 1u);
  Step(1, 1.0f / 60);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1], 0.5, 1e-6);
  Step(1, 1.0f / 60);
  EXPECT_EQ(at.size(), 3u);
  EXPECT_EQ(engine->scheduler().count(), 0u);
}

TEST_F(SequenceTest, ZeroWaitsLastOneFrameAndSameFrameSequencesKeepStartOrder) {
  Owner* a = MakeOwner("A");
  Owner* b = MakeOwner("B");
  // b's wait ends before a's, yet both fall due in the same frame: start order wins.
  a->StartCoroutine(Tagged("a", 0.1f));
  b->StartCoroutine(Tagged("b", 0.05f));
  a->StartCoroutine(Tagged("c", 0));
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
  a->gameObject()->SetActive(false);
  world().Destroy(b->gameObject());
  c->StopCoroutine(h);
  EXPECT_FALSE(engine->scheduler().IsRunning(h));
  d->SetEnabled(false);  // a disabled component keeps its sequences; only the object matters
  Journal().clear();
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
    o->gameObject()->SetActive(false);
    co_await WaitSeconds(0.1f);
    ++*after;
  };
  o->StartCoroutine(seq(o, &after));
  Step(30);
  EXPECT_EQ(after, 0);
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
  for (int i = 0; i < 35; ++i) Step(1, 0.1f);
  EXPECT_EQ(calls.size(), 4u);  // 0, 1, 2, 3 s
  EXPECT_EQ(once.size(), 1u);
  EXPECT_NEAR(once[0], 0.3, 1e-5);
  o->CancelInvoke();
  Step(20, 0.1f);
  EXPECT_EQ(calls.size(), 4u);
}

// A frame that keeps N words across a suspension: a frame block handed out twice,
// or one too small for its frame, breaks the pattern.
template <std::size_t N>
Sequence Patterned(uint32_t seed, bool* intact) {
  std::array<uint32_t, N> words;
  for (std::size_t i = 0; i < N; ++i) words[i] = seed * 2654435761u + static_cast<uint32_t>(i);
  co_await engine::port::suspend_always{};
  bool same = true;
  for (std::size_t i = 0; i < N; ++i) same = same && words[i] == seed * 2654435761u + static_cast<uint32_t>(i);
  *intact = same;
}

TEST(SequenceFrames, FramesOfEverySizeStayIntactWhileOthersComeAndGoOnTwoThreads) {
  struct Live {
    Sequence::Handle h;
    bool intact = false;
  };
  std::vector<std::unique_ptr<Live>> live;
  uint32_t seed = 1;
  // Small, middling, near the pooled limit and beyond it (the heap's).
  auto startBatch = [&] {
    for (int i = 0; i < 20; ++i) {
      for (int size = 0; size < 4; ++size) {
        auto l = std::make_unique<Live>();
        Sequence s = size == 0   ? Patterned<2>(seed, &l->intact)
                     : size == 1 ? Patterned<40>(seed, &l->intact)
                     : size == 2 ? Patterned<220>(seed, &l->intact)
                                 : Patterned<600>(seed, &l->intact);
        ++seed;
        l->h = s.Release();
        l->h.resume();  // to the suspension, the pattern written
        live.push_back(std::move(l));
      }
    }
  };
  auto finish = [](Live& l) {
    l.h.resume();
    EXPECT_TRUE(l.h.done());
    EXPECT_TRUE(l.intact);
    l.h.destroy();
  };
  startBatch();
  // Every other one finished here, the rest moved to a thread that starts its own
  // batch, finishes what it was given and leaves its batch to this thread.
  std::vector<std::unique_ptr<Live>> given;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i % 2) {
      finish(*live[i]);
    } else {
      given.push_back(std::move(live[i]));
    }
  }
  live.clear();
  std::thread([&] {
    startBatch();
    for (auto& l : given) finish(*l);
  }).join();
  startBatch();  // reuses the blocks this thread freed
  for (auto& l : live) finish(*l);
}

}  // namespace
