// The world as the window draws it, built headless: handedness, culling,
// lights and settings, debug lines, particles, the UI with its sprites.
#include "engine/scene_render/scene_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include <glm/common.hpp>
#include <stb_image.h>

#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/scene/camera.h"
#include "engine/scene/debug_draw.h"
#include "engine/root/engine.h"
#include "engine/scene/render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/portrait_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace render = engine::render;

// Builds scenes in a headless engine, runs the frame builder over them and inspects the draw data
// that comes out; texture ids are plain numbers and nothing is uploaded. The fixture sets up the
// engine and its subsystems before a test adds objects, then gives the builder its atlas; after
// that a test may call Build as often as it likes and gets a new frame each time. Scene positions
// are left-handed and frame positions right-handed, so expected z values change sign. The sprite
// and surface tests need no world and check pixels and UVs directly.
constexpr Vec2 kScreen{540, 960};
// A made-up id: it only has to come back in the draw commands that use the shared atlas.
constexpr render::TextureId kAtlasTexture = 42;

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    std::random_device rd;
    // The random number keeps test processes running at the same time out of each other's data
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("sf-scene-render-" + std::to_string(rd()));
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.string();
    cfg.seed = 5;
    eng_ = std::make_unique<engine::Engine>(cfg);
    eng_->AddSubsystem(std::make_unique<engine::Input>(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y)));
    // The engine takes ownership and hands back a plain pointer, which is valid only until
    // TearDown resets the engine.
    debug_ = static_cast<engine::DebugDraw*>(eng_->AddSubsystem(std::make_unique<engine::DebugDraw>()));
    builder_.spriteTexture = kAtlasTexture;
    builder_.atlas = &Atlas();
    render::RegisterSprites(Atlas());
  }
  void TearDown() override {
    // The engine goes before its data directory, so nothing it owns can still be using the files.
    // The error code overload keeps a failed removal from throwing out of TearDown.
    eng_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Built on first use and then shared by the tests of this fixture, since it reads the picture
  // files. Being static, it also outlives every builder that keeps its address.
  static const render::SpriteAtlas& Atlas() {
    static const render::SpriteAtlas atlas = render::BuildSpriteAtlas(engine::DefaultAssetsDir());
    return atlas;
  }

  engine::World& world() { return eng_->world(); }

  engine::Camera* MakeCamera(Vec3 at, Vec3 euler, float fov = 60) {
    Object* o = world().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    auto* c = o->AddComponent<engine::Camera>();
    c->fieldOfView = fov;
    return c;
  }
  // The object is parented first and placed afterwards, so the position is a world position even
  // under a moved or turned parent. The caller gets the renderer and can still change its colour,
  // texture or scale before Build.
  engine::MeshRenderer* MakeMesh(const char* name, Vec3 at, engine::PrimitiveType p = engine::PrimitiveType::Box,
                                 Object* parent = nullptr) {
    Object* o = world().CreateObject(name, parent);
    o->transform().SetPosition(at);
    auto* m = o->AddComponent<engine::MeshRenderer>();
    m->primitive = p;
    return m;
  }

  render::RenderFrame Build() {
    render::RenderFrame f;
    builder_.Build(world(), kScreen, f);
    return f;
  }

  // Where the renderer puts a right-handed world point, in pixels (origin bottom-left) and depth sign.
  static Vec3 Project(const render::RenderFrame& f, const glm::vec3& p) {
    // Needs a frame whose camera has its view set, as the optional is read without a test. After
    // the division x and y run from -1 to 1, so 0, 0 becomes pixel 270, 480. With a perspective
    // projection clip.w is the distance in front of the camera, which lets it be compared with the
    // z of WorldToScreenPoint.
    const glm::vec4 clip = f.camera.Projection(kScreen.x / kScreen.y) * *f.camera.view * glm::vec4(p, 1);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * kScreen.x, (ndc.y + 1) * 0.5f * kScreen.y, clip.w};
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  engine::DebugDraw* debug_ = nullptr;
  render::SceneFrameBuilder builder_;
};

