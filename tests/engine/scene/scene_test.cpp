// Objects, transforms, activation, destruction and copies of templates.
#include <gmock/gmock.h>

#include <functional>

#include "engine/fixture/fixture.h"

using engine::Handle;
using engine::Object;
using engine::Vec3;
using sftest::Journal;
using sftest::Probe;
using ::testing::ElementsAre;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class SceneTest : public sftest::EngineTest {};

TEST_F(SceneTest, FindsByNamePathTagAndComponent) {
  Object* top = world().CreateObject("Top");
  Object* coin = world().CreateObject("Coin", top);
  Object* text = world().CreateObject("Text", coin);
  text->SetTag("Label");
  auto* p = text->AddComponent<Probe>();
  EXPECT_EQ(top->Find("Coin/Text"), text);
  EXPECT_EQ(world().Find("Top/Coin/Text"), text);
  EXPECT_EQ(world().Find("Text"), text);
  EXPECT_EQ(world().FindWithTag("Label"), text);
  EXPECT_EQ(top->GetComponentInChildren<Probe>(), p);
  EXPECT_EQ(world().FindObjectOfType<Probe>(), p);
  EXPECT_EQ(top->GetChild(0), coin);
  EXPECT_EQ(top->GetChild(5), nullptr);
  EXPECT_EQ(top->Find("Coin/Nope"), nullptr);
  // With two tagged, the first in tree order, as the full list has them.
  Object* late = world().CreateObject("Late");
  late->SetTag("Label");
  coin->SetTag("Label");
  EXPECT_EQ(world().FindWithTag("Label"), coin);
  EXPECT_EQ(world().FindObjectsWithTag("Label"), (std::vector<Object*>{coin, text, late}));
  late->SetActive(false);

  // Inactive objects are not found by world lookups, but child paths still reach them.
  coin->SetActive(false);
  EXPECT_EQ(world().Find("Text"), nullptr);
  EXPECT_EQ(world().FindWithTag("Label"), nullptr);
  EXPECT_EQ(top->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(top->GetComponentInChildren<Probe>(true), p);
  EXPECT_EQ(top->Find("Coin/Text"), text);
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 20, 30}, {350, 270, 5}, {80, 200, 300}};
  for (const Vec3& e : cases) {
    engine::Quat q = engine::QuatFromEuler(e);
    Vec3 back = engine::EulerFromQuat(q);
    EXPECT_LT(engine::AngleBetween(q, engine::QuatFromEuler(back)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw 90 turns forward (+Z) to +X: a left-handed world, +Y up.
  ExpectNear(engine::QuatFromEuler({0, 90, 0}) * engine::kForward, {1, 0, 0});
  // Pitch 90 turns forward down.
  ExpectNear(engine::QuatFromEuler({90, 0, 0}) * engine::kForward, {0, -1, 0});
}

TEST_F(SceneTest, WorldAndLocalPoseThroughParents) {
  Object* a = world().CreateObject("A");
  a->transform().SetLocalPosition({10, 0, 0});
  a->transform().SetLocalEulerAngles({0, 90, 0});
  a->transform().SetLocalScale({2, 2, 2});
  Object* b = world().CreateObject("B", a);
  b->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(b->transform().position(), {12, 0, 0});
  ExpectNear(b->transform().forward(), {1, 0, 0});
  ExpectNear(a->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(a->transform().TransformDirection({0, 0, 1}), {1, 0, 0});

  b->transform().SetPosition({10, 5, 0});
  ExpectNear(b->transform().localPosition(), {0, 2.5f, 0});

  // Re-parenting keeps the world pose when asked, the local pose otherwise.
  b->SetParent(nullptr, true);
  ExpectNear(b->transform().position(), {10, 5, 0});
  ExpectNear(b->transform().lossyScale(), {2, 2, 2});
  b->SetParent(a, false);
  ExpectNear(b->transform().localPosition(), {10, 5, 0});
  EXPECT_EQ(a->childCount(), 1u);
  EXPECT_EQ(world().roots().size(), 1u);

  b->transform().LookAt(b->transform().position() + Vec3(0, 0, -5));
  ExpectNear(b->transform().forward(), {0, 0, -1});
}

// World matrices are kept between reads; whatever changes (a pose anywhere up the
// chain, the parent itself), every read must equal the product of the local poses.
TEST_F(SceneTest, KeptWorldMatricesFollowEveryChangeUpTheChain) {
  Object* a = world().CreateObject("A");
  Object* b = world().CreateObject("B", a);
  Object* c = world().CreateObject("C", b);
  Object* other = world().CreateObject("Other");
  other->transform().SetLocalPosition({0, 7, 0});
  auto fresh = [](const engine::Transform& t) {
    engine::Mat4 m(1);
    for (const engine::Transform* x = &t; x; x = x->parent())
      m = glm::translate(engine::Mat4(1), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
          glm::scale(engine::Mat4(1), x->localScale()) * m;
    return m;
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing yet", [] {}},
      {"root moved", [&] { a->transform().SetLocalPosition({1, 2, 3}); }},
      {"middle turned", [&] { b->transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"root scaled", [&] { a->transform().SetLocalScale({2, 2, 2}); }},
      {"leaf placed in world space", [&] { c->transform().SetPosition({4, 0, 0}); }},
      {"root turned about its axes", [&] { a->transform().Rotate({10, 0, 0}); }},
      {"middle rotated in world space", [&] { b->transform().SetRotation(engine::QuatFromEuler({0, 0, 30})); }},
      {"middle moved to another parent", [&] { b->SetParent(other, false); }},
      {"the new parent moved", [&] { other->transform().SetLocalPosition({0, -1, 5}); }},
      {"leaf to the root, keeping its place", [&] { c->SetParent(nullptr, true); }},
      {"old grandparent moved, no longer above", [&] { a->transform().SetLocalPosition({9, 9, 9}); }},
  };
  for (const auto& step : steps) {
    step.change();
    for (Object* o : {a, b, c, other}) {
      const engine::Mat4 got = o->transform().localToWorldMatrix(), want = fresh(o->transform());
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) ASSERT_NEAR(got[i][j], want[i][j], 1e-4f) << step.what << ", " << o->name();
    }
  }
}

TEST_F(SceneTest, ActiveFlagsDriveEnableAndDisable) {
  Object* root = world().CreateObject("Root");
  Object* child = world().CreateObject("Child", root);
  sftest::AddProbe(child, "c");
  EXPECT_THAT(Journal(), ElementsAre("c.Awake", "c.OnEnable"));
  Journal().clear();

  root->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(false);  // already inactive in the hierarchy: no second disable
  root->SetActive(true);    // child still off by itself
  child->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "c.OnEnable"));

  // Added to an inactive object: Awake waits for the first activation.
  Journal().clear();
  Object* off = world().CreateObject("Off");
  off->SetActive(false);
  sftest::AddProbe(off, "o");
  EXPECT_TRUE(Journal().empty());
  off->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("o.Awake", "o.OnEnable"));
}

TEST_F(SceneTest, DestructionIsDeferredAndHandlesReadEmpty) {
  Object* o = world().CreateObject("Doomed");
  Object* kid = world().CreateObject("Kid", o);
  auto* p = kid->AddComponent<Probe>();
  p->label = "k";
  Handle<Object> ho(o), hk(kid);
  Handle<Probe> hp(p);
  Step();
  Journal().clear();

  world().Destroy(o);
  EXPECT_TRUE(ho);  // still there until the end of the frame
  EXPECT_EQ(world().Find("Kid"), kid);
  Step();
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hp);
  EXPECT_EQ(hp.get(), nullptr);
  // It still ran its last frame, then went at the end of it.
  ASSERT_GE(Journal().size(), 4u);
  EXPECT_THAT(std::vector<std::string>(Journal().end() - 4, Journal().end()),
              ElementsAre("k.Update", "k.LateUpdate", "k.OnDisable", "k.OnDestroy"));
  EXPECT_TRUE(world().roots().empty());

  // A component alone.
  Object* keep = world().CreateObject("Keep");
  Handle<Probe> lone(keep->AddComponent<Probe>());
  world().Destroy(lone.get());
  Step();
  EXPECT_FALSE(lone);
  EXPECT_EQ(keep->components().size(), 0u);
}

