// The order of one frame, starts, the fixed step and creation order from scene files.
#include <gmock/gmock.h>

#include "engine/scene/tween.h"
#include "engine/fixture/fixture.h"

using engine::Object;
using sftest::Journal;
using sftest::Probe;
using ::testing::ElementsAre;

namespace {

class FrameTest : public sftest::EngineTest {};

// Records where in the frame a subsystem hook, a sequence and a tween run.
struct Recorder : engine::Subsystem {
  void OnInput(engine::Services&) override { Journal().push_back("input"); }
  void OnFixedStep(engine::Services&, float) override { Journal().push_back("physics"); }
  void OnRender(engine::Services&) override { Journal().push_back("render"); }
};

engine::Sequence Marker() {
  for (;;) {
    Journal().push_back("sequence");
    co_await engine::NextFrame();
  }
}

TEST_F(FrameTest, OneFrameRunsInTheDocumentedOrder) {
  engine->AddSubsystem(std::make_unique<Recorder>());
  Object* o = world().CreateObject("O");
  auto* p = o->AddComponent<Probe>();
  p->StartCoroutine(Marker());
  engine->tweens().Float(*o, 0, 1, 10, [](float) { Journal().push_back("tween"); });
  world().Destroy(o);
  Journal().clear();
  // 0.03 s: exactly one physics step of 0.02 s.
  engine->Frame(0.03f);
  EXPECT_THAT(Journal(), ElementsAre("input", "p.Start", "p.FixedUpdate", "physics", "p.Update", "p.LateUpdate", "sequence",
                                     "tween", "p.OnDisable", "p.OnDestroy", "render"));
}

TEST_F(FrameTest, FixedStepsFollowTheAccumulator) {
  auto* p = world().CreateObject("O")->AddComponent<Probe>();
  (void)p;
  Journal().clear();
  auto fixed = [] { return std::count(Journal().begin(), Journal().end(), "p.FixedUpdate"); };
  Step(60, 1.0f / 60.0f);  // one second: 50 steps
  EXPECT_EQ(fixed(), 50);
  Journal().clear();
  engine::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(fixed(), 0);
  EXPECT_EQ(engine::Time().deltaTime, 0.0f);
}

// A slow frame runs a few physics steps and no more: game time slows instead.
TEST_F(FrameTest, SlowFramesRunAtMostTheStepCapAndGameTimeFollowsIt) {
  auto fixed = [] { return std::count(Journal().begin(), Journal().end(), "p.FixedUpdate"); };
  struct Case {
    float dt, timeScale;
    int cap;
    int steps;         // physics steps in that frame
    float deltaTime;   // the frame's game time
  };
  const Case cases[] = {
      {1.0f / 60, 1, 4, 0, 1.0f / 60},  // below one step: carried to the next frame
      {0.05f, 1, 4, 2, 0.05f},          // 20 fps: whole
      {0.08f, 1, 4, 4, 0.08f},          // 12.5 fps: exactly the cap
      {0.25f, 1, 4, 4, 0.08f},          // 4 fps: game time slows to 0.08 s a frame
      {5.0f, 1, 4, 4, 0.08f},           // a hitch: the same
      {0.05f, 4, 4, 4, 0.08f},          // fast motion counts game time, not frame time
      {0.25f, 1, 0, 12, 0.25f},         // no cap: every step, as before
      {5.0f, 1, 0, 16, 1.0f / 3},       // no cap: only the hitch cut to 1/3 s
      {0.25f, 1, 1, 1, 0.02f},          // a cap of one step
      {0.25f, 0, 4, 0, 0.0f},           // paused game time: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt << " scale " << c.timeScale << " cap " << c.cap);
    TearDown();  // a fresh engine: nothing carried in the accumulator
    SetUp();
    world().CreateObject("O")->AddComponent<Probe>();
    engine->time().maximumFixedSteps = c.cap;
    engine::SetTimeScale(c.timeScale);
    Step(1, 1e-4f);  // starts out of the way
    Journal().clear();
    const double before = engine::Time().time;
    engine->Frame(c.dt);
    EXPECT_EQ(fixed(), c.steps);
    EXPECT_FLOAT_EQ(engine::Time().deltaTime, c.deltaTime);
    EXPECT_NEAR(engine::Time().time - before, c.deltaTime, 1e-6);
    EXPECT_FLOAT_EQ(engine::Time().unscaledDeltaTime, c.dt) << "real time is never cut";
  }
}

// A run of slow frames keeps its pace: the leftover of a capped frame is carried,
// never piled up, so every frame takes the cap and the next normal frame runs whole.
TEST_F(FrameTest, CappedFramesDoNotPileUpSteps) {
  world().CreateObject("O")->AddComponent<Probe>();
  auto fixed = [] { return std::count(Journal().begin(), Journal().end(), "p.FixedUpdate"); };
  Step(1, 1e-4f);
  for (int i = 0; i < 20; ++i) {
    Journal().clear();
    engine->Frame(0.3f);
    EXPECT_EQ(fixed(), 4) << "frame " << i;
  }
  Journal().clear();
  Step(30, 1.0f / 60);  // half a second at 60 fps: 25 steps, the same as ever
  EXPECT_EQ(fixed(), 25);
}

TEST_F(FrameTest, StartRunsOnceBeforeTheFirstUpdateEvenWhenAddedMidFrame) {
  struct Spawner : engine::Component {
    void Update() override {
      if (done) return;
      done = true;
      sftest::AddProbe(gameObject(), "late");
    }
    bool done = false;
  };
  world().CreateObject("S")->AddComponent<Spawner>();
  Journal().clear();
  Step(1, 0.005f);
  // Created during Update: awake and enabled now, started next frame.
  EXPECT_THAT(Journal(), ElementsAre("late.Awake", "late.OnEnable"));
  Journal().clear();
  Step(1, 0.005f);
  EXPECT_THAT(Journal(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(FrameTest, SceneFileCreationOrderIsFileOrderUnlessOrdered) {
  WriteAsset("scenes/Order.json", R"({"objects": [
    {"name": "Director", "components": [{"type": "Probe", "label": "director"}]},
    {"name": "Save", "components": [{"type": "Probe", "label": "save", "order": -1}]},
    {"name": "Cam", "components": [{"type": "Probe", "label": "shooter"}, {"type": "Probe", "label": "mana"}]}
  ]})");
  ASSERT_TRUE(world().LoadScene("Order"));
  EXPECT_THAT(Journal(), ElementsAre("save.Awake", "save.OnEnable", "director.Awake", "director.OnEnable", "shooter.Awake",
                                     "shooter.OnEnable", "mana.Awake", "mana.OnEnable"));
  Journal().clear();
  Step(1, 0.01f);
  ASSERT_GE(Journal().size(), 4u);
  EXPECT_THAT(std::vector<std::string>(Journal().begin(), Journal().begin() + 4),
              ElementsAre("save.Start", "director.Start", "shooter.Start", "mana.Start"));
}

}  // namespace