TEST_F(SceneRenderTest, MeshesLandWhereTheSceneCameraSeesThem) {
  struct Case {
    Vec3 camAt, camEuler, object;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 0.5f, 10}},         // looking +Z, object up and to the right
      {{-14, 6.6f, 0}, {9, 90, 0}, {20, 1, -3}},      // the demo's perch, looking down the street (+X)
      {{3, 2, 5}, {-20, 230, 12}, {-4, 6, -2}},       // rolled, looking up and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera euler " << c.camEuler.y);
    std::vector<Object*> old;
    // The roots are copied to a list first because destroying one changes the container being
    // walked. Clearing the world leaves each case with a single camera and a single mesh.
    for (auto& r : world().roots()) old.push_back(r.get());
    for (Object* o : old) world().DestroyImmediate(o);
    engine::Camera* cam = MakeCamera(c.camAt, c.camEuler);
    MakeMesh("Thing", c.object);
    const render::RenderFrame f = Build();
    ASSERT_EQ(f.meshes.size(), 1u);
    // The expected pixel comes from the scene camera's own left-handed maths, the other from the
    // frame's matrices, so an error in the conversion shows up as a difference between the two.
    const Vec3 want = cam->WorldToScreenPoint(c.object, kScreen);
    ASSERT_GT(want.z, 0) << "the case must be in view";
    // The fourth column of a model matrix is its translation, here the mesh centre in right-handed
    // space.
    const Vec3 got = Project(f, glm::vec3(f.meshes[0].model[3]));
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
    EXPECT_NEAR(got.z, want.z, 1e-3f) << "depth in front of the camera";
  }
}

TEST_F(SceneRenderTest, PosesMirrorZAndKeepTheirWinding) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  engine::MeshRenderer* m = MakeMesh("Turned", {1, 2, 3});
  m->transform().SetEulerAngles({10, 35, -20});
  // Uneven scale together with a turn on all three axes makes a wrong order or a wrong sign in the
  // conversion visible.
  m->transform().SetLocalScale({2, 0.5f, 3});
  const render::RenderFrame f = Build();
  ASSERT_EQ(f.meshes.size(), 1u);
  for (const Vec3 local : {Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0), Vec3(0.3f, -0.2f, 0.5f)}) {
    const Vec3 lh = m->transform().TransformPoint(local);
    // Unit primitives are symmetric in z, so local z is mirrored too.
    const glm::vec3 rh = glm::vec3(f.meshes[0].model * glm::vec4(local.x, local.y, -local.z, 1));
    EXPECT_NEAR(glm::distance(rh, glm::vec3(lh.x, lh.y, -lh.z)), 0, 1e-4f);
  }
  // Mirroring z on both the local and the world side cancels out, so the determinant stays the
  // product of the scales, 2 * 0.5 * 3 = 3. A negative value would turn the triangles inside out.
  EXPECT_GT(glm::determinant(glm::mat3(f.meshes[0].model)), 0) << "no mirrored winding from the conversion";
}

TEST_F(SceneRenderTest, OnlyVisibleActiveOpaqueOrTintedMeshesAreDrawn) {
  MakeCamera({0, 1, 0}, {0, 0, 0});
  MakeMesh("Ahead", {0, 1, 10})->color = {1, 0, 0, 0.5f};
  MakeMesh("Behind", {0, 1, -10});
  MakeMesh("FarLeft", {-200, 1, 10});
  // Zero alpha drops a mesh altogether, while the half-transparent one above is kept with its
  // alpha.
  MakeMesh("Invisible", {0, 1, 12})->color = {1, 1, 1, 0};
  MakeMesh("Disabled", {0, 1, 14})->SetEnabled(false);
  Object* parent = world().CreateObject("Hidden");
  MakeMesh("UnderHidden", {0, 1, 16}, engine::PrimitiveType::Sphere, parent);
  // Only the parent is switched off; the child's own flag is untouched, yet it must not be drawn.
  parent->SetActive(false);
  // A big ground whose centre is behind the camera still covers the view.
  MakeMesh("Ground", {0, 0, -30}, engine::PrimitiveType::Plane)->transform().SetLocalScale({10, 1, 10});
  const render::RenderFrame f = Build();
  ASSERT_EQ(f.meshes.size(), 2u);
  EXPECT_EQ(f.meshes[0].color.a, 0.5f);
  EXPECT_EQ(f.meshes[1].primitive, render::Primitive::Plane);
  // The count covers meshes rejected by the view alone. Invisible, Disabled and UnderHidden drop
  // out for other reasons and are not in it.
  EXPECT_EQ(builder_.counts().culled, 2);  // Behind, FarLeft
}

