// Rectangles: anchors, pivots and canvas scaling on screens other than the
// reference, the transform as the source of truth, and the canvas modes agreeing.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>

#include "engine/scene/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_query.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::ui::Canvas;
using engine::ui::Rect;
using engine::ui::RectTransform;
using engine::ui::RenderMode;

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // A corner badge glued to the top-right, and a bar along the bottom with 20-unit insets.
    badge = MakeRect(canvas, "Badge", {0, 0}, {200, 100})->GetComponent<RectTransform>();
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->SetAnchoredPosition({-20, -30});
    bar = MakeRect(canvas, "Bar", {0, 0}, {-40, 150})->GetComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    bar->SetAnchoredPosition({0, 10});
    // A child of the badge, centred in it.
    dot = MakeRect(badge->gameObject(), "Dot", {0, 0}, {20, 20})->GetComponent<RectTransform>();
  }
  Object* canvas = nullptr;
  RectTransform* badge = nullptr;
  RectTransform* bar = nullptr;
  RectTransform* dot = nullptr;
};

TEST_F(LayoutTest, AnchorsKeepElementsInPlaceOnEveryScreen) {
  struct Case {
    int w, h;
    float match;
    Rect badge, bar;
  };
  // Match-height on the tall phone: scale 2340/1920, the canvas is 886.15 units wide.
  const float s = 2340.0f / 1920.0f;
  const Case cases[] = {
      {1080, 1920, 0, {860, 1790, 200, 100}, {20, 10, 1040, 150}},
      {540, 960, 0, {430, 895, 100, 50}, {10, 5, 520, 75}},
      {1080, 2340, 0, {860, 2210, 200, 100}, {20, 10, 1040, 150}},
      {1080, 2340, 1, {1080 - 220 * s, 2340 - 130 * s, 200 * s, 100 * s}, {20 * s, 10 * s, 1080 - 40 * s, 150 * s}},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
    Screen(c.w, c.h);
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    ExpectRect(badge->screenRect(), c.badge.x, c.badge.y, c.badge.width, c.badge.height, what);
    ExpectRect(bar->screenRect(), c.bar.x, c.bar.y, c.bar.width, c.bar.height, what);
    const Rect b = badge->screenRect(), d = dot->screenRect();
    EXPECT_NEAR(d.center().x, b.center().x, 0.01f) << what;
    EXPECT_NEAR(d.center().y, b.center().y, 0.01f) << what;
    // Hits agree with the rectangles the layout reports.
    EXPECT_EQ(HitNames(b.center()), std::vector<std::string>{}) << "rects without graphics take no hits";
  }
}

TEST_F(LayoutTest, TheTransformIsTheSourceOfTruth) {
  // The pivot's place relative to the canvas's centre pivot, in canvas units.
  EXPECT_EQ(badge->transform().localPosition(), Vec3(1080 / 2.0f - 20, 1920 / 2.0f - 30, 0));
  // A tween moves localPosition: the element moves and anchoredPosition follows.
  badge->transform().SetLocalPosition(badge->transform().localPosition() + Vec3(-100, 0, 0));
  EXPECT_EQ(badge->anchoredPosition(), Vec2(-120, -30));
  ExpectRect(badge->screenRect(), 760, 1790, 200, 100, "moved");
  // A new screen size keeps it glued to its anchors with its new offset.
  Screen(1080, 2340);
  engine::ui::LayoutCanvases(world());
  EXPECT_EQ(badge->anchoredPosition(), Vec2(-120, -30));
  EXPECT_EQ(badge->transform().localPosition(), Vec3(1080 / 2.0f - 120, 2340 / 2.0f - 30, 0));
  // Setting anchoredPosition moves the transform at once.
  badge->SetAnchoredPosition({0, 0});
  EXPECT_EQ(badge->transform().localPosition(), Vec3(540, 1170, 0));
  // Offsets and sizes through the anchors.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(bar->size().x, 500, 1e-3f);
  EXPECT_NEAR(bar->sizeDelta.x, 500 - 1080, 1e-3f);
  EXPECT_EQ(bar->anchoredPosition(), Vec2(0, 10));
}

