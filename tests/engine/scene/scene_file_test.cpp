// Scene and prefab files: fields of every kind, references, prefabs with overrides,
// errors that name the place, loads that never half-happen, and surviving objects.
#include <gmock/gmock.h>

#include "engine/scene/scene_loader.h"
#include "engine/fixture/fixture.h"

using engine::Object;
using sftest::Probe;
using ::testing::HasSubstr;

namespace {

// Adds nothing to the base fixture. The tests share one pattern: write JSON under scenes/ or
// prefabs/, load it by bare name, then inspect the world.
class SceneFileTest : public sftest::EngineTest {};

TEST_F(SceneFileTest, FieldsOfEveryKindAndReferences) {
  // Root's Probe names Other, which comes later in the file, so references can only resolve once
  // the objects they name exist. A path such as Root/Child starts at a scene root, and null is a
  // legal list entry.
  WriteAsset("scenes/A.json", R"({"objects": [
    {"name": "Root", "tag": "LivingObj", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Probe", "label": "root", "count": -4, "speed": 2.5, "flag": true,
                     "offset": [1, 0, -1], "tint": "#ff8000", "mood": "Angry", "clip": "SHOOT",
                     "target": "Root/Child", "peer": "Other", "list": ["Other", null, "Root"]}],
     "children": [{"name": "Child", "active": false}]},
    {"name": "Other", "components": [{"type": "Probe", "label": "other", "enabled": false}]}
  ]})");
  auto loaded = world().LoadScene("A");
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(world().activeSceneName(), "A");
  Object* root = world().Find("Root");
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->count, -4);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->mood, sftest::Mood::Angry);
  EXPECT_EQ(p->clip.name, "SHOOT");
  // The green byte of #ff8000 is 0x80, which is 128, so the channel loads as 128/255, about 0.502.
  EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255.0f);
  EXPECT_EQ(p->target.get(), root->Find("Child"));
  // Roots keep the order of the file, so index 1 is Other.
  Object* other = world().roots()[1].get();
  // The file names only an object; because peer is a component reference, it resolves to the Probe
  // on that object.
  EXPECT_EQ(p->peer.get(), other->GetComponent<Probe>());
  EXPECT_FALSE(p->peer->enabled());
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), other);
  // The null keeps its slot as an empty handle, so the entry after it stays at index 2.
  EXPECT_FALSE(p->list[1]);
  EXPECT_EQ(p->list[2].get(), root);
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 2.0f);
  EXPECT_FALSE(root->Find("Child")->activeSelf());
}

// Every bad file must fail as a whole: the error names the file and the fault, and the scene
// loaded before it is still the active one.
TEST_F(SceneFileTest, BadFilesNameTheFileObjectAndFieldAndLeaveTheSceneAlone) {
  WriteAsset("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(world().LoadScene("Good"));
  // Each text has one fault, and expect is a fragment of its message. The two reference cases
  // differ: A/Gone names no object, while B exists but has no Probe for peer to point at.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"name": "X",})", "syntax error"},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Nope"}]}]})", "object 'Cam': unknown component 'Nope'"},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Probe", "colour": 1}]}]})", "no field 'colour'"},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Probe", "count": "three"}]}]})",
       "object 'Cam': field 'Probe.count': expected an integer"},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Probe", "mood": "Sleepy"}]}]})", "Probe.mood"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "target": "A/Gone"}]}]}]})",
       "object 'A/B', field 'Probe.target': reference 'A/Gone' does not resolve"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
       "no component of the expected type"},
      {R"({"objects": [{"prefab": "missing/Thing"}]})", "prefab 'missing/Thing' not found"},
      {R"({"things": []})", "a scene is"},
  };
  for (auto& c : cases) {
    // The same path is overwritten on each turn, so every load must read the file afresh.
    WriteAsset("scenes/Bad.json", c.text);
    auto loaded = world().LoadScene("Bad");
    ASSERT_FALSE(loaded) << c.text;
    const std::string& err = loaded.error().message;
    EXPECT_THAT(err, HasSubstr("Bad.json")) << c.text;
    EXPECT_THAT(err, HasSubstr(c.expect)) << c.text;
    EXPECT_EQ(world().activeSceneName(), "Good");
    // The name alone could survive a load that had already cleared the objects, so the object is
    // looked up too.
    ASSERT_NE(world().Find("Keeper"), nullptr);
  }
  // A file that isn't there fails before any parsing, so it has its own message and stands outside
  // the table.
  auto missing = world().LoadScene("NoSuchScene");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message, HasSubstr("cannot open"));
}