TEST_F(SceneRenderTest, TexturesComeByNameWithTheirRepeat) {
  MakeCamera({0, 1, 0}, {0, 0, 0});
  engine::MeshRenderer* road = MakeMesh("Road", {0, 0, 10});
  road->texture.name = "Road";
  road->textureScale = {20, 1};
  MakeMesh("Plain", {0, 2, 10});
  std::vector<std::string> asked;
  // The callback records each request, which shows that a mesh without a texture name never asks
  // and simply gets the white texture.
  builder_.meshTexture = [&](const std::string& name) {
    asked.push_back(name);
    return render::TextureId{7};
  };
  const render::RenderFrame f = Build();
  ASSERT_EQ(f.meshes.size(), 2u);
  EXPECT_EQ(asked, std::vector<std::string>{"Road"});
  EXPECT_EQ(f.meshes[0].texture, 7u);
  EXPECT_EQ(f.meshes[0].uvScale, glm::vec2(20, 1));
  EXPECT_EQ(f.meshes[1].texture, render::kWhiteTexture);
}

TEST_F(SceneRenderTest, LightSettingsAndLensFollowTheScene) {
  engine::Camera* cam = MakeCamera({0, 1, 0}, {0, 0, 0});
  render::RenderFrame f = Build();
  EXPECT_EQ(f.light.color, glm::vec3(0)) << "no Light: ambient only";
  // Without RenderSettings the sky keeps the value a default-built frame has.
  EXPECT_EQ(f.skyColor, render::RenderFrame{}.skyColor);
  EXPECT_FALSE(f.post.enabled);

  Object* sun = world().CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1, 0.5f, 0.25f, 1};
  light->intensity = 2;
  auto* rs = world().CreateObject("Settings")->AddComponent<engine::RenderSettings>();
  rs->skyColor = {0.1f, 0.2f, 0.3f, 1};
  rs->fog = false;
  rs->fogStart = 5;
  auto* lens = cam->gameObject()->AddComponent<engine::LensEffect>();
  lens->vignette = 0.4f;
  f = Build();
  // The scene's light direction is left-handed, so its z is negated before the comparison.
  const Vec3 d = light->direction();
  EXPECT_NEAR(glm::distance(f.light.direction, glm::vec3(d.x, d.y, -d.z)), 0, 1e-5f);
  // Intensity is multiplied into the colour: (1, 0.5, 0.25) * 2 = (2, 1, 0.5).
  EXPECT_NEAR(glm::distance(f.light.color, glm::vec3(2, 1, 0.5f)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(f.skyColor, glm::vec3(0.1f, 0.2f, 0.3f)), 0, 1e-5f);
  EXPECT_FALSE(f.fog.enabled);
  EXPECT_EQ(f.fog.start, 5);
  EXPECT_TRUE(f.post.enabled);
  EXPECT_EQ(f.post.vignette, 0.4f);

  lens->SetEnabled(false);
  // A disabled lens must count the same as no lens, even though the builder has just drawn a frame
  // with it on.
  EXPECT_FALSE(Build().post.enabled);
}

