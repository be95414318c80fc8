// Colour tags: what is shown and in which colour, including the malformed cases
// that must stay literal.
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/utf8.h"

namespace {

using engine::Color;
using engine::ui::ParseRichText;

// One letter per colour: w base, r red, g lime, b blue, ? anything else.
std::string Letters(const std::vector<Color>& colors, const Color& base) {
  std::string out;
  for (const Color& c : colors) {
    // Comparison is exact and base is tried first, so a base equal to one of the three pure
    // colours would read as 'w', and a red with any other alpha reads as '?'.
    if (c == base) out += 'w';
    else if (c == Color(1, 0, 0, 1)) out += 'r';
    else if (c == Color(0, 1, 0, 1)) out += 'g';
    else if (c == Color(0, 0, 1, 1)) out += 'b';
    else out += '?';
  }
  return out;
}

// Each row checks the visible text and one colour letter per decoded character, so the two
// expected strings must have equal length. In the nested row the inner tag colours only b, and c
// returns to the enclosing red: "rbr".
TEST(RichTextTest, TagsColourTheirCharactersAndMalformedOnesStayLiteral) {
  struct Case {
    const char* input;
    const char* shown;
    const char* colors;
  };
  // In the crossed row the b pair is still removed while the colour pair stays as text: 11 + 1 + 8
  // characters, hence twenty w.
  const Case cases[] = {
      {"plain", "plain", "wwwww"},
      {"a<color=red>b</color>c", "abc", "wrw"},
      {"<color=red>a<color=#0000FF>b</color>c</color>", "abc", "rbr"},
      {"<color=#f00>x</color><color=#00ff00ff>y</color>", "xy", "rg"},
      {"<color=\"blue\">x</color><color='lime'>y</color>", "xy", "bg"},
      {"<COLOR=Red>x</Color>", "x", "r"},
      {"<b>bold</b> <i>it</i> <size=40>big</size>", "bold it big", "wwwwwwwwwww"},
      {"<color=red><b>x</b></color>", "x", "r"},
      // Unknown, unclosed, stray, badly valued and crossed tags are text.
      {"<u>x</u>", "<u>x</u>", "wwwwwwww"},
      {"<color=red>x", "<color=red>x", "wwwwwwwwwwww"},
      {"x</color>", "x</color>", "wwwwwwwww"},
      {"<color=nope>x</color>", "<color=nope>x</color>", "wwwwwwwwwwwwwwwwwwwww"},
      {"<color=#12345>x</color>", "<color=#12345>x</color>", "wwwwwwwwwwwwwwwwwwwwwww"},
      {"<color=>x</color>", "<color=>x</color>", "wwwwwwwwwwwwwwwww"},
      {"<size=big>x</size>", "<size=big>x</size>", "wwwwwwwwwwwwwwwwww"},
      {"<color=red><b>x</color></b>", "<color=red>x</color>", "wwwwwwwwwwwwwwwwwwww"},
      {"<b>x", "<b>x", "wwww"},
      {"a < b > c", "a < b > c", "wwwwwwwww"},
      {"<<color=red>x</color>>", "<x>", "wrw"},
      {"<color=red>x</color></color>", "x</color>", "rwwwwwwww"},
      {"<color=blue>x<u>y</u></color>", "x<u>y</u>", "bbbbbbbbb"},
  };
  // Opaque white leaves a tag's colour unchanged when the two are multiplied, and differs from the
  // three colours Letters knows.
  const Color base{1, 1, 1, 1};
  for (const Case& c : cases) {
    auto r = ParseRichText(c.input, base);
    EXPECT_EQ(engine::text::EncodeUtf8(r.text), c.shown) << c.input;
    EXPECT_EQ(Letters(r.colors, base), c.colors) << c.input;
  }
}

TEST(RichTextTest, AlphaMultipliesAndUtf8Survives) {
  const Color base{1, 1, 1, 0.5f};
  auto r = ParseRichText("<color=#00FF0080>中文</color>!", base);
  // Sizes count code points, not UTF-8 bytes: two Chinese characters and "!" give 3 entries, not
  // 7. These checks assert because the indexing below depends on them.
  ASSERT_EQ(r.text, U"中文!");
  ASSERT_EQ(r.colors.size(), 3u);
  EXPECT_FLOAT_EQ(r.colors[0].g, 1);
  // The tag's alpha 0x80 is 128 / 255, about 0.502, and the base halves it to about 0.251.
  EXPECT_NEAR(r.colors[0].a, 0.5f * 128 / 255.0f, 1e-6f);
  EXPECT_EQ(r.colors[1], r.colors[0]);
  EXPECT_EQ(r.colors[2], base);
  // Four-digit short form: #RGBA.
  auto s = ParseRichText("<color=#0f08>x</color>", {1, 1, 1, 1});
  // A short digit is doubled, so 8 becomes 0x88 = 136 and the alpha is about 0.533.
  EXPECT_NEAR(s.colors[0].a, 0x88 / 255.0f, 1e-6f);
  // With rich text off every character is shown as typed.
  auto off = ParseRichText("<color=red>x</color>", base, false);
  EXPECT_EQ(engine::text::EncodeUtf8(off.text), "<color=red>x</color>");
  EXPECT_EQ(off.colors, std::vector<Color>(off.text.size(), base));
}

}  // namespace