TEST_F(LayoutTest, PivotAndScaleShapeTheRectangleAndItsHits) {
  Object* box = MakeImage(canvas, "Box", {0, 0}, {100, 100});
  auto* rt = box->GetComponent<RectTransform>();
  rt->pivot = {0, 0};
  rt->SetAnchoredPosition({0, 0});  // bottom-left corner on the canvas centre (540, 960)
  box->transform().SetLocalScale({2, 2, 1});
  ExpectRect(rt->screenRect(), 540, 960, 200, 200, "scaled about the pivot");
  EXPECT_EQ(HitNames({730, 1150}), std::vector<std::string>{"Box"});
  EXPECT_TRUE(HitNames({530, 1150}).empty());
  // Turned 45 degrees about its corner: the unit square's far corner now misses.
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(HitNames({635, 1055}).empty());
  EXPECT_EQ(HitNames({540, 1060}), std::vector<std::string>{"Box"});
}

TEST_F(LayoutTest, SceneAnchoredPositionReplacesThePositionOnce) {
  WriteScene("anchored", R"({"objects": [{"name": "C", "components": [
      {"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "A", "position": [5, 5, 7],
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                        "anchoredPosition": [10, 20], "sizeDelta": [40, 40]}]}]}]})");
  auto loaded = world().LoadScene("anchored");
  ASSERT_TRUE(loaded) << loaded.error().message;
  Object* a = world().Find("C/A");
  ASSERT_NE(a, nullptr);
  // The anchor is the canvas's bottom-left corner, 540 x 960 units from its pivot.
  EXPECT_EQ(a->transform().localPosition(), Vec3(10 - 540, 20 - 960, 7));
  ExpectRect(a->GetComponent<RectTransform>()->screenRect(), -10, 0, 40, 40, "from the scene");
  // A copy of a live element starts where its transform puts it, also when placed.
  Object* c = world().Find("C");
  Object* copy = world().Instantiate(a, c);
  EXPECT_EQ(copy->transform().localPosition(), a->transform().localPosition());
  Object* placed = world().Instantiate(a, {100, 200, 0}, engine::Quat(1, 0, 0, 0), c);
  EXPECT_EQ(placed->transform().position(), Vec3(100, 200, 0));
  EXPECT_EQ(placed->GetComponent<RectTransform>()->anchoredPosition(), Vec2(100, 200));
}

// The same layout seen through every canvas mode lands on the same pixels.
TEST_F(LayoutTest, CameraCanvasesMatchTheOverlay) {
  Object* img = MakeImage(badge->gameObject(), "Hit", {0, 0}, {50, 50});
  Object* camObj = world().CreateObject("Cam");
  camObj->transform().SetPosition({3, 2, -8});
  camObj->transform().SetLocalEulerAngles({10, 20, 0});
  auto* cam = camObj->AddComponent<engine::Camera>();
  auto* c = canvas->GetComponent<Canvas>();
  Screen(540, 960);
  const Rect overlay = badge->screenRect();
  const Vec2 centre = img->GetComponent<RectTransform>()->screenRect().center();
  c->renderMode = RenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  c->planeDistance = 12;
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    const std::string what = ortho ? "orthographic" : "perspective";
    ExpectRect(badge->screenRect(), overlay.x, overlay.y, overlay.width, overlay.height, what);
    EXPECT_EQ(HitNames(centre), std::vector<std::string>{"Hit"}) << what;
    // The element's world position is where the camera sees it.
    const Vec3 s = cam->WorldToScreenPoint(img->transform().position());
    EXPECT_NEAR(s.x, centre.x, 0.05f) << what;
    EXPECT_NEAR(s.y, centre.y, 0.05f) << what;
    EXPECT_NEAR(s.z, 12, 1e-3f) << what;
    Vec2 local;
    ASSERT_TRUE(engine::ui::ScreenPointToLocalPointInRectangle(*img->GetComponent<RectTransform>(), centre + Vec2(5, -3), local));
    EXPECT_NEAR(local.x, 10, 0.01f) << what;  // 5 pixels at half scale
    EXPECT_NEAR(local.y, -6, 0.01f) << what;
  }
  // Back to an overlay at run time.
  c->renderMode = RenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(HitNames(centre), std::vector<std::string>{"Hit"});
  EXPECT_EQ(img->transform().position().z, 0);
}