TEST_F(SceneRenderTest, DebugLinesAndParticlesAreDrawnInTheWorld) {
  MakeCamera({0, 1, 0}, {0, 0, 0});
  engine::Debug::DrawLine({0, 0, 5}, {1, 2, 8}, {1, 0, 0, 1});
  Object* fx = world().CreateObject("Fx");
  fx->transform().SetPosition({0, 1, 6});
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  // With no automatic start and no speed, exactly the five emitted particles exist and they stay
  // at the emitter, so each sphere's z is the emitter's 6 mirrored to -6.
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  ps->startSize = 0.2f;
  ps->startColor = {0.8f, 0, 0, 1};
  ps->Emit(5);
  const render::RenderFrame f = Build();
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].from, glm::vec3(0, 0, -5));
  EXPECT_EQ(f.lines[0].to, glm::vec3(1, 2, -8));
  ASSERT_EQ(f.meshes.size(), 5u);
  for (const render::MeshDraw& m : f.meshes) {
    EXPECT_EQ(m.primitive, render::Primitive::Sphere);
    // The length of the first column is the scale along x, which for a sphere one unit wide is its
    // width in the world.
    EXPECT_NEAR(glm::length(glm::vec3(m.model[0])), 0.2f, 1e-5f) << "a sphere as wide as the particle";
    EXPECT_NEAR(m.model[3].z, -6, 1e-4f);
  }
  EXPECT_EQ(builder_.counts().particles, 5);
}

// A canvas at the 1080 x 1920 reference on a 540 x 960 screen: 0.5 px per unit.
class SceneRenderUiTest : public SceneRenderTest {
 protected:
  // Gives the root that the UI helpers hang their objects on. Sizes in the tests below are in
  // canvas units and halve on their way to pixels.
  Object* Canvas() {
    Object* o = world().CreateObject("Canvas");
    o->AddComponent<engine::ui::RectTransform>();
    o->AddComponent<engine::ui::Canvas>();
    return o;
  }
  // The sprite name also names the object. An unknown sprite name is allowed and is used on
  // purpose below.
  engine::ui::Image* Image(Object* canvas, const char* sprite, Vec2 size) {
    Object* o = world().CreateObject(sprite, canvas);
    o->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    auto* img = o->AddComponent<engine::ui::Image>();
    img->sprite.name = sprite;
    return img;
  }
};

TEST_F(SceneRenderUiTest, SpritesTakeTheirAtlasUvsAndRoundedRectsKeepTheirCorners) {
  Object* canvas = Canvas();
  Image(canvas, "Circle", {200, 200});
  Image(canvas, "RoundedRect", {600, 160});
  Image(canvas, "NoSuchSprite", {50, 50});
  const render::RenderFrame f = Build();
  const auto& cmds = f.ui.commands();
  ASSERT_EQ(cmds.size(), 2u);  // the atlas (circle, nine slices), then plain colour
  EXPECT_EQ(cmds[0].texture, kAtlasTexture);
  // A quad is two triangles, six vertices: 6 for the circle and 9 * 6 = 54 for the slices, 60 in
  // all. Both sprites share the atlas, so they fit in one command; the unknown sprite needs the
  // white texture and starts another.
  EXPECT_EQ(cmds[0].vertexCount, 6u + 9 * 6);
  EXPECT_EQ(cmds[1].texture, render::kWhiteTexture);

  const auto& v = f.ui.vertices();
  const engine::ui::SpriteInfo circle = Atlas().Find("Circle")->info;
  EXPECT_EQ(v[0].uv, circle.uvMin);  // the top-left corner
  EXPECT_EQ(v[2].uv, circle.uvMax);  // the bottom-right corner
  // The rounded rectangle's first slice is its top-left corner: 40 units = 20 px square.
  const render::UiVertex* corner = &v[6];
  // Vertex 0 is the top-left corner, 1 lies to its right and 4 below it. UI y grows upward, so the
  // lower vertex is the one subtracted.
  EXPECT_NEAR(corner[1].position.x - corner[0].position.x, 20, 1e-3f);
  EXPECT_NEAR(corner[0].position.y - corner[4].position.y, 20, 1e-3f);
  // ...and the whole still spans 300 x 80 px.
  float x0 = 1e9f, x1 = -1e9f;
  // Vertices 6 to 59 are the nine slices, coming after the circle's six. Their outer edges must
  // span 600 units * 0.5 = 300 px, however the corners are cut.
  for (std::size_t i = 6; i < 60; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
  }
  EXPECT_NEAR(x1 - x0, 300, 1e-3f);
}

