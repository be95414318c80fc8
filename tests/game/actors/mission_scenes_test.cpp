// The authored missions and the stress street hold together: every actor has a
// route of guided points, every target is a person of the mission, cars have their
// wheels, and each mission has its camera start and its row in the level table.
#include "actors_fixture.h"
#include "game/sniper/camera_level_setup.h"

namespace game {
namespace {

class MissionScenes : public ActorsTest {
 protected:
  void Check(engine::Object* actors) {
    for (size_t i = 0; i < actors->childCount(); ++i) {
      engine::Object* a = actors->GetChild(i);
      SCOPED_TRACE(a->name());
      auto* walker = a->GetComponent<EventLineImp>();
      ASSERT_NE(walker, nullptr);
      ASSERT_TRUE(walker->ActionPoints);
      ASSERT_GE(walker->PointCount(), 1);
      for (size_t k = 0; k < walker->ActionPoints->childCount(); ++k)
        EXPECT_NE(walker->ActionPoints->GetChild(k)->GetComponent<GuideBase>(), nullptr) << "point " << k;
      if (dynamic_cast<CarAction*>(walker)) {
        int wheels = 0;
        for (size_t k = 0; k < a->childCount(); ++k) wheels += a->GetChild(k)->name().rfind("Wheel", 0) == 0;
        EXPECT_EQ(wheels, 4);
      }
    }
  }
};

TEST_F(MissionScenes, EveryMissionIsComplete) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    BootMission(n);
    Check(living);
    auto* group = living->GetComponent<TargetsGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->targetList.empty());
    for (auto& t : group->targetList) {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->parent(), living);
      EXPECT_NE(t->GetComponent<PeopleAction>(), nullptr);
    }
    engine::Object* start = h.world().Find("CameraStartTransform");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->GetComponent<CameraLevelSetup>(), nullptr);
    const TipInfo* tip = gm().TipOf(Named("Level", std::to_string(n)));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->Target.empty());
    // The camera looks down the street along -X: the scope's aiming axis is +Z.
    EXPECT_LT(glm::distance(start->transform().right(), engine::Vec3(0, 0, 1)), 1e-4f);
  }
  EXPECT_EQ(gm().TipOf("Level4")->Reward, 500);
}

TEST_F(MissionScenes, TheStressStreetHasAHundredWalkersOnTheirWay) {
  Boot();
  ASSERT_TRUE(h.LoadScene("Stress100"));
  living = h.world().FindWithTag("LivingObj");
  ASSERT_NE(living, nullptr);
  EXPECT_EQ(living->childCount(), 100u);
  Check(living);
  h.StepSeconds(3);
  int moving = 0;
  for (size_t i = 0; i < living->childCount(); ++i)
    moving += living->GetChild(i)->GetComponent<EventLineBase>()->GetStatus() == MS::MOVING;
  EXPECT_GT(moving, 50) << "they walk without a game to start them";
}

}  // namespace
}  // namespace game