TEST_F(SceneFileTest, PrefabsWithOverridesAndInternalReferences) {
  // References inside a prefab start at the prefab's own root, not at the object that holds them:
  // Head's target "." is the Walker, and Body/Head is found from there.
  WriteAsset("prefabs/Walker.json", R"({"name": "Walker", "components": [{"type": "Probe", "label": "walker", "target": "Body/Head"}],
    "children": [{"name": "Body", "children": [{"name": "Head", "components": [{"type": "Probe", "label": "head", "target": "."}]}]}]})");
  // The keys of set are paths from the instance's root, "." being the root itself, then a
  // component type, then its fields. In override values a leading "./" means this instance, while
  // a bare name such as Goal is looked up in the scene.
  WriteAsset("scenes/P.json", R"({"objects": [
    {"name": "Goal"},
    {"prefab": "Walker", "name": "Alice", "position": [5, 0, 0],
     "set": {"Body/Head": {"Probe": {"count": 3, "peer": "./"}}, ".": {"Probe": {"list": ["Goal", "./Body"]}}}},
    {"prefab": "Walker", "name": "Bob"}
  ]})");
  auto loaded = world().LoadScene("P");
  ASSERT_TRUE(loaded) << loaded.error().message;
  Object* alice = world().Find("Alice");
  Object* bob = world().Find("Bob");
  ASSERT_TRUE(alice && bob);
  auto* ap = alice->GetComponent<Probe>();
  EXPECT_EQ(ap->target.get(), alice->Find("Body/Head"));
  // Both instances come from one prefab, so each target must lead to the instance's own Head and
  // not to the other's.
  EXPECT_EQ(bob->GetComponent<Probe>()->target.get(), bob->Find("Body/Head"));
  auto* head = alice->Find("Body/Head")->GetComponent<Probe>();
  EXPECT_EQ(head->count, 3);
  EXPECT_EQ(head->target.get(), alice);
  EXPECT_EQ(head->peer.get(), ap);
  EXPECT_EQ(ap->list[0].get(), world().Find("Goal"));
  EXPECT_EQ(ap->list[1].get(), alice->Find("Body"));
  // Alice's override of count must not leak into the prefab or into Bob.
  EXPECT_EQ(bob->Find("Body/Head")->GetComponent<Probe>()->count, 0);
  EXPECT_FLOAT_EQ(alice->transform().position().x, 5.0f);
}

// A few hundred bytes of prefabs can describe millions of objects: the load is
// refused with the cap it hit, and the scene before it stays.
TEST_F(SceneFileTest, SmallFilesDescribingHugeTreesAreRefused) {
  // Builds a JSON array of n copies of child: children(2, "X") gives [X, X], with no comma before
  // the first.
  const auto children = [](int n, const std::string& child) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? ", " : "") + child;
    return "[" + list + "]";
  };
  // Ten0 to Ten3 each hold ten of the next, so one Ten0 grows to 1 + 10 + 100 + 1,000 + 10,000 =
  // 11,111 instances. That passes the instance cap while staying below the object cap and the
  // nesting limit.
  for (int level = 0; level < 4; ++level)  // 10 + 100 + 1,000 + 10,000 instances
    WriteAsset("prefabs/Ten" + std::to_string(level) + ".json",
               R"({"name": "T", "children": )" +
                   children(10, R"({"prefab": "Ten)" + std::to_string(level + 1) + R"("})") + "}");
  WriteAsset("prefabs/Ten4.json", R"({"name": "Leaf"})");
  // One Wide is 1,000 objects, its root and 999 children. So 101 of them make 101,000 and pass the
  // object cap with few instances, while 99 make 99,000 and fit.
  WriteAsset("prefabs/Wide.json", R"({"name": "W", "children": )" + children(999, R"({"name": "C"})") + "}");
  // A prefab that contains itself would never end. It adds a single instance per level, so the
  // nesting limit stops it long before either count does.
  WriteAsset("prefabs/Self.json", R"({"name": "S", "children": [{"prefab": "Self"}]})");
  WriteAsset("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
  ASSERT_TRUE(world().LoadScene("Good"));
  const struct {
    std::string scene;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"prefab": "Ten0"}]})", "more than 10000 prefab instances in one load"},
      {R"({"objects": )" + children(101, R"({"prefab": "Wide"})") + "}", "more than 100000 objects in one load"},
      {R"({"objects": [{"prefab": "Self"}]})", "prefabs nested deeper than 16 levels"},
  };
  for (const auto& c : cases) {
    WriteAsset("scenes/Huge.json", c.scene);
    auto loaded = world().LoadScene("Huge");
    ASSERT_FALSE(loaded) << c.expect;
    EXPECT_THAT(loaded.error().message, HasSubstr(c.expect));
    EXPECT_EQ(world().activeSceneName(), "Good");
    EXPECT_NE(world().Find("Keeper"), nullptr);
  }
  // Just under both caps is a scene like any other.
  WriteAsset("scenes/Big.json", R"({"objects": )" + children(99, R"({"prefab": "Wide"})") + "}");
  EXPECT_TRUE(world().LoadScene("Big"));
}