// A big picture draws with its own texture, asked for the first time it is on
// screen and never for what stays hidden; without one to give it draws plain.
TEST_F(SceneRenderUiTest, BigPicturesAskForTheirOwnTextureWhenDrawn) {
  Object* canvas = Canvas();
  Image(canvas, "Circle", {200, 200});
  Image(canvas, "GunShow03", {400, 160});
  // Switched off before the first Build, so its texture must never be asked for.
  Image(canvas, "ScopeOverlay", {1080, 1080})->gameObject()->SetActive(false);
  std::vector<std::string> asked;
  builder_.ownSpriteTexture = [&](const render::AtlasSprite& s) {
    asked.push_back(s.name);
    return render::TextureId{77};
  };
  render::RenderFrame f = Build();
  ASSERT_EQ(f.ui.commands().size(), 2u);
  EXPECT_EQ(f.ui.commands()[0].texture, kAtlasTexture);
  EXPECT_EQ(f.ui.commands()[1].texture, render::TextureId{77});
  EXPECT_EQ(asked, std::vector<std::string>{"GunShow03"});

  // An empty callback is a valid state: the builder must test for it before calling and fall back
  // to the white texture.
  builder_.ownSpriteTexture = nullptr;
  f = Build();
  ASSERT_EQ(f.ui.commands().size(), 2u);
  EXPECT_EQ(f.ui.commands()[1].texture, render::kWhiteTexture);
}

TEST_F(SceneRenderUiTest, TextUsesTheFontAtlas) {
  Object* canvas = Canvas();
  Object* label = world().CreateObject("Label", canvas);
  label->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 100};
  label->AddComponent<engine::ui::Text>()->text = "Hi";
  const render::RenderFrame f = Build();
  ASSERT_EQ(f.ui.commands().size(), 1u);
  EXPECT_EQ(f.ui.commands()[0].texture, render::kFontTexture);
  // Two letters, one quad of six vertices each.
  EXPECT_EQ(f.ui.commands()[0].vertexCount, 12u);
}

