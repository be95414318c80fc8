// Label meshes: six vertices per shown character in reading order, modifiers
// that rewrite them, and rebuilds only when something changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/canvas_draw_list.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::ui::IMeshModifier;
using engine::ui::Text;
using engine::ui::UIVertex;

float LeftOf(const std::vector<UIVertex>& v, size_t ch) {
  float x = v[ch * 6].position.x;
  for (size_t k = 1; k < 6; ++k) x = std::min(x, v[ch * 6 + k].position.x);
  return x;
}

// Letter and line spacing the way the game's label effect does it.
struct Spacing : engine::Component, IMeshModifier {
  float x = 0, y = 0;
  int runs = 0;
  void ModifyMesh(std::vector<UIVertex>& v) override {
    ++runs;
    if ((x == 0 && y == 0) || v.size() <= 6) return;
    float lineStart = LeftOf(v, 0);
    int column = 2, line = 1;
    for (size_t ch = 1; ch < v.size() / 6; ++ch) {
      const float left = LeftOf(v, ch);
      if (left <= lineStart) {
        column = 1;
        lineStart = left;
        ++line;
      }
      for (size_t k = 0; k < 6; ++k) v[ch * 6 + k].position += engine::Vec2((column - 1) * x, -(line - 1) * y);
      ++column;
    }
  }
};

class TextMeshTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    text = MakeRect(canvas, "Label", {0, 0}, {800, 300})->AddComponent<Text>();
  }
  Object* canvas = nullptr;
  Text* text = nullptr;
};

TEST_F(TextMeshTest, SixVerticesPerShownCharacterInReadingOrder) {
  text->text = "Hi <color=red>there</color>\nyou";
  const auto& v = text->mesh();
  ASSERT_EQ(v.size(), 12u * 6);  // "Hi there\nyou": tags removed, space and line break kept
  for (size_t ch = 1; ch < 8; ++ch) EXPECT_GT(LeftOf(v, ch), LeftOf(v, ch - 1)) << ch;
  EXPECT_LT(v[9 * 6].position.y, v[0].position.y);  // "you" sits below
  EXPECT_LT(LeftOf(v, 9), LeftOf(v, 7));
  for (size_t ch = 3; ch < 8; ++ch) EXPECT_EQ(v[ch * 6].color, engine::Vec4(1, 0, 0, 1)) << ch;
  EXPECT_EQ(v[0].color, engine::Vec4(1, 1, 1, 1));
  // Two triangles: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
  const UIVertex* h = &v[0];
  EXPECT_LT(h[0].position.x, h[1].position.x);
  EXPECT_GT(h[0].position.y, h[2].position.y);
  EXPECT_EQ(h[2].position, h[3].position);
  EXPECT_EQ(h[0].position, h[5].position);
  // Upper-left alignment inside the rectangle (local units, pivot at the centre).
  EXPECT_GE(LeftOf(v, 0), -400);
  EXPECT_LE(h[0].position.y, 150);
  text->text.clear();
  EXPECT_TRUE(text->mesh().empty());
}

TEST_F(TextMeshTest, ModifiersRewriteTheMeshOnEveryRebuild) {
  text->text = "ABC";
  const std::vector<UIVertex> plain = text->mesh();
  auto* spacing = text->gameObject()->AddComponent<Spacing>();
  spacing->x = 5;
  text->SetVerticesDirty();
  const auto& spaced = text->mesh();
  for (size_t ch = 0; ch < 3; ++ch)
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(spaced[ch * 6 + k].position.x, plain[ch * 6 + k].position.x + 5.0f * ch);
      EXPECT_EQ(spaced[ch * 6 + k].uv, plain[ch * 6 + k].uv);
    }
  const int runs = spacing->runs;
  text->mesh();
  text->mesh();
  EXPECT_EQ(spacing->runs, runs) << "an unchanged label is not rebuilt";

  // Line spacing: the second line moves down and starts again without a shift.
  text->text = "AB\nAB";  // same letter first: the left edges line up
  spacing->y = 4;
  const std::vector<UIVertex> two = text->mesh();
  spacing->SetEnabled(false);  // a disabled modifier no longer applies
  const std::vector<UIVertex> base = text->mesh();
  EXPECT_FLOAT_EQ(two[3 * 6].position.x, base[3 * 6].position.x);
  EXPECT_FLOAT_EQ(two[3 * 6].position.y, base[3 * 6].position.y - 4);
  EXPECT_FLOAT_EQ(two[4 * 6].position.x, base[4 * 6].position.x + 5);

  // Code hooks run after the components and may replace the mesh outright.
  const int id = text->AddMeshModifier([](std::vector<UIVertex>& v) { v.resize(6); });
  EXPECT_EQ(text->mesh().size(), 6u);
  text->RemoveMeshModifier(id);
  EXPECT_EQ(text->mesh().size(), 5u * 6);
}

TEST_F(TextMeshTest, DrawnInScreenPixelsWithFadesAndTints) {
  Screen(540, 960);
  text->text = "<color=#00ff00>go</color>";
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  engine::Tweens().Fade(*text, *text, 0.5f, 0.1f);
  Step(10);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  text->SetTint({1, 1, 1, 0.5f});
  engine::ui::CanvasDrawList list = engine::ui::BuildCanvasDrawList(world());
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, engine::ui::UiTexture::Font);
  ASSERT_EQ(list.vertices.size(), 12u);
  for (const UIVertex& v : list.vertices) {
    // The label is 800 x 300 units at half scale around the screen centre.
    EXPECT_GE(v.position.x, 270 - 200);
    EXPECT_LE(v.position.x, 270 + 200);
    EXPECT_GE(v.position.y, 480 - 75);
    EXPECT_LE(v.position.y, 480 + 75);
    EXPECT_EQ(v.color, engine::Vec4(0, 1, 0, 0.25f));
  }
  // Glyphs are laid out at their size on screen: half the canvas size here.
  float top = -1e9f, bottom = 1e9f;
  for (const UIVertex& v : list.vertices) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
  }
  EXPECT_LT(top - bottom, text->fontSize * 0.5f * 1.4f);
  EXPECT_GT(top - bottom, text->fontSize * 0.5f * 0.4f);
}

}  // namespace
}  // namespace uitest
