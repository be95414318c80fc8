// How a death decides a mission (TryShoot against the target group) and the
// start scene's named effects.
#include "actors_fixture.h"
#include "engine/fx/particle_system.h"

namespace game {
namespace {

// Each test boots the start scene, then builds people with P, puts them in a target group and
// reports deaths through Try. Left shows which targets the group still holds, so a test can check
// both the verdict and the list it leaves behind.
class ShotResolution : public ActorsTest {
 protected:
  void SetUp() override { Boot(); }
  PeopleAction* P(const char* name) { return Person(name, Route(name, {{{0, 0, 0}}}), false, false); }
  int Try(PeopleAction* p) { return director().TryShoot(&p->transform()); }
  // Reads the group's list in its own order, which the ordered test relies on. A handle whose
  // object is gone comes out as "?", so the comparison fails readably instead of dereferencing
  // null.
  std::vector<std::string> Left() {
    std::vector<std::string> out;
    for (auto& h : living->GetComponent<TargetsGroup>()->targetList) out.push_back(h ? h->name() : "?");
    return out;
  }
};

TEST_F(ShotResolution, AnOrderedGroupAcceptsOnlyItsFirstName) {
  PeopleAction* a = P("A");
  PeopleAction* b = P("B");
  Group({a->gameObject(), b->gameObject()}, /*byOrder=*/true);
  a->ShouldBeKill = false;  // not consulted in an ordered group
  // TryShoot answers -1 for a wrong death, 0 for a right one with targets left and 1 for the last
  // target. B is listed but not first, so it gives -1 and the list stays A, B.
  EXPECT_EQ(Try(b), -1);
  EXPECT_EQ(Left(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Try(a), 0);
  EXPECT_EQ(Left(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Try(b), 1);
  EXPECT_TRUE(Left().empty());
  EXPECT_EQ(Try(b), -1) << "after the list is empty every death is wrong";
}

TEST_F(ShotResolution, AnUnorderedGroupAcceptsWhoeverMayBeKilled) {
  PeopleAction* a = P("A");
  PeopleAction* b = P("B");
  PeopleAction* stranger = P("Stranger");
  Group({a->gameObject(), b->gameObject()});
  b->ShouldBeKill = false;
  EXPECT_EQ(Try(stranger), -1);
  // B is refused although it is in the group, and it stays listed. That is why A's death next
  // gives 0 and not 1.
  EXPECT_EQ(Try(b), -1);
  EXPECT_EQ(Try(a), 0);
  b->ShouldBeKill = true;
  EXPECT_EQ(Try(b), 1);
}

TEST_F(ShotResolution, TheMissionsGroupIsFoundAgainAfterTheMissionHasEnded) {
  PeopleAction* a = P("A");
  Group({a->gameObject()});
  director().livingObj = nullptr;  // as after a win or a loss
  // With the handle empty, TryShoot has to look the group up itself. The result 1 shows that it
  // judged the death, and the next line that it stored what it found.
  EXPECT_EQ(Try(a), 1);
  EXPECT_EQ(director().livingObj.get(), living);
}

TEST_F(ShotResolution, EffectsPlayWhereTheyStandAfterTheirDelay) {
  auto* merge = director().ParticalDic.at(PARTICALSET::MERGENEWGUN)->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(merge, nullptr);
  EXPECT_FALSE(merge->isPlaying());
  director().PlayPar(PARTICALSET::MERGENEWGUN, 0.5f);
  // The two steps bracket the 0.5 s delay: 0.45 s is just short of it, 0.55 s just past.
  h.StepSeconds(0.45f);
  EXPECT_FALSE(merge->isPlaying());
  h.StepSeconds(0.1f);
  EXPECT_TRUE(merge->isPlaying());
}

TEST_F(ShotResolution, TheBloodEffectIsCopiedAndTheCopyPlaysByItself) {
  engine::Object* templ = director().ParticalDic.at(PARTICALSET::BLOODING).get();
  engine::Object* copy = director().GetBloodPar();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, templ);
  EXPECT_EQ(copy->name(), "newBlood");
  copy->transform().SetPosition({0, 1, 0});
  h.Step();
  auto* ps = copy->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(director().ParticalDic.size(), 7u) << "the dictionary keeps its template";
}

TEST_F(ShotResolution, TheEffectsSurviveSceneLoads) {
  engine::Object* sparks = director().ParticalDic.at(PARTICALSET::QIANGHUO).get();
  gm().LoadLevel("Level2");
  ASSERT_TRUE(h.StepUntil([&] { return h.world().activeSceneName() == "Level2"; }));
  h.Step();
  // Comparing addresses proves that the same object lived through the load, not that an equal one
  // was built in its place.
  EXPECT_EQ(director().ParticalDic.at(PARTICALSET::QIANGHUO).get(), sparks);
  EXPECT_TRUE(sparks->GetComponent<engine::ParticleSystem>());
}

}  // namespace
}  // namespace game
