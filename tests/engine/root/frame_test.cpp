// The order of one frame, starts, the fixed step and creation order from scene files.
#include <gmock/gmock.h>

#include "engine/time/tween.h"
#include "engine/fixture/fixture.h"

using engine::Object;
using sftest::Journal;
using sftest::Probe;
using ::testing::ElementsAre;

namespace {

class FrameTest : public sftest::EngineTest {};

// Records where in the frame a subsystem hook, a sequence and a tween run.
struct Recorder : engine::Subsystem {
  void OnInput(engine::Engine&) override { Journal().push_back("input"); }
  void OnFixedStep(engine::Engine&, float) override { Journal().push_back("physics"); }
  void OnRender(engine::Engine&) override { Journal().push_back("render"); }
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
  engine::SetTimeScale(1);
  Journal().clear();
  engine->Frame(5.0f);  // a long hitch is cut to a third of a second
  EXPECT_EQ(fixed(), 16);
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