TEST_F(LayoutTest, WorldCanvasSeenThroughTheMainCamera) {
  Object* camObj = world().CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<engine::Camera>();
  auto* c = canvas->GetComponent<Canvas>();
  c->renderMode = RenderMode::WorldSpace;
  canvas->GetComponent<RectTransform>()->sizeDelta = {400, 300};
  canvas->transform().SetPosition({0, 0, 10});
  canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  canvas->transform().SetLocalEulerAngles({0, 30, 0});
  Object* img = MakeImage(canvas, "Sign", {0, 0}, {400, 300});
  Object* left = MakeImage(canvas, "Left", {-150, 0}, {50, 50});
  const Vec3 w = left->transform().position();
  const Vec3 s = engine::Camera::main()->WorldToScreenPoint(w);
  EXPECT_EQ(HitNames({s.x, s.y}), (std::vector<std::string>{"Left", "Sign"}));
  // Behind the camera nothing is hit or drawn.
  canvas->transform().SetPosition({0, 0, -10});
  EXPECT_TRUE(HitNames({270, 480}).empty());
  (void)img;
}

// The kept layout skips its walk only while nothing it reads changed: after each
// change the kept layout must agree with one made afresh, and a refresh with
// nothing changed in the canvas must not walk, whatever moves outside it.
TEST_F(LayoutTest, TheKeptLayoutSkipsItsWalkOnlyWhileNothingInTheCanvasChanged) {
  using engine::ui::CanvasGroup;
  using engine::ui::CanvasLayout;
  Object* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 300});
  Object* icon = MakeImage(panel, "Icon", {50, 20}, {80, 80});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* mask = panel->AddComponent<engine::ui::RectMask>();
  Object* street = world().CreateObject("Walker");
  Object* holder = world().CreateObject("Holder");
  const Vec2 screen(1080, 1920);
  Canvas& c = *canvas->GetComponent<Canvas>();
  CanvasLayout& kept = c.layout();
  auto same = [&](const std::string& what) {
    CanvasLayout fresh;
    fresh.Refresh(c, screen);
    ASSERT_EQ(kept.nodes().size(), fresh.nodes().size()) << what;
    for (size_t i = 0; i < fresh.nodes().size(); ++i) {
      const auto &k = kept.nodes()[i], &f = fresh.nodes()[i];
      const std::string at = what + ", node " + f.object->name();
      EXPECT_EQ(k.object, f.object) << at;
      EXPECT_EQ(kept.Live(k), fresh.Live(f)) << at;
      if (!fresh.Live(f)) continue;
      ExpectRect(k.bounds, f.bounds.x, f.bounds.y, f.bounds.width, f.bounds.height, at);
      EXPECT_EQ(k.alpha, f.alpha) << at;
      EXPECT_EQ(k.blocks, f.blocks) << at;
      EXPECT_EQ(k.interactable, f.interactable) << at;
      EXPECT_EQ(k.clipped, f.clipped) << at;
    }
    ASSERT_EQ(kept.hitCandidates().size(), fresh.hitCandidates().size()) << what;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a transform moved", [&] { icon->transform().SetLocalPosition({70, 20, 0}); }},
      {"a size", [&] { icon->GetComponent<RectTransform>()->sizeDelta = {90, 60}; }},
      {"anchors", [&] { icon->GetComponent<RectTransform>()->anchorMin = {0, 0}; }},
      {"a pivot", [&] { panel->GetComponent<RectTransform>()->pivot = {0, 1}; }},
      {"a group's alpha", [&] { group->alpha = 0.5f; }},
      {"a group's raycast blocking", [&] { group->blocksRaycasts = false; }},
      {"a group switched off", [&] { group->SetEnabled(false); }},
      {"a mask switched off", [&] { mask->SetEnabled(false); }},
      {"an object deactivated", [&] { icon->SetActive(false); }},
      {"and activated", [&] { icon->SetActive(true); }},
      {"a child added", [&] { MakeImage(icon, "Badge", {0, 0}, {10, 10}); }},
      {"a component added", [&] { icon->AddComponent<CanvasGroup>()->alpha = 0.25f; }},
      {"children reordered", [&] { icon->SetSiblingIndex(0); }},
      {"an object moved out", [&] { icon->SetParent(holder); }},
      {"and back in", [&] { icon->SetParent(panel, false); }},
      {"an object destroyed", [&] {
         world().Destroy(icon->GetChild(0));
         Step();
       }},
      {"the canvas object's parent moved", [&] {
         canvas->SetParent(holder);
         holder->transform().SetLocalScale({2, 2, 2});
       }},
      {"another screen", [&] { Screen(1200, 1600); }},
  };
  kept.Refresh(c, screen);
  for (const auto& [what, change] : changes) {
    const int walks = kept.walks();
    kept.Refresh(c, screen);
    street->transform().SetLocalPosition({1, 0, static_cast<float>(walks)});  // the street moves on
    kept.Refresh(c, screen);
    EXPECT_EQ(kept.walks(), walks) << "before " << what << ": nothing in the canvas changed";
    change();
    kept.Refresh(c, screen);
    same(what);
  }
}

