// Debug lines: how long they stay, and that they are safe without a keeper.
#include "engine/scene/debug_draw.h"

#include "engine/fixture/fixture.h"

namespace sftest {

namespace {
struct Drawer : engine::Component {
  float duration = 0;
  int frames = 0;  // frames to draw in, then stop
  void Update() override {
    if (frames-- > 0) engine::Debug::DrawRay({0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, duration);
  }
};
}  // namespace

class DebugDrawTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    debug = static_cast<engine::DebugDraw*>(engine->AddSubsystem(std::make_unique<engine::DebugDraw>()));
    engine->time().maximumFixedSteps = 0;  // frames of 0.1 s run whole
  }
  // Lines held after each of `frames` frames of 0.1 s.
  std::vector<size_t> Run(int frames) {
    std::vector<size_t> held;
    for (int i = 0; i < frames; ++i) {
      engine->Frame(0.1f);
      held.push_back(debug->lines().size());
    }
    return held;
  }
  engine::DebugDraw* debug = nullptr;
};

TEST_F(DebugDrawTest, LinesLastTheirGameTimeAndAtLeastTheirFrame) {
  struct Case {
    float duration;
    float timeScale;
    std::vector<size_t> held;  // after each frame; one line drawn in the first
  };
  const Case cases[] = {
      {0, 1, {1, 0, 0}},          // one frame
      {0.25f, 1, {1, 1, 1, 0}},   // until 0.35 s passes 0.1 + 0.25
      {0, 0, {1, 0, 0}},          // stopped time still ends a one-frame line
      {0.25f, 0, {1, 1, 1, 1}},   // stopped time holds a timed one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " time scale " << c.timeScale);
    debug->Clear();
    engine::SetTimeScale(c.timeScale);
    auto* d = engine->world().CreateObject("Drawer")->AddComponent<Drawer>();
    d->duration = c.duration;
    d->frames = 1;
    EXPECT_EQ(Run(static_cast<int>(c.held.size())), c.held);
    engine->world().Destroy(d->gameObject());
  }
  engine::SetTimeScale(1);
}

TEST_F(DebugDrawTest, RaysEndAtOriginPlusDirectionAndTooManyAreDropped) {
  engine::Debug::DrawRay({1, 2, 3}, {0, 0, 5}, {0, 1, 0, 1}, 10);
  ASSERT_EQ(debug->lines().size(), 1u);
  EXPECT_EQ(debug->lines()[0].to, engine::Vec3(1, 2, 8));
  for (size_t i = 0; i < engine::DebugDraw::kMaxLines + 10; ++i) engine::Debug::DrawLine({0, 0, 0}, {1, 1, 1}, {}, 10);
  EXPECT_EQ(debug->lines().size(), engine::DebugDraw::kMaxLines);
}

TEST(DebugDrawWithoutKeeper, CallsAreDropped) {
  engine::Debug::DrawLine({0, 0, 0}, {1, 0, 0});  // no engine at all
  EXPECT_EQ(engine::DebugDraw::Get(), nullptr);
}

}  // namespace sftest