// Parsed prefabs are kept between loads, but a file changed on disk (even to the
// same length) is what the next load builds, and a broken one fails that load.
TEST_F(SceneFileTest, APrefabChangedOnDiskIsReadAgain) {
  WriteAsset("scenes/P.json", R"({"objects": [{"prefab": "Box", "name": "A"}, {"prefab": "Box", "name": "B"}]})");
  // Looks in the scene now active, so call it only after a load that succeeded.
  auto label = [&](const char* name) { return world().Find(name)->GetComponent<Probe>()->label; };
  // The order matters: the broken file follows a good load, and the last step shows that a failure
  // doesn't stick once the file is mended.
  const struct {
    const char* prefab;
    const char* label;  // nullptr: the load fails
  } steps[] = {
      {R"({"name": "Box", "components": [{"type": "Probe", "label": "one"}]})", "one"},
      {R"({"name": "Box", "components": [{"type": "Probe", "label": "two"}]})", "two"},  // same length
      {R"({"name": "Box", "components": [{"type": "Probe", "label": "three"})", nullptr},  // cut short
      {R"({"name": "Box", "components": [{"type": "Probe", "label": "three"}]})", "three"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.prefab);
    WriteAsset("prefabs/Box.json", step.prefab);
    auto loaded = world().LoadScene("P");
    ASSERT_EQ(loaded.ok(), step.label != nullptr) << (loaded ? "" : loaded.error().message);
    if (!loaded) {
      EXPECT_THAT(loaded.error().message, ::testing::HasSubstr("Box.json"));
      // No new objects were built, so there are no labels of this step to compare.
      continue;
    }
    EXPECT_EQ(label("A"), step.label);
    EXPECT_EQ(label("B"), step.label);
    // Only A is changed; if the instances shared their fields, B would change with it.
    world().Find("A")->GetComponent<Probe>()->label = "changed";
    EXPECT_EQ(label("B"), step.label) << "every instance is its own copy";
    Step();
  }
}

TEST_F(SceneFileTest, AsyncLoadsSpreadOverFramesAndSurvivorsStayOnce) {
  WriteAsset("scenes/Start.json", R"({"objects": [
    {"name": "Camera", "survive": true, "components": [{"type": "Probe", "label": "cam"}]},
    {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]}]})");
  WriteAsset("scenes/Level1.json", R"({"objects": [{"name": "Street"}]})");
  ASSERT_TRUE(world().LoadScene("Start"));
  // A handle reads empty once its object is destroyed, so cam shows that the very same camera
  // lived on, which a lookup by name could not.
  engine::Handle<Object> cam(world().Find("Camera"));
  engine::Handle<Object> menu(world().Find("Menu"));

  auto load = world().LoadSceneAsync("Level1");
  int frames = 0;
  // The limit of ten frames turns a load that never finishes into a failed check instead of a
  // hang. Until the load is done, the old scene must stay active.
  while (!load->isDone() && frames < 10) {
    EXPECT_EQ(world().activeSceneName(), "Start");
    Step();
    ++frames;
  }
  EXPECT_TRUE(load->isDone());
  // Finishing within a single frame would mean the work was not spread out.
  EXPECT_GE(frames, 2);
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world().activeSceneName(), "Level1");
  EXPECT_TRUE(cam);
  EXPECT_FALSE(menu);
  ASSERT_NE(world().Find("Street"), nullptr);

  // Back to the start scene: its surviving camera is not made twice.
  auto back = world().LoadSceneAsync("Start");
  for (int i = 0; i < 5 && !back->isDone(); ++i) Step();
  ASSERT_TRUE(back->isDone());
  EXPECT_TRUE(cam);
  // Three would mean that the file's camera was built again beside the survivor.
  EXPECT_EQ(world().FindObjectsOfType<Probe>().size(), 2u);  // the old camera and a new menu

  // A failed load reports and leaves the scene.
  std::string seen;
  world().onLoadError = [&](const std::string& e) { seen = e; };
  auto bad = world().LoadSceneAsync("Nowhere");
  Step(3);
  EXPECT_TRUE(bad->failed());
  // A failed load does not count as done, so code that waits for a load has to check failed() as
  // well as isDone().
  EXPECT_FALSE(bad->isDone());
  EXPECT_THAT(seen, HasSubstr("Nowhere"));
  EXPECT_EQ(world().activeSceneName(), "Start");
}

}  // namespace