// A briefing portrait: the subject alone (its hidden root included, the left-out
// hint and inactive children not), framed from in front of it into its own target at
// twice the pixels it covers, shown with v flipped; no subject: the background only.
TEST_F(SceneRenderUiTest, APortraitDrawsItsSubjectAloneFramedFromTheFront) {
  MakeCamera({0, 5, -20}, {0, 0, 0});
  // Stands near the person in the scene but outside its hierarchy, so it must not turn up in the
  // portrait.
  MakeMesh("Street", {10, 0, 55}, engine::PrimitiveType::Plane);
  Object* person = world().CreateObject("Person");
  person->transform().SetPosition({10, 0, 50});
  person->transform().SetEulerAngles({0, 180, 0});  // facing -z, toward the camera
  // The parts are placed in world coordinates although the person is already turned by 180
  // degrees.
  MakeMesh("Body", {10, 0.9f, 50}, engine::PrimitiveType::Capsule, person)->gameObject()->transform().SetLocalScale(
      {0.5f, 0.9f, 0.3f});
  MakeMesh("Head", {10, 1.95f, 50}, engine::PrimitiveType::Sphere, person);
  MakeMesh("HintHand", {10, 3.5f, 50}, engine::PrimitiveType::Box, person);
  MakeMesh("Gone", {10, 1, 50}, engine::PrimitiveType::Box, person)->gameObject()->SetActive(false);
  person->SetActive(false);  // hidden in the street; the portrait still shows it

  Object* canvas = Canvas();
  Object* slot = world().CreateObject("Portrait", canvas);
  slot->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 240};  // 100 x 120 px
  auto* view = slot->AddComponent<engine::ui::PortraitView>();
  view->subject = person;
  view->leaveOut = {"HintHand"};
  view->yaw = 0;
  std::vector<std::tuple<std::string, int, int>> asked;
  // Takes the place of the renderer: it is told a name and a size in pixels and returns the id the
  // view is to be drawn into.
  builder_.viewTexture = [&](const std::string& name, int w, int h) {
    asked.emplace_back(name, w, h);
    return render::TextureId{77};
  };

  render::RenderFrame f = Build();
  ASSERT_EQ(asked.size(), 1u);
  // 200 x 240 units cover 100 x 120 px on this screen, and twice that is asked for. The name
  // carries the object's path in the hierarchy.
  EXPECT_EQ(asked[0], std::make_tuple(std::string("view:Canvas/Portrait"), 200, 240));
  ASSERT_EQ(f.views.size(), 1u);
  const render::OffscreenView& v = f.views[0];
  EXPECT_EQ(v.target, 77u);
  EXPECT_EQ(v.meshes.size(), 2u) << "the body and the head, nothing else";
  // Framed: head top and feet inside the picture, its middle near the picture's middle,
  // and seen from the side the subject faces.
  const glm::mat4 vp = v.camera.Projection(200.0f / 240.0f) * v.camera.ViewMatrix();
  // Takes a left-handed scene point, converts it and projects it; inside the picture x and y lie
  // between -1 and 1.
  auto ndc = [&](Vec3 lh) {
    const glm::vec4 c = vp * glm::vec4(render::ToRightHanded(lh), 1);
    return glm::vec3(c) / c.w;
  };
  // The feet are at 0 and the top of the head at 1.95 + 0.5 = 2.45, so the middle of the subject
  // is at about 1.22.
  EXPECT_NEAR(ndc({10, 1.22f, 50}).x, 0, 0.05f);
  EXPECT_NEAR(ndc({10, 1.22f, 50}).y, 0, 0.15f);
  for (Vec3 p : {Vec3(10, 2.45f, 50), Vec3(10, 0, 50)}) {
    EXPECT_LT(std::abs(ndc(p).y), 1.0f);
    EXPECT_GT(std::abs(ndc(p).y), 0.6f) << "fills the picture's height";
  }
  // The conversion only mirrors z, so applying it a second time gives back the scene position.
  const glm::vec3 eye = render::ToRightHanded(glm::vec3(v.camera.position));  // back to the scene's hand
  EXPECT_LT(eye.z, 50) << "in front of a subject facing -z";
  const auto& cmds = f.ui.commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].texture, 77u);
  EXPECT_EQ(f.ui.vertices()[0].uv, glm::vec2(0, 1)) << "top-left shows the target's top row, GL's last";

  // Without a subject the view is still sent, with no meshes, and the UI quad keeps showing its
  // target.
  view->subject = {};
  f = Build();
  ASSERT_EQ(f.views.size(), 1u);
  EXPECT_TRUE(f.views[0].meshes.empty());
  EXPECT_EQ(f.ui.commands()[0].texture, 77u);

  builder_.viewTexture = nullptr;  // no renderer behind the builder: a plain quad
  f = Build();
  EXPECT_TRUE(f.views.empty());
  EXPECT_EQ(f.ui.commands()[0].texture, render::kWhiteTexture);
}

