// The people prefabs: they load, stand about 1.8 tall on the ground, carry an
// animator with every body part, and the looks differ from the base and each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "anim_fixture.h"
#include "engine/scene/registry.h"
#include "engine/scene/render_components.h"

namespace animtest {
namespace {

using engine::MeshRenderer;
using engine::Object;
using engine::PrimitiveType;

const char* const kLooks[] = {"people/Person", "people/Businessman", "people/Tourist",
                              "people/Worker", "people/Woman",       "people/Guard"};

// Vertical half-extent of a unit primitive under the object's scale.
float HalfHeight(const MeshRenderer& m) {
  float sy = m.transform().lossyScale().y;
  switch (m.primitive) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: return sy;
    case PrimitiveType::Plane: return 0;
    default: return sy * 0.5f;
  }
}

std::string Hex(const engine::Color& c) { return engine::FieldToJson(c).dump(); }

struct Look {
  float top = -1e9f, bottom = 1e9f;
  std::map<std::string, std::string> colours;  // by path below the root
  std::set<std::string> active;                // names of active accessories
};

Look Describe(Object* root) {
  Look l;
  std::vector<MeshRenderer*> meshes;
  root->GetComponentsInChildren(meshes, true);
  for (MeshRenderer* m : meshes) {
    std::string path = engine::World::PathOf(m->gameObject());
    l.colours[path] = Hex(m->color);
    if (!m->gameObject()->activeInHierarchy()) continue;
    float y = m->transform().position().y, h = HalfHeight(*m);
    l.top = std::max(l.top, y + h);
    l.bottom = std::min(l.bottom, y - h);
  }
  for (const char* extra : {"Hat", "Helmet", "Cap", "Tie", "Bag", "Skirt", "Hair"}) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (o->name() == extra && o->activeSelf()) l.active.insert(extra);
      for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
    }
  }
  return l;
}

TEST_F(AnimTest, EveryLookLoadsAsAnAnimatedPersonOnTheGround) {
  std::set<std::string> allowed{"Animator", "MeshRenderer"};
  for (const char* name : kLooks) {
    SCOPED_TRACE(name);
    auto person = Build(name);
    ASSERT_TRUE(person);
    auto* anim = person->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    for (int i = 0; i < engine::kBodyPartCount; ++i) {
      const char* part = engine::BodyPartName(static_cast<engine::BodyPart>(i));
      bool found = false;
      std::vector<Object*> stack{person.get()};
      while (!stack.empty() && !found) {
        Object* o = stack.back();
        stack.pop_back();
        found = o != person.get() && o->name() == part;
        for (size_t k = 0; k < o->childCount(); ++k) stack.push_back(o->GetChild(k));
      }
      EXPECT_TRUE(found) << part;
    }
    Look l = Describe(person.get());
    EXPECT_NEAR(l.bottom, 0, 0.02f);
    EXPECT_GT(l.top, 1.72f);
    EXPECT_LT(l.top, 2.0f);
    // Looks only: the actors' own components come with the missions.
    std::vector<engine::Component*> comps;
    person->GetComponentsInChildren(comps, true);
    for (auto* c : comps) EXPECT_TRUE(allowed.count(std::string(c->TypeName()))) << c->TypeName();
  }
}

TEST_F(AnimTest, LooksDifferInColoursAndAccessories) {
  std::map<std::string, Look> looks;
  for (const char* name : kLooks) {
    auto person = Build(name);
    ASSERT_TRUE(person) << name;
    looks[name] = Describe(person.get());
    // Names follow the file, so a scene can tell its people apart.
    EXPECT_EQ("people/" + person->name(), name);
  }
  // Colours are keyed by path, and the root name differs: compare below the root.
  auto torso = [&](const std::string& look) {
    for (auto& [path, hex] : looks[look].colours)
      if (path.ends_with("/Hips/Body/Torso")) return hex;
    return std::string();
  };
  std::set<std::string> torsos;
  for (const char* name : kLooks) torsos.insert(torso(name));
  EXPECT_EQ(torsos.size(), std::size(kLooks)) << "every look has its own top";

  const std::map<std::string, std::set<std::string>> accessories = {
      {"people/Person", {}},
      {"people/Businessman", {"Tie"}},
      {"people/Tourist", {"Hat", "Bag"}},
      {"people/Worker", {"Helmet"}},
      {"people/Woman", {"Skirt", "Hair"}},
      {"people/Guard", {"Cap"}},
  };
  for (auto& [look, expected] : accessories) EXPECT_EQ(looks[look].active, expected) << look;
}

TEST_F(AnimTest, CopiesOfALookAnimateOnTheirOwn) {
  auto templ = Build("people/Worker");
  ASSERT_TRUE(templ);
  Object* a = eng_->world().Instantiate(templ.get());
  Object* b = eng_->world().Instantiate(templ.get());
  a->GetComponent<engine::Animator>()->SetFloat("Blend", 1);
  Run(0.5f);
  EXPECT_FALSE(b->GetComponent<engine::Animator>()->HasFloat("Blend"));
  auto legAngle = [](Object* p) {
    return engine::AngleBetween(p->GetComponent<engine::Animator>()->part(engine::BodyPart::LegL)->transform().localRotation(),
                                engine::Quat(1, 0, 0, 0));
  };
  EXPECT_LT(legAngle(b), 0.5f);
  // The template never ran: its parts are still in the rest pose.
  EXPECT_EQ(templ->Find("Hips/LegL")->transform().localRotation(), engine::Quat(1, 0, 0, 0));
  // The hand that carried objects hang from.
  EXPECT_NE(a->Find("Hips/Body/ArmR/Hand"), nullptr);
}

}  // namespace
}  // namespace animtest
