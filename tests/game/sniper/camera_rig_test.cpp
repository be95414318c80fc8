// The rest of the camera rig: the start pose and limits of each scene, the lens,
// the cancel area, and the practice range's scene.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/render_components.h"
#include "engine/ui/event_system.h"
#include "game/sniper/camera_effect.h"
#include "game/sniper/camera_level_setup.h"
#include "game/sniper/cancel_aim_bt.h"
#include "sniper_fixture.h"

namespace game {
namespace {

using engine::TouchEvent;
using CameraRig = SniperTest;

// Three loads run in turn on one camera: no start object, a start object without limits, then one
// with them. Each leaves its pose and limits behind for the next, so the order of the blocks
// matters.
TEST_F(CameraRig, LevelLoadTakesTheStartPoseAndLimitsOrKeepsThemWithAnError) {
  BootStartScene();
  engine::Object* boundary = h.world().Find("Boundary");
  h.world().DestroyImmediate(h.world().Find("CameraStartTransform"));
  shooter().HorLimit = 7;
  Touch(TouchEvent::Down, 0, 0);  // nothing to do with it: the state is kept through loads
  fsm().ChangeState(OPERATESTATE::AMING);

  // The pose is set after the state change and matches nothing in the scene. With no start object
  // the load must adopt the camera's present position as the rest position, both on the shooter
  // and on its state machine, and still leave the AMING state alone.
  cam().SetLocalPosition({5, 6, 7});
  h.ClearLog();
  shooter().LevelLoad();
  EXPECT_TRUE(h.Logged("没有添加相机初始化脚本"));
  EXPECT_EQ(cam().localPosition(), engine::Vec3(5, 6, 7));
  EXPECT_EQ(shooter().CamOriPos, engine::Vec3(5, 6, 7));
  EXPECT_EQ(fsm().CameraOriPos, engine::Vec3(5, 6, 7));
  EXPECT_EQ(op(), OPERATESTATE::AMING);

  // The object now exists but carries no CameraLevelSetup. Its pose is taken, while the limits
  // fall back to what the shooter already held, here the 7 set at the top.
  engine::Object* start = h.world().CreateObject("CameraStartTransform");
  start->transform().SetPosition({1, 2, 3});
  start->transform().SetLocalEulerAngles({10, 20, 0});
  h.ClearLog();
  shooter().LevelLoad();
  EXPECT_TRUE(h.Logged("没有配置相机初始化脚本"));
  EXPECT_EQ(cam().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_LT(glm::distance(cam().localEulerAngles(), engine::Vec3(10, 20, 0)), 1e-3f);
  EXPECT_EQ(shooter().HorLimit, 7) << "the limits stay";
  // The side walls stand along z around the start pose, at the horizontal limit plus 0.2: 3 - 7 -
  // 0.2 = -4.2 for child 0 and 3 + 7 + 0.2 = 10.2 for child 1. The comparison is exact, so the
  // order of the float arithmetic counts.
  EXPECT_EQ(boundary->GetChild(0)->transform().position(), engine::Vec3(0, 50, 3 - 7 - 0.2f));
  EXPECT_EQ(boundary->GetChild(1)->transform().position(), engine::Vec3(0, 50, 3 + 7 + 0.2f));

  // With the component present its limits replace the old ones, and the wall moves in from 10.2 to
  // 3 + 4 + 0.2 = 7.2. SightScaleFract is set on the shooter instead, and the load must carry it
  // to the machine as well.
  auto* setup = start->AddComponent<CameraLevelSetup>();
  setup->HorLimit = 4;
  setup->VerLimitTop = 3;
  setup->VerLimitBottom = 1;
  shooter().SightScaleFract = 12;
  shooter().LevelLoad();
  EXPECT_EQ(fsm().HorLimit, 4);
  EXPECT_EQ(fsm().VerLimitTop, 3);
  EXPECT_EQ(fsm().VerLimitBottom, 1);
  EXPECT_EQ(fsm().SightScaleFract, 12);
  EXPECT_EQ(boundary->GetChild(1)->transform().position(), engine::Vec3(0, 50, 3 + 4 + 0.2f));
}

TEST_F(CameraRig, TheLensIsOnWhileAimingKeptThroughTheShotAndOffAtRest) {
  BootRange();
  engine::LensEffect* lens = cam().gameObject()->GetComponent<engine::LensEffect>();
  ASSERT_NE(lens, nullptr);
  EXPECT_FALSE(lens->enabled());
  Touch(TouchEvent::Down, W() / 2, H() / 2);
  EXPECT_TRUE(lens->enabled()) << "the frame that raises the scope is drawn through the lens";
  ASSERT_TRUE(h.StepUntil([&] { return fsm().IsAimingOver(); }, 1));
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  // One second is past the 0.4 s recoil and still inside the hold, so this checks the lens after
  // the camera has stopped moving but before the shot has ended.
  h.StepSeconds(1.0f);
  EXPECT_TRUE(lens->enabled());
  ASSERT_TRUE(h.StepUntil([&] { return op() == OPERATESTATE::IDLE; }, 1));
  EXPECT_FALSE(lens->enabled());
}

TEST_F(CameraRig, WithoutALensTheImageIsNeverAltered) {
  BootRange();
  engine::LensEffect* lens = cam().gameObject()->GetComponent<engine::LensEffect>();
  cam().gameObject()->GetComponent<CameraEffect>()->LenMat = nullptr;
  // Switched off by hand first, so that finding it on later can only mean that aiming enabled it
  // despite the missing material.
  lens->SetEnabled(false);
  Touch(TouchEvent::Down, W() / 2, H() / 2);
  h.StepSeconds(0.5f);
  EXPECT_FALSE(lens->enabled());
}

TEST_F(CameraRig, TheCancelAreaRaisesTheFlagWhileTheFingerIsOnIt) {
  BootRange();
  engine::Object* area = h.world().Find("Canvas")->Find("AimingMenu/CancelArea");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->GetComponent<CancelAimBt>(), nullptr) << "the scene's own cancel area";
  AimAt(W() / 2, H() / 2);
  h.Step();
  EXPECT_FALSE(gm().PrepareToCancel);
  // On the fixture's 1080 by 1920 screen the finger goes from (540, 960) to (540, 160), which lies
  // inside the area. The flag must follow within the one frame that Touch runs.
  Touch(TouchEvent::Move, W() / 2, H() / 12);
  EXPECT_TRUE(gm().PrepareToCancel);
  Touch(TouchEvent::Move, W() / 2, H() / 2);
  EXPECT_FALSE(gm().PrepareToCancel);
  // Entering a second time shows that leaving did not use the area up, and leaves the flag raised
  // for the release below. That release must end in IDLE, where one at mid-screen fires.
  Touch(TouchEvent::Move, W() / 2, H() / 12);
  EXPECT_TRUE(gm().PrepareToCancel);
  Touch(TouchEvent::Up, W() / 2, H() / 12);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  EXPECT_FALSE(gm().PrepareToCancel) << "cleared by the idle entry";
}

// A file that cannot be opened yields an empty string, on which parse throws, so a wrong scene
// name fails the test instead of comparing two empty rigs.
nlohmann::json SceneFile(const char* name) {
  std::ifstream in(std::string(SF_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

TEST(PracticeRangeScene, CarriesTheStartScenesSurvivingRig) {
  // Opened straight from the command line the range needs the whole rig; loaded
  // after the start scene its copies are dropped. Either way they must be the same.
  auto survivors = [](const nlohmann::json& scene) {
    nlohmann::json out = nlohmann::json::array();
    // An object without a "survive" key counts as not surviving. The scene must have an "objects"
    // key, since reading a missing key from a const json is not checked.
    for (auto& o : scene["objects"])
      if (o.value("survive", false)) out.push_back(o);
    return out;
  };
  // JSON arrays compare element by element, so the same objects in another order, or one differing
  // nested value, also fail.
  EXPECT_EQ(survivors(SceneFile("Test1")), survivors(SceneFile("StartMenu"))) << "run tools/practice_range.py";
}

// The boundary walls are offset along world z, so the horizontal limit matches the view only while
// the camera's right is +z. The forward bound of -0.99 leaves about 8 degrees for a tilt.
TEST_F(CameraRig, TheRangeAimsAcrossWorldZ) {
  BootRange();
  EXPECT_LT(cam().forward().x, -0.99f) << "depth is world x";
  EXPECT_NEAR(cam().right().z, 1, 1e-4f) << "across is world z";
  EXPECT_EQ(h.world().activeSceneName(), "Test1");
  EXPECT_TRUE(Visible("GamingMenu"));
}

}  // namespace
}  // namespace game