TEST(SpriteSet, AtlasHoldsEverySpriteApartWithItsNativeSize) {
  const render::SpriteAtlas atlas = render::BuildSpriteAtlas(engine::DefaultAssetsDir());
  const struct {
    const char* name;
    Vec2 size;
  } expected[] = {{"White", {32, 32}},       {"RoundedRect", {96, 96}}, {"Circle", {128, 128}}, {"Ring", {128, 128}},
                  {"ScopeOverlay", {1080, 1080}}, {"Bullet", {48, 128}},   {"Lock", {96, 120}},   {"Star", {128, 128}},
                  {"Coin", {112, 112}},      {"GunPistol", {256, 160}}, {"GunRifle", {384, 128}},
                  {"GunSniper", {448, 128}}, {"Bin", {96, 120}},     {"Gun01", {160, 96}},
                  {"GunShow20", {400, 160}}};
  for (const auto& e : expected) {
    const render::AtlasSprite* s = atlas.Find(e.name);
    // An assertion, because the next line reads through the pointer.
    ASSERT_NE(s, nullptr) << e.name;
    EXPECT_EQ(s->info.size, e.size) << e.name;
  }
  // The four painted shapes and every picture file, nothing else.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(engine::DefaultAssetsDir() + "/sprites"))
    files += e.path().extension() == ".png";
  ASSERT_EQ(atlas.sprites.size(), 4 + files);
  // Inside their texture and, in the shared atlas, never overlapping.
  for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
    const auto& a = atlas.sprites[i].info;
    EXPECT_GE(a.uvMin.x, 0);
    EXPECT_GE(a.uvMin.y, 0);
    EXPECT_LE(a.uvMax.x, 1);
    EXPECT_LE(a.uvMax.y, 1);
    // A sprite with a file has its UVs in a texture of its own. Comparing them with positions in
    // the shared atlas would mean nothing, so such sprites are skipped on both sides.
    if (!atlas.sprites[i].file.empty()) continue;
    for (std::size_t j = i + 1; j < atlas.sprites.size(); ++j) {
      if (!atlas.sprites[j].file.empty()) continue;
      const auto& b = atlas.sprites[j].info;
      // Two rectangles are apart if one ends before the other begins on at least one axis.
      // Touching counts as apart: x from 0.1 to 0.2 beside x from 0.2 to 0.3 passes.
      const bool apart = a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x || a.uvMax.y <= b.uvMin.y || b.uvMax.y <= a.uvMin.y;
      EXPECT_TRUE(apart) << atlas.sprites[i].name << " overlaps " << atlas.sprites[j].name;
    }
  }
}

