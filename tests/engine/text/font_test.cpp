/*
 * Loads real font files and checks the metrics, the glyph rectangles and the pixels baked into the
 * atlas. A glyph is baked when first asked for at a size, so GetGlyph can change the atlas:
 * Version shows that it was touched, and Epoch that it grew. UVs belong to the atlas size of the
 * moment, so a glyph kept across growth has to be asked for again before it is used.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace engine::text {
namespace {

bool HaveCjkFont() { return std::filesystem::exists(kWqyMicroHeiPath); }

// Names the primary face outright, so SF_FONT in the environment cannot change what these tests
// load.
FontOptions Options(std::vector<std::string> fallbacks = {}) {
  FontOptions o;
  o.path = kDejaVuSansPath;
  o.fallbacks = std::move(fallbacks);
  return o;
}

// Sum of atlas texels under a glyph's UV rectangle: zero means nothing was drawn there.
long Ink(const Font& font, const Glyph& g) {
  // UVs are texel positions divided by the atlas size. Adding a half rounds to the nearest texel,
  // so 16.9999 becomes 17 and not 16. The end positions are exclusive.
  const int x0 = static_cast<int>(g.uv0.x * font.AtlasWidth() + 0.5f), x1 = static_cast<int>(g.uv1.x * font.AtlasWidth() + 0.5f);
  const int y0 = static_cast<int>(g.uv0.y * font.AtlasHeight() + 0.5f), y1 = static_cast<int>(g.uv1.y * font.AtlasHeight() + 0.5f);
  long sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += font.AtlasPixels()[static_cast<std::size_t>(y) * font.AtlasWidth() + x];
  return sum;
}

TEST(Font, MetricsAreSaneAndScaleWithSize) {
  Font font;
  ASSERT_TRUE(font.Load(Options()));
  const FontMetrics m = font.Metrics(32);
  EXPECT_GT(m.ascent, 32 * 0.8f);
  EXPECT_LT(m.ascent, 32 * 1.05f);
  EXPECT_LT(m.descent, 0);
  EXPECT_GE(m.lineHeight, m.ascent - m.descent);
  const FontMetrics big = font.Metrics(64);
  EXPECT_NEAR(big.ascent, 2 * m.ascent, 0.01f);
  EXPECT_NEAR(big.lineHeight, 2 * m.lineHeight, 0.01f);
  // Fractional sizes snap to whole pixels.
  EXPECT_EQ(font.Metrics(31.6f).ascent, m.ascent);
}

TEST(Font, GlyphsHaveMetricsAndInkInTheAtlas) {
  Font font;
  ASSERT_TRUE(font.Load(Options()));
  const Glyph w = font.GetGlyph('W', 32), i = font.GetGlyph('i', 32), space = font.GetGlyph(' ', 32);
  EXPECT_GT(w.advance, i.advance);
  EXPECT_GT(space.advance, 0);
  EXPECT_TRUE(space.Blank());
  for (const Glyph& g : {w, i, font.GetGlyph(U'\u00E9', 32), font.GetGlyph('g', 32)}) {
    SCOPED_TRACE(static_cast<int>(g.codepoint));
    ASSERT_FALSE(g.Blank());
    EXPECT_LT(g.uv0.x, g.uv1.x);
    EXPECT_LT(g.uv0.y, g.uv1.y);
    EXPECT_GE(g.uv0.x, 0);
    EXPECT_LE(g.uv1.y, 1);
    EXPECT_NEAR((g.uv1.x - g.uv0.x) * font.AtlasWidth(), g.size.x, 0.01f);
    EXPECT_GT(Ink(font, g), 0);
    EXPECT_LE(g.size.y, 32 * 1.3f);
  }
  // 'g' descends below the baseline: its quad bottom is under 0.
  const Glyph g = font.GetGlyph('g', 32);
  // The bearing is the height of the quad's top over the baseline; taking off the quad's height
  // gives its bottom.
  EXPECT_LT(g.bearing.y - g.size.y, 0);
  EXPECT_GT(font.GetGlyph('H', 32).bearing.y, 32 * 0.6f);
  // DejaVu kerns "AV" tighter.
  EXPECT_LT(font.Kerning(font.GetGlyph('A', 32), font.GetGlyph('V', 32), 32), 0);
  EXPECT_EQ(font.Kerning(font.GetGlyph('H', 32), font.GetGlyph('H', 32), 32), 0);
}

TEST(Font, PrebakesLatinAndBakesTheRestOnDemand) {
  Font font;
  FontOptions o = Options();
  o.prebakeSizes = {24};
  ASSERT_TRUE(font.Load(o));
  // 95 printable ASCII characters from 0x20 to 0x7E and 96 more from U+00A0 to U+00FF, 191 in all.
  EXPECT_EQ(font.GlyphCount(), 95 + 96);
  const auto version = font.Version();
  font.GetGlyph('A', 24);
  font.GetGlyph(U'\u00FF', 24);
  EXPECT_EQ(font.Version(), version) << "prebaked glyphs must not touch the atlas";
  // Size is part of a glyph's identity: the same letter one pixel larger is baked anew and counted
  // separately.
  font.GetGlyph('A', 25);
  EXPECT_GT(font.Version(), version);
  EXPECT_EQ(font.GlyphCount(), 95 + 96 + 1);
}

TEST(Font, CjkComesFromTheFallbackFace) {
  if (!HaveCjkFont()) GTEST_SKIP() << "fonts-wqy-microhei not installed";
  Font plain;
  ASSERT_TRUE(plain.Load(Options()));
  EXPECT_FALSE(plain.HasGlyph(U'\u72D9'));
  const Glyph missing = plain.GetGlyph(U'\u72D9', 32);
  EXPECT_EQ(missing.face, 0);
  EXPECT_EQ(missing.index, 0);  // the missing-glyph box

  Font font;
  ASSERT_TRUE(font.Load(Options({"/nonexistent/font.ttf", kWqyMicroHeiPath})));
  // The file that does not exist is skipped without failing the load and takes no index, so the
  // CJK face becomes number 1.
  EXPECT_EQ(font.FaceCount(), 2);
  EXPECT_TRUE(font.HasGlyph(U'\u72D9'));
  const Glyph ju = font.GetGlyph(U'\u72D9', 32);
  EXPECT_EQ(ju.face, 1);
  EXPECT_FALSE(ju.Blank());
  EXPECT_GT(Ink(font, ju), 0);
  EXPECT_EQ(font.GetGlyph('A', 32).face, 0) << "Latin stays with the primary face";
  // The two glyphs come from different faces, which share no kerning table, so the pair gets no
  // adjustment.
  EXPECT_EQ(font.Kerning(font.GetGlyph('A', 32), ju, 32), 0);
}

TEST(Font, AtlasGrowsThenFlushesAndSaysSo) {
  Font font;
  FontOptions o = Options();
  o.prebakeSizes = {};
  // Small enough that the alphabet at 40 px cannot fit, which forces growth.
  o.atlasWidth = o.atlasHeight = 64;
  o.maxAtlasSize = 256;
  ASSERT_TRUE(font.Load(o));
  const Glyph first = font.GetGlyph('A', 40);
  // Measured before anything else is baked, while the UVs of this glyph still match the atlas
  // height.
  const long ink = Ink(font, first);
  const auto epoch = font.Epoch();
  for (char32_t c = 'B'; c <= 'Z'; ++c) font.GetGlyph(c, 40);
  EXPECT_GT(font.Epoch(), epoch);
  EXPECT_GT(font.AtlasHeight(), 64);
  // Growth keeps the texels; the glyph asked again gets UVs for the new size.
  const Glyph again = font.GetGlyph('A', 40);
  EXPECT_EQ(Ink(font, again), ink);

  // Far more than fits at the largest size: the atlas starts over instead of failing.
  for (char32_t c = 0x21; c < 0x7F; ++c) font.GetGlyph(c, 90);
  EXPECT_LE(font.AtlasWidth(), 256);
  EXPECT_LE(font.AtlasHeight(), 256);
  const Glyph last = font.GetGlyph('~', 90);
  EXPECT_GT(Ink(font, last), 0);
}

TEST(Font, LoadFailureNamesTheFileAndDefaultsCanBeOverridden) {
  Font font;
  FontOptions o = Options();
  o.path = "/nonexistent/missing.ttf";
  auto loaded = font.Load(o);
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find("/nonexistent/missing.ttf"), std::string::npos);
  EXPECT_FALSE(font.Loaded());

  EXPECT_EQ(DefaultFontOptions().path, kDejaVuSansPath);
  setenv("SF_FONT", "/tmp/other.ttf", 1);
  setenv("SF_FONT_FALLBACK", "/a.ttf:/b.ttc", 1);
  const FontOptions custom = DefaultFontOptions();
  // Cleared as soon as the options have been read, so later tests in the same process see the
  // defaults. The list of fallbacks is split at the colons and keeps its order.
  unsetenv("SF_FONT");
  unsetenv("SF_FONT_FALLBACK");
  EXPECT_EQ(custom.path, "/tmp/other.ttf");
  EXPECT_EQ(custom.fallbacks, (std::vector<std::string>{"/a.ttf", "/b.ttc"}));
}

}  // namespace
}  // namespace engine::text
