/*
 * Holds UTF-8 decoding, validation and encoding to one another. A table of byte strings drives
 * DecodeUtf8 and IsValidUtf8 together, so replacements and verdict must agree row by row. A second
 * test sends text through EncodeUtf8 and back, then encodes values that have no UTF-8 form.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

constexpr char32_t R = kReplacementChar;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

TEST(Utf8, DecodesWellFormedAndReplacesEachIllFormedSubpart) {
  const DecodeCase cases[] = {
      {"ascii", "Hi!", U"Hi!"},
      {"two/three/four byte", "\xC3\xA9\xE7\x8B\x99\xF0\x9F\x8E\xAF", U"\u00E9\u72D9\U0001F3AF"},
      {"boundaries", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
      {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
      {"C0/C1 overlong leads", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
      {"overlong three byte", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"F5..FF leads", "\xF5\xFF", {R, R}},
      // A truncated sequence is one replacement, and the byte that broke it is read anew.
      {"truncated then ascii", "\xE7\x8B" "A", {R, U'A'}},
      {"truncated four byte at end", "\xF0\x9F\x8E", {R}},
      {"lead followed by lead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
      {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"empty", "", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
    // The verdict is derived from the expected text, so no row may contain a literal U+FFFD: that
    // is valid input, and is checked on its own in the next test.
    const bool valid = c.expected.find(R) == std::u32string::npos;
    EXPECT_EQ(IsValidUtf8(c.bytes), valid) << c.name;
  }
}

TEST(Utf8, EncodeRoundTripsAndRefusesUnencodable) {
  const std::u32string text = U"SniperForge \u72D9\u51FB \u00E9\U0001F3AF\U0010FFFF";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  EXPECT_TRUE(IsValidUtf8(EncodeUtf8(text)));
  // A surrogate and the first value past U+10FFFF each become EF BF BD, so two inputs give six
  // bytes.
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // A literal U+FFFD in the input is valid text.
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace engine::text