TEST(SpriteSet, ShapesAreWhereTheyShouldBe) {
  const render::SpriteAtlas atlas = render::BuildSpriteAtlas(engine::DefaultAssetsDir());
  // Reads one texel at a fraction of the sprite's width and height, from the shared atlas or from
  // the sprite's own texture. Keep u and v below 1, since 1 is already the first texel past the
  // sprite. For the 128 texel circle, u = 0.5 lies 64 texels in from its left edge.
  auto texel = [&](const char* name, float u, float v) {
    const render::AtlasSprite* sprite = atlas.Find(name);
    const engine::ui::SpriteInfo& s = sprite->info;
    const render::RgbaImage own = render::OwnSpriteTexture(*sprite);
    // This is a reference, so the image made on the line above has to stay alive until the texel
    // has been copied out.
    const render::RgbaImage& image = sprite->file.empty() ? atlas.image : own;
    const int x = static_cast<int>((s.uvMin.x + (s.uvMax.x - s.uvMin.x) * u) * static_cast<float>(image.width));
    const int y = static_cast<int>((s.uvMin.y + (s.uvMax.y - s.uvMin.y) * v) * static_cast<float>(image.height));
    const std::uint8_t* p = image.At(x, y);
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(texel("Circle", 0.5f, 0.5f).a, 255);
  EXPECT_EQ(texel("Circle", 0.02f, 0.02f), glm::ivec4(255, 255, 255, 0)) << "clear corners keep the colour, no dark fringe";
  EXPECT_EQ(texel("Ring", 0.5f, 0.5f).a, 0);
  EXPECT_EQ(texel("Ring", 0.5f, 0.02f).a, 255);
  EXPECT_EQ(texel("ScopeOverlay", 0.02f, 0.02f), glm::ivec4(0, 0, 0, 255)) << "black round the lens";
  EXPECT_EQ(texel("ScopeOverlay", 0.3f, 0.3f).a, 0) << "clear inside it";
  EXPECT_GT(texel("ScopeOverlay", 0.5f, 0.3f).a, 200) << "the crosshair";
  // 0.03 of 1080 is about 32 texels from the centre, inside the gap in the crosshair, while 0.3
  // above is well out on its line.
  EXPECT_EQ(texel("ScopeOverlay", 0.5f, 0.53f).a, 0) << "open at the centre: the target stays in view";
  EXPECT_EQ(texel("ScopeOverlay", 0.47f, 0.5f).a, 0) << "open at the centre: the target stays in view";
  EXPECT_GT(texel("Coin", 0.5f, 0.5f).r, 200);
  EXPECT_EQ(texel("RoundedRect", 0.01f, 0.01f).a, 0);
  EXPECT_EQ(texel("RoundedRect", 0.5f, 0.01f).a, 255);
}

// The big pictures live in textures of their own, made when first drawn: the
// picture's texels exactly where its UVs say, ringed by the transparent white
// gutter the atlas gives every sprite, so filtering at the edge reads the same.
TEST(SpriteSet, BigPicturesHaveTexturesOfTheirOwnWithTheAtlasGutter) {
  const render::SpriteAtlas atlas = render::BuildSpriteAtlas(engine::DefaultAssetsDir());
  int own = 0;
  for (const render::AtlasSprite& s : atlas.sprites) {
    if (s.file.empty()) continue;
    SCOPED_TRACE(s.name);
    ++own;
    const render::RgbaImage tex = render::OwnSpriteTexture(s);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the index below can
    // count 4 bytes per texel. The buffer belongs to the caller.
    stbi_uc* px = stbi_load(s.file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // Only pictures of at least this many texels get a texture of their own. Widening before the
    // multiplication keeps the product out of int range.
    ASSERT_GE(static_cast<long>(w) * h, render::kOwnTextureTexels);
    // Two gutter texels on each side: a 400 x 160 picture becomes 404 x 164, and its UVs run from
    // 2/404 to 402/404 across.
    ASSERT_EQ(tex.width, w + 4);
    ASSERT_EQ(tex.height, h + 4);
    EXPECT_EQ(glm::ivec2(glm::round(s.info.uvMin * glm::vec2(tex.width, tex.height))), glm::ivec2(2, 2));
    EXPECT_EQ(glm::ivec2(glm::round(s.info.uvMax * glm::vec2(tex.width, tex.height))), glm::ivec2(w + 2, h + 2));
    // Collected over the whole picture and checked once after the loops, so a bad picture gives
    // one failure instead of thousands.
    bool same = true, gutter = true;
    for (int y = 0; y < tex.height; ++y) {
      for (int x = 0; x < tex.width; ++x) {
        const std::uint8_t* t = tex.At(x, y);
        if (x >= 2 && y >= 2 && x < w + 2 && y < h + 2) {
          // The picture starts at (2, 2) in the texture, so the gutter is taken off both
          // coordinates: texel (2, 2) matches the first four bytes of the file's pixels.
          same = same && std::equal(t, t + 4, px + (static_cast<std::size_t>(y - 2) * w + (x - 2)) * 4);
        } else {
          gutter = gutter && t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 0;
        }
      }
    }
    stbi_image_free(px);
    EXPECT_TRUE(same);
    EXPECT_TRUE(gutter);
  }
  EXPECT_GE(own, 21) << "the scope and the twenty showcase guns";
  EXPECT_TRUE(atlas.Find("Gun01")->file.empty()) << "small pictures share the atlas";
}

TEST_F(SceneRenderUiTest, RegisteredSpritesGiveTheirNativeSize) {
  // Starts at a size that is clearly wrong. The native size can only come from the registry that
  // SetUp filled, as no frame is built here.
  engine::ui::Image* img = Image(Canvas(), "GunSniper", {10, 10});
  img->SetNativeSize();
  EXPECT_EQ(img->gameObject()->GetComponent<engine::ui::RectTransform>()->sizeDelta, Vec2(448, 128));
}

TEST(SurfaceTextures, NamedOnesArePaintedOthersAreNot) {
  for (const char* name : {"Road", "Pavement", "Grass", "Brick", "Checker", "Facade"}) {
    const render::RgbaImage img = render::MakeSurfaceTexture(name);
    // The view compares the characters; comparing the plain pointers would not.
    const int size = std::string_view(name) == "Facade" ? 256 : 128;
    EXPECT_EQ(img.width, size) << name;
    EXPECT_EQ(img.height, size) << name;
    bool opaque = true;
    // Alpha is the last of each texel's four bytes, at 3, 7, 11 and so on.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) opaque = opaque && img.pixels[i] == 255;
    EXPECT_TRUE(opaque) << name;
  }
  // An unknown name gives an empty image, which callers can test for, instead of some default
  // pattern.
  EXPECT_TRUE(render::MakeSurfaceTexture("Marble").empty());
}

}  // namespace