TEST(CameraTest, ScreenAndWorldRoundTrip) {
  engine::Engine eng({.dataDir = ::testing::TempDir() + "sf-ui-cam", .assetsDir = "/nonexistent", .seed = 1, .headless = true});
  eng.AddSubsystem(std::make_unique<engine::Input>(720, 1280));
  Object* o = eng.world().CreateObject("Cam");
  o->SetTag("MainCamera");
  o->transform().SetPosition({1, 5, -3});
  o->transform().SetLocalEulerAngles({30, -15, 0});
  auto* cam = o->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), cam);
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    const Vec3 screen{100, 900, 7};
    const Vec3 w = cam->ScreenToWorldPoint(screen);
    const Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100, 1e-2f);
    EXPECT_NEAR(back.y, 900, 1e-2f);
    EXPECT_NEAR(back.z, 7, 1e-3f);
    const engine::Ray ray = cam->ScreenPointToRay({100, 900});
    const Vec3 on = cam->WorldToScreenPoint(ray.GetPoint(20));
    EXPECT_NEAR(on.x, 100, 1e-2f);
    EXPECT_NEAR(on.y, 900, 1e-2f);
  }
  // The centre of the screen lies straight ahead.
  cam->orthographic = false;
  const Vec3 ahead = o->transform().position() + o->transform().forward() * 4.0f;
  const Vec3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 360, 1e-2f);
  EXPECT_NEAR(s.y, 640, 1e-2f);
  o->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// A menu under an Expand canvas with a SafeArea, and a button in its bottom-right