// Components whose type has no Update (or LateUpdate, ...) drop out of that hook's
// list after its first call; those that have it keep their turn in creation
// order through being switched off and on, around the ones that dropped out.
struct UpdateOnly : engine::Component {
  std::string label;
  void Update() override { sftest::Journal().push_back(label + ".Update"); }
};
struct LateOnly : engine::Component {
  std::string label;
  void LateUpdate() override { sftest::Journal().push_back(label + ".LateUpdate"); }
};
struct Silent : engine::Component {};

TEST_F(SceneTest, EachHookCallsOnlyTheTypesThatHaveIt) {
  Object* o = world().CreateObject("Mixed");
  auto* a = o->AddComponent<UpdateOnly>();
  a->label = "a";
  o->AddComponent<Silent>();
  auto* b = o->AddComponent<LateOnly>();
  b->label = "b";
  auto* c = o->AddComponent<UpdateOnly>();
  c->label = "c";
  for (int i = 0; i < 3; ++i) Step();
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), ElementsAre("a.Update", "c.Update", "b.LateUpdate"));

  a->SetEnabled(false);
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), ElementsAre("c.Update", "b.LateUpdate"));
  a->SetEnabled(true);
  o->SetActive(false);
  o->SetActive(true);
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), ElementsAre("a.Update", "c.Update", "b.LateUpdate"));

  // A handle that has seen its target alive still reads empty once it is gone,
  // whatever else was destroyed in between.
  Handle<UpdateOnly> ha(a);
  EXPECT_EQ(ha.get(), a);
  world().DestroyImmediate(world().CreateObject("Bystander"));
  EXPECT_EQ(ha.get(), a);
  world().Destroy(a);
  Step();
  EXPECT_EQ(ha.get(), nullptr);
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), ElementsAre("c.Update", "b.LateUpdate"));
}

