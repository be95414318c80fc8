/*
 * Checks how LayoutText turns decoded characters into quads, working from the mesh it returns
 * rather than from its internals. The tests index vertices by character, six apiece, so character
 * i starts at vertex i * 6 even where nothing is visible; Degenerate and Bounds build on that
 * mapping. Expected positions come from the font's own metrics and glyph data, with y growing
 * upwards. One font is loaded for the whole suite and shared through the fixture, while the CJK
 * and unloaded-font cases make their own.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/text/utf8.h"

namespace engine::text {
namespace {

// The edges start inside out so that the first vertex replaces them. A box that met no visible
// quad stays inverted, with right at -1e9.
struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};

// Six coinciding corners enclose no area, so nothing is drawn; blanks keep such a quad to hold
// their place in the index mapping.
bool Degenerate(const TextVertex* v) {
  for (int k = 1; k < 6; ++k)
    if (v[k].position != v[0].position) return false;
  return true;
}

// Bounds of the visible quads of characters [begin, end).
Box Bounds(const TextMesh& mesh, std::size_t begin = 0, std::size_t end = std::string::npos) {
  Box b;
  // The npos default means "to the end", and the clamp keeps a range that is too long from reading
  // past the vertices.
  end = std::min(end, mesh.vertices.size() / 6);
  for (std::size_t i = begin; i < end; ++i) {
    const TextVertex* v = &mesh.vertices[i * 6];
    if (Degenerate(v)) continue;
    for (int k = 0; k < 6; ++k) {
      b.left = std::min(b.left, v[k].position.x);
      b.right = std::max(b.right, v[k].position.x);
      b.bottom = std::min(b.bottom, v[k].position.y);
      b.top = std::max(b.top, v[k].position.y);
    }
  }
  return b;
}

class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new Font;
    FontOptions o = DefaultFontOptions();
    o.path = kDejaVuSansPath;
    // A failed load returns from here with font_ already set, so the teardown still has the object
    // to delete.
    ASSERT_TRUE(font_->Load(o));
  }
  static void TearDownTestSuite() { delete font_; }

  static TextMesh Layout(const std::u32string& text, TextStyle style, TextRect rect = {100, 200, 300, 150}) {
    return LayoutText(*font_, text, {}, style, rect);
  }

  static inline Font* font_ = nullptr;
};

TEST_F(TextLayout, SixVerticesPerCharacterEvenForBlanksAndBadBytes) {
  // 0xFF is no legal UTF-8 byte, and 0xC3 announces a continuation byte that "(" cannot be.
  const std::string inputs[] = {"", "A", "Hello, world", " \t lead", "two\nlines\n", "\n\n",
                                "SniperForge \xE7\x8B\x99\xE5\x87\xBB", "bad\xFF\xC3(bytes", "\xE2\x80\x8B\x01zero-width"};
  for (const auto& bytes : inputs) {
    const std::u32string text = DecodeUtf8(bytes);
    for (bool wrap : {false, true}) {
      TextStyle style;
      style.wrap = wrap;
      // The rectangle is too small for the longer strings, so the quad count is also checked where
      // lines break or overflow.
      const TextMesh mesh = LayoutText(*font_, text, {}, style, {0, 0, 60, 40});
      ASSERT_EQ(mesh.vertices.size(), text.size() * 6) << bytes;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const TextVertex* v = &mesh.vertices[i * 6];
        // Malformed bytes are not in this set: whatever they decode to must show a visible quad.
        // The zero-width space may go either way.
        const bool blank = text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] < 0x20;
        if (blank) {
          EXPECT_TRUE(Degenerate(v)) << bytes << " char " << i;
        } else if (text[i] != 0x200B) {
          EXPECT_FALSE(Degenerate(v)) << bytes << " char " << i;
        }
      }
    }
  }
}

TEST_F(TextLayout, QuadCornersFollowTheDocumentedOrderAndCarryColours) {
  const std::u32string text = U"Ab c";
  const std::vector<glm::vec4> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0.5f}};
  const TextMesh mesh = LayoutText(*font_, text, colors, TextStyle{}, {0, 0, 400, 100});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const TextVertex* v = &mesh.vertices[i * 6];
    // Comes before the skip below, so the invisible space at index 2 must still carry its blue.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k].color, colors[i]);
    if (Degenerate(v)) continue;
    // The two triangles share the diagonal: 0 and 5 are the top-left corner, 2 and 3 the
    // bottom-right.
    EXPECT_EQ(v[0].position, v[5].position);
    EXPECT_EQ(v[2].position, v[3].position);
    EXPECT_LT(v[0].position.x, v[1].position.x);  // top-left -> top-right
    EXPECT_EQ(v[0].position.y, v[1].position.y);
    EXPECT_GT(v[1].position.y, v[2].position.y);  // top-right -> bottom-right
    EXPECT_LT(v[4].position.x, v[3].position.x);
    EXPECT_LT(v[0].uv.y, v[4].uv.y) << "atlas rows run top-down";
  }
  // Without colours everything takes the style's.
  TextStyle style;
  style.color = {0.2f, 0.4f, 0.6f, 0.8f};
  for (const auto& v : LayoutText(*font_, text, {}, style, {0, 0, 400, 100}).vertices) EXPECT_EQ(v.color, style.color);
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
  const TextRect rect{100, 200, 300, 150};
  const std::u32string text = U"Hxg";
  TextStyle base;
  base.size = 32;
  base.wrap = false;
  const float width = MeasureText(*font_, text, 32).x;
  const FontMetrics m = font_->Metrics(32);

  auto at = [&](VerticalAlign v, HorizontalAlign h) {
    TextStyle s = base;
    s.vertical = v;
    s.horizontal = h;
    return Bounds(Layout(text, s, rect));
  };
  // The upper-left box is the reference for the other placements. Comparing against it cancels the
  // glyphs' own bearings, leaving just the shift that alignment adds.
  const Box ul = at(VerticalAlign::Upper, HorizontalAlign::Left);
  // Upper-left: the block's top at the rectangle's top, first glyph near its left edge.
  EXPECT_LE(ul.top, rect.y + rect.height);
  // The first baseline lies one ascent below the rectangle's top, so this asks for ink more than
  // 18 pixels above that baseline.
  EXPECT_GT(ul.top, rect.y + rect.height - m.ascent + 18);
  EXPECT_GE(ul.left, rect.x);
  EXPECT_LT(ul.left, rect.x + 6);
  // Descent is negative below the baseline, so subtracting it adds the depth to the height.
  const float block = m.ascent - m.descent;
  for (auto v : {VerticalAlign::Upper, VerticalAlign::Middle, VerticalAlign::Lower}) {
    for (auto h : {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
      const Box b = at(v, h);
      // A text 60 wide in the 300 wide rectangle would shift by 120 when centred and by 240 when
      // right-aligned.
      const float dx = h == HorizontalAlign::Left ? 0 : h == HorizontalAlign::Center ? (rect.width - width) / 2 : rect.width - width;
      const float dy = v == VerticalAlign::Upper ? 0 : v == VerticalAlign::Middle ? (rect.height - block) / 2 : rect.height - block;
      EXPECT_NEAR(b.left - ul.left, dx, 1.01f) << int(v) << "," << int(h);
      EXPECT_NEAR(ul.top - b.top, dy, 1.01f) << int(v) << "," << int(h);
      EXPECT_GE(b.bottom, rect.y - 1);
      EXPECT_LE(b.right, rect.x + rect.width + 1);
    }
  }
  // Trailing blanks do not push right-aligned text to the left.
  TextStyle right = base;
  right.horizontal = HorizontalAlign::Right;
  EXPECT_EQ(Bounds(Layout(U"Hxg  ", right, rect)).right, Bounds(Layout(text, right, rect)).right);
}

TEST_F(TextLayout, WrapsAtSpacesKeepsWordsWholeAndHonoursNewlines) {
  const std::u32string text = U"alpha beta gamma delta epsilon";
  TextStyle style;
  style.size = 24;
  // Starting at the origin lets right edges be compared with the width directly.
  const TextRect rect{0, 0, 150, 400};
  const TextMesh wrapped = Layout(text, style, rect);
  EXPECT_GT(wrapped.lineCount, 1);
  EXPECT_LE(Bounds(wrapped).right, rect.width + 1);
  EXPECT_LE(wrapped.extent.x, rect.width);
  // Every word's glyphs share one baseline (the bottom of their quads' "x-height" letters).
  std::size_t start = 0;
  while (start < text.size()) {
    // The last word has no space after it: find gives npos, the clamp gives 30, and start becomes
    // 31, which ends the loop.
    const std::size_t end = std::min(text.find(U' ', start), text.size());
    // Recovers the baseline from the bottom-left corner. A glyph 20 high with a bearing of 15 has
    // its bottom at 5 below the baseline, and -5 - 15 + 20 gives 0.
    const float y = wrapped.vertices[start * 6 + 4].position.y - font_->GetGlyph(text[start], 24).bearing.y +
                    font_->GetGlyph(text[start], 24).size.y;
    for (std::size_t i = start; i < end; ++i) {
      const Glyph g = font_->GetGlyph(text[i], 24);
      EXPECT_FLOAT_EQ(wrapped.vertices[i * 6 + 4].position.y - g.bearing.y + g.size.y, y) << "char " << i;
    }
    start = end + 1;
  }
  EXPECT_EQ(MeasureText(*font_, text, 24, rect.width), wrapped.extent);

  style.wrap = false;
  const TextMesh straight = Layout(text, style, rect);
  EXPECT_EQ(straight.lineCount, 1);
  EXPECT_GT(Bounds(straight).right, rect.width);
  // The closing newline opens a third, empty line.
  EXPECT_EQ(Layout(U"one\ntwo\n", style, rect).lineCount, 3);
  const TextMesh two = Layout(U"one\ntwo", style, rect);
  // Character 3 is the newline, so "two" starts at 4.
  EXPECT_NEAR(Bounds(two, 0, 3).bottom - Bounds(two, 4).bottom, font_->Metrics(24).lineHeight, 1.01f);
}

TEST_F(TextLayout, BreaksInsideWordsOnlyWhenTheyCannotFitAndBetweenIdeographs) {
  TextStyle style;
  style.size = 24;
  const TextRect narrow{0, 0, 70, 400};
  const TextMesh word = Layout(U"Supercalifragilistic", style, narrow);
  EXPECT_GT(word.lineCount, 2);
  EXPECT_LE(Bounds(word).right, narrow.width + 1);

  if (std::filesystem::exists(kWqyMicroHeiPath)) {
    Font cjk;
    ASSERT_TRUE(cjk.Load(DefaultFontOptions()));
    const std::u32string text = U"狙击手任务开始了。准备射击";
    // If each ideograph advances 24, four fill 96 of the 100 units, and a plain break would put
    // the full stop, at index 8, first on the third line.
    const TextMesh mesh = LayoutText(cjk, text, {}, style, {0, 0, 100, 400});
    EXPECT_GT(mesh.lineCount, 2);
    EXPECT_LE(Bounds(mesh).right, 101);
    // The full stop never starts a line: it sits on the line of the character before it.
    const std::size_t stop = text.find(U'。');
    // The stop and the ideograph have different ink bottoms on one line, hence the tolerance of
    // half the font size.
    EXPECT_NEAR(Bounds(mesh, stop, stop + 1).bottom, Bounds(mesh, stop - 1, stop).bottom, 24 * 0.5f);
  }
}

TEST_F(TextLayout, UnloadedFontStillGivesOneQuadPerCharacter) {
  Font none;
  const TextMesh mesh = LayoutText(none, U"abc", {}, TextStyle{}, {0, 0, 10, 10});
  EXPECT_EQ(mesh.vertices.size(), 18u);
}

}  // namespace
}  // namespace engine::text