// corner: full screen up to 3:4, a centred 3:4 column on wider screens; the corner
// button stays inside the screen and the column on every shape, also after a resize.
TEST_F(UiTest, SafeAreaKeepsAMenuFullScreenUpToThreeByFourAndPillarBoxesWider) {
  Object* canvas = MakeCanvas();
  canvas->GetComponent<engine::ui::Canvas>()->screenMatchMode = engine::ui::ScreenMatchMode::Expand;
  Object* menu = MakeRect(canvas, "Menu", {0, 0}, {0, 0});
  auto* safe = menu->AddComponent<engine::ui::SafeArea>();
  auto* corner = MakeRect(menu, "Corner", {0, 0}, {200, 100})->GetComponent<engine::ui::RectTransform>();
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 0};
  corner->SetAnchoredPosition({-20, 20});
  struct Case {
    int w, h;
    float columnLeft, columnWidth;  // screen pixels
  };
  const Case cases[] = {{1080, 1920, 0, 1080}, {1080, 2400, 0, 1080}, {768, 1024, 0, 768},
                        {1024, 1024, 128, 768}, {960, 540, 277.5f, 405}, {2400, 1080, 795, 810}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    Screen(c.w, c.h);
    Step();
    const auto m = menu->GetComponent<engine::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(m.x, c.columnLeft, 0.5f) << what;
    EXPECT_NEAR(m.width, c.columnWidth, 0.5f) << what;
    EXPECT_NEAR(m.y, 0, 0.5f) << what;
    EXPECT_NEAR(m.height, c.h, 0.5f) << what;
    const auto b = corner->screenRect();
    EXPECT_LE(b.x + b.width, c.columnLeft + c.columnWidth + 0.5f) << what;
    EXPECT_GE(b.y, -0.5f) << what;
  }
  // Wider allowed: a 1:1 screen is then full width too.
  safe->maxAspect = 1.0f;
  Screen(960, 540);
  Step();
  Screen(1024, 1024);
  Step();
  EXPECT_NEAR(menu->GetComponent<engine::ui::RectTransform>()->screenRect().width, 1024, 0.5f);
}

// With the platform's insets (a notch on top, a home bar below, a side notch in
// landscape) the menu keeps to the clear part, pillar-boxed inside it when that is
// wide, while a FillScreen backdrop still covers the whole screen.
TEST_F(UiTest, SafeAreaKeepsClearOfTheInsetsAndBackdropsFillTheScreen) {
  Object* canvas = MakeCanvas();
  canvas->GetComponent<engine::ui::Canvas>()->screenMatchMode = engine::ui::ScreenMatchMode::Expand;
  Object* menu = MakeRect(canvas, "Menu", {0, 0}, {0, 0});
  menu->AddComponent<engine::ui::SafeArea>();
  Object* dim = MakeRect(menu, "Dim", {0, 0}, {0, 0});
  dim->AddComponent<engine::ui::FillScreen>();
  struct Case {
    int w, h;
    engine::SafeInsets in;
    float x, y, width, height;  // the menu, screen pixels
  };
  const Case cases[] = {
      {1080, 2400, {130, 0, 60, 0}, 0, 60, 1080, 2210},
      {1080, 2400, {}, 0, 0, 1080, 2400},
      {2400, 1080, {0, 0, 40, 120}, 120 + (2280 - 780) / 2.0f, 40, 780, 1040},  // 0.75 * 1040 wide
      {768, 1024, {20, 0, 0, 0}, 7.5f, 0, 753, 1004},  // 3:4 of what is left
      // Insets that leave nothing are ignored along that axis rather than squash the menu.
      {540, 960, {600, 0, 600, 0}, 0, 0, 540, 960},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " top " + std::to_string(c.in.top);
    Screen(c.w, c.h);
    input->SetSafeInsets(c.in);
    Step();
    const auto m = menu->GetComponent<engine::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(m.x, c.x, 0.5f) << what;
    EXPECT_NEAR(m.y, c.y, 0.5f) << what;
    EXPECT_NEAR(m.width, c.width, 0.5f) << what;
    EXPECT_NEAR(m.height, c.height, 0.5f) << what;
    const auto d = dim->GetComponent<engine::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(d.x, 0, 0.5f) << what;
    EXPECT_NEAR(d.y, 0, 0.5f) << what;
    EXPECT_NEAR(d.width, c.w, 0.5f) << what;
    EXPECT_NEAR(d.height, c.h, 0.5f) << what;
  }
}

}  // namespace
}  // namespace uitest