TEST_F(SceneTest, CopyOfTemplateClonesFieldsAndRemapsInnerReferences) {
  Object* outside = world().CreateObject("Outside");
  Object* t = world().CreateObject("Template");
  Object* arm = world().CreateObject("Arm", t);
  arm->transform().SetLocalPosition({1, 2, 3});
  auto* pt = t->AddComponent<Probe>();
  auto* pa = arm->AddComponent<Probe>();
  pt->label = "t";
  pt->count = 7;
  pt->mood = sftest::Mood::Angry;
  pt->target = arm;        // inside: must point at the copy's arm
  pt->peer = pa;           // inside component
  pt->list = {Handle<Object>(arm), Handle<Object>(outside)};
  pa->target = outside;    // outside: stays
  arm->SetActive(false);

  Object* c = world().Instantiate(t);
  ASSERT_NE(c, nullptr);
  Object* carm = c->Find("Arm");
  ASSERT_NE(carm, nullptr);
  EXPECT_NE(carm, arm);
  EXPECT_FALSE(carm->activeSelf());
  ExpectNear(carm->transform().localPosition(), {1, 2, 3});
  auto* cp = c->GetComponent<Probe>();
  EXPECT_EQ(cp->label, "t");
  EXPECT_EQ(cp->count, 7);
  EXPECT_EQ(cp->mood, sftest::Mood::Angry);
  EXPECT_EQ(cp->target.get(), carm);
  EXPECT_EQ(cp->peer.get(), carm->GetComponent<Probe>());
  EXPECT_EQ(cp->list[0].get(), carm);
  EXPECT_EQ(cp->list[1].get(), outside);
  EXPECT_EQ(carm->GetComponent<Probe>()->target.get(), outside);

  // The copy is independent of its template.
  cp->count = 1;
  EXPECT_EQ(pt->count, 7);
  world().Destroy(t);
  Step();
  EXPECT_EQ(cp->target.get(), carm);
}

}  // namespace
