// Fonts: TrueType faces, glyph metrics and a CPU glyph atlas.
//
// Promises:
// - A Font is a primary face (DejaVu Sans by default) plus optional fallback
//   faces tried in order for code points the primary lacks (CJK from WenQuanYi
//   Micro Hei when installed). A code point no face has shows the primary's
//   missing-glyph box.
// - Glyphs are rasterised on demand, per whole pixel size, into one
//   single-channel atlas (row 0 first, 1 byte per texel). ASCII and Latin-1 are
//   baked at load for the configured sizes.
// - Version() changes whenever atlas pixels change (upload again). Epoch()
//   changes when the atlas was resized or flushed: UVs handed out before are
//   then stale and text must be laid out again.
// - Sizes are em sizes in pixels (as CSS font-size), rounded to whole pixels so
//   glyphs stay crisp. Coordinates are y-up (baseline at 0, ascent positive).
// - No GL, no SDL: usable headless for layout. Not thread-safe: one thread
//   at a time lays out text with a given Font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/result.h"

namespace engine::text {

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kWqyMicroHeiPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontOptions {
  std::string path;                    // primary face; must load
  std::vector<std::string> fallbacks;  // optional; missing files are skipped
  std::vector<int> prebakeSizes{32};  // ASCII + Latin-1 baked at load for these
  int atlasWidth = 1024;
  int atlasHeight = 256;  // grows by doubling as glyphs come
  int maxAtlasSize = 4096;  // past this the atlas is flushed instead of grown
};

// Debian font paths; $SF_FONT replaces the primary and $SF_FONT_FALLBACK (a
// colon-separated list, may be empty) the fallbacks.
FontOptions DefaultFontOptions();

struct FontMetrics {
  float ascent = 0;       // above the baseline, positive
  float descent = 0;      // below the baseline, negative
  float lineHeight = 0;  // baseline to baseline
};

struct Glyph {
  char32_t codepoint = 0;
  int face = 0;           // index into the font's faces (0 = primary)
  int index = 0;          // glyph index inside that face
  float advance = 0;      // pen advance in pixels
  glm::vec2 bearing{0};   // pen position -> quad's top-left corner (y up)
  glm::vec2 size{0};      // quad size in pixels; zero for blank glyphs
  glm::vec2 uv0{0};       // atlas UV at the quad's top-left
  glm::vec2 uv1{0};       // atlas UV at the quad's bottom-right
  bool Blank() const { return size.x <= 0 || size.y <= 0; }
};

class Font {
 public:
  Font();
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Replaces whatever was loaded. False (and `error` set, the font left as it
  // was) when the primary face cannot be read; fallbacks that fail are skipped.
  Result<void> Load(const FontOptions& options);
  bool Loaded() const;
  int FaceCount() const;

  static int PixelSize(float size);

  FontMetrics Metrics(float size) const;
  // Bakes the glyph into the atlas if needed.
  Glyph GetGlyph(char32_t cp, float size);
  // Extra advance between two glyphs of one face, in pixels (usually <= 0).
  float Kerning(const Glyph& left, const Glyph& right, float size) const;
  // True when some face has a real glyph for `cp`.
  bool HasGlyph(char32_t cp) const;

  int AtlasWidth() const;
  int AtlasHeight() const;
  const std::uint8_t* AtlasPixels() const;
  std::uint64_t Version() const;
  std::uint64_t Epoch() const;
  int GlyphCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
