/*
 * Turns font files into glyph bitmaps packed in one single-channel atlas, with the metrics and
 * kerning that layout needs. GetGlyph looks a glyph up by code point and pixel size; on a miss it
 * is baked: a face is chosen, a place is reserved on a shelf, and the bitmap is drawn there.
 * Cached glyphs carry no UVs, because these depend on the current atlas size and are worked out at
 * each fetch. Growing or flushing the atlas moves the epoch, which tells holders of older UVs to
 * lay out again.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <type_traits>
#include <memory>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

namespace engine::text {

namespace {

constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding between glyphs

struct Face {
  // The file mapped read-only: only the pages of the tables and glyphs in use
  // come into memory (the CJK face is megabytes; a menu uses a few dozen glyphs).
  std::shared_ptr<const unsigned char> mapped;
  std::vector<unsigned char> data;  // read whole where it cannot be mapped
  stbtt_fontinfo info{};  // points into `mapped` or `data`, whose blocks survive moves
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  const unsigned char* bytes() const { return mapped ? mapped.get() : data.data(); }
};
// A copying reallocation of the face list would leave `info` dangling.
static_assert(std::is_nothrow_move_constructible_v<Face>);

// Opens at the end so that tellg gives the size. An empty file counts as a failure, as does a read
// that stops short.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

std::shared_ptr<const unsigned char> MapFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* p = MAP_FAILED;
  // mmap refuses a length of zero, so an empty file is left as MAP_FAILED and reported like one
  // that would not open.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return nullptr;
  const auto size = static_cast<std::size_t>(st.st_size);
  // The mapping outlives the closed descriptor. The deleter carries the size because munmap needs
  // the length as well as the address.
  return {static_cast<const unsigned char*>(p), [size](const unsigned char* q) { ::munmap(const_cast<unsigned char*>(q), size); }};
}

// Once stbtt_InitFont has run, info points into the bytes, so neither mapped nor data may be
// replaced while the face is in use.
bool OpenFace(const std::string& path, Face& face) {
  face.mapped = MapFile(path);
  if (!face.mapped && !ReadFile(path, face.data)) return false;
  // Font 0 is the first in a collection (.ttc); a plain font file has just that one. A negative
  // offset means the bytes are not a font.
  const int offset = stbtt_GetFontOffsetForIndex(face.bytes(), 0);
  if (offset < 0 || !stbtt_InitFont(&face.info, face.bytes(), offset)) return false;
  stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
  return true;
}

// Pixel size in the high half, code point in the low: 'A' (0x41) at 32 px gives 0x2000000041, so
// each size of a character has its own entry.
std::uint64_t GlyphKey(char32_t cp, int px) { return (static_cast<std::uint64_t>(px) << 32) | cp; }

// Shelf packing: glyphs of one size have similar heights, so shelves fill well.
struct Shelf {
  // y is the shelf's first row, x its next free column; height includes the padding.
  int y = 0, height = 0, x = 0;
};

}  // namespace

struct Font::Impl {
  FontOptions options;
  std::vector<Face> faces;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::vector<std::uint8_t> atlas;
  int width = 0, height = 0;
  std::vector<Shelf> shelves;
  std::uint64_t version = 1, epoch = 1;

  // Font units to pixels: at 32 px, a face with 2048 units per em scales by 1/64.
  float Scale(const Face& f, int px) const { return stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px)); }

  // Shelves, glyphs and texel rects describe the same pixels, so they are cleared together.
  // Kerning stays, since it does not depend on the atlas.
  void ResetAtlas(int w, int h) {
    width = w;
    height = h;
    atlas.assign(static_cast<std::size_t>(w) * h, 0);
    shelves.clear();
    glyphs.clear();
    texelRects.clear();
    ++version;
    ++epoch;
  }

  // Adds height first, because extra rows go at the end of the buffer while extra width means
  // copying each row to a new place. With the default options 1024 x 256 becomes 1024 x 512, and
  // width starts to double once the height is 4096.
  bool Grow() {
    const int max = options.maxAtlasSize;
    if (height < max) {
      const int h = std::min(max, height * 2);
      atlas.resize(static_cast<std::size_t>(width) * h, 0);  // rows keep their place
      height = h;
    } else if (width < max) {
      const int w = std::min(max, width * 2);
      std::vector<std::uint8_t> wider(static_cast<std::size_t>(w) * height, 0);
      for (int y = 0; y < height; ++y) std::memcpy(&wider[static_cast<std::size_t>(y) * w], &atlas[static_cast<std::size_t>(y) * width], width);
      atlas.swap(wider);
      // The last shelves can now run further right.
      width = w;
    } else {
      return false;
    }
    // Texel rects survive; normalised UVs handed out before do not.
    ++version;
    ++epoch;
    return true;
  }

  // Finds room for a w*h bitmap; false when the atlas is at its largest and full.
  bool Allocate(int w, int h, int& outX, int& outY) {
    // The gap goes to the right of and below each glyph, which is enough to part it from its
    // neighbours.
    const int pw = w + kPadding, ph = h + kPadding;
    for (;;) {
      Shelf* best = nullptr;
      for (auto& s : shelves) {
        // Takes the lowest shelf that fits, but not one much too tall, which would waste its rows.
        // A padded height of 20 accepts shelves from 20 to 28 (20 + 6 + 2).
        if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.x + pw <= width && (!best || s.height < best->height)) best = &s;
      }
      if (best) {
        outX = best->x;
        outY = best->y;
        best->x += pw;
        return true;
      }
      // New shelves open directly under the last one, so its bottom edge marks the end of the used
      // rows.
      const int nextY = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
      if (nextY + ph <= height && pw <= width) {
        shelves.push_back({nextY, ph, pw});
        outX = 0;
        outY = nextY;
        return true;
      }
      // After growing, the search runs again from the start: a wider atlas may have made room on
      // an old shelf.
      if (!Grow()) return false;
    }
  }

  // Which face draws `cp`, and its glyph index there (face 0, index 0 when none).
  std::pair<int, int> Find(char32_t cp) const {
    // Face order decides: a fallback is asked only when the faces before it returned index 0, the
    // missing glyph.
    for (std::size_t i = 0; i < faces.size(); ++i) {
      const int index = stbtt_FindGlyphIndex(&faces[i].info, static_cast<int>(cp));
      if (index != 0) return {static_cast<int>(i), index};
    }
    return {0, 0};
  }

  // Needs at least one face. ok turns false only when the atlas has no room; a blank glyph is a
  // success with an advance, zero size and no texel rect.
  Glyph Bake(char32_t cp, int px, bool& ok) {
    ok = true;
    Glyph g;
    g.codepoint = cp;
    std::tie(g.face, g.index) = Find(cp);
    const Face& face = faces[g.face];
    const float scale = Scale(face, px);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, g.index, &adv, &lsb);
    g.advance = adv * scale;
    if (stbtt_IsGlyphEmpty(&face.info, g.index)) return g;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return g;
    int ax = 0, ay = 0;
    if (!Allocate(w, h, ax, ay)) {
      ok = false;
      return g;
    }
    // The address is taken after Allocate, which may have replaced the buffer and changed the
    // width that serves as the row stride.
    stbtt_MakeGlyphBitmap(&face.info, &atlas[static_cast<std::size_t>(ay) * width + ax], w, h, width, scale, scale, g.index);
    // stb_truetype's box has y pointing down from the baseline, so a top at y0 = -23 becomes a
    // bearing of +23.
    g.bearing = {static_cast<float>(x0), static_cast<float>(-y0)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    texelRects[GlyphKey(cp, px)] = {ax, ay, w, h};
    ++version;
    return g;
  }

  // Kept in texels, so a rect stays right when the atlas grows around it.
  struct TexelRect {
    int x, y, w, h;
  };
  std::unordered_map<std::uint64_t, TexelRect> texelRects;
  mutable std::unordered_map<std::uint64_t, int> kerning;  // font units, by face and glyph pair

  // Divides by the size of the moment: x = 512 gives u = 0.5 in an atlas 1024 wide and 0.25 once
  // it is 2048. Blank glyphs have no rect and keep zero UVs.
  void FillUv(std::uint64_t key, Glyph& g) const {
    const auto it = texelRects.find(key);
    if (it == texelRects.end()) return;
    const TexelRect& r = it->second;
    g.uv0 = {static_cast<float>(r.x) / width, static_cast<float>(r.y) / height};
    g.uv1 = {static_cast<float>(r.x + r.w) / width, static_cast<float>(r.y + r.h) / height};
  }
};

FontOptions DefaultFontOptions() {
  FontOptions o;
  o.path = kDejaVuSansPath;
  o.fallbacks = {kWqyMicroHeiPath};
  // An empty SF_FONT is ignored, whereas an empty SF_FONT_FALLBACK below still clears the default
  // fallbacks.
  if (const char* p = std::getenv("SF_FONT"); p && *p) o.path = p;
  if (const char* f = std::getenv("SF_FONT_FALLBACK")) {
    o.fallbacks.clear();
    std::string list = f;
    std::size_t start = 0;
    // A missing last colon is clamped to the end of the list, and empty entries are dropped:
    // "a.ttf::b.ttf" gives two paths.
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start) o.fallbacks.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  return o;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

Result<void> Font::Load(const FontOptions& options) {
  // Everything is built aside, so a primary face that fails to open returns before the current
  // font is touched.
  auto next = std::make_unique<Impl>();
  next->options = options;
  next->options.maxAtlasSize = std::max({options.maxAtlasSize, options.atlasWidth, options.atlasHeight, 64});
  Face primary;
  if (!OpenFace(options.path, primary)) return MakeError(Errc::CannotOpen, "cannot load font " + options.path);
  next->faces.push_back(std::move(primary));
  for (const auto& path : options.fallbacks) {
    Face f;
    if (OpenFace(path, f)) next->faces.push_back(std::move(f));
  }
  // Counters keep rising across reloads so a renderer never mistakes a new
  // atlas for the one it uploaded.
  next->version = impl_ ? impl_->version : 0;
  next->epoch = impl_ ? impl_->epoch : 0;
  // Has to follow the copied counters: it raises both by one, past the values the old atlas had.
  next->ResetAtlas(std::max(64, options.atlasWidth), std::max(64, options.atlasHeight));
  // Put in place before the prebake, since GetGlyph works on impl_.
  impl_ = std::move(next);
  for (int px : options.prebakeSizes) {
    // PixelSize would raise these to 1 and bake a useless size.
    if (px <= 0) continue;
    for (char32_t cp = 0x20; cp <= 0xFF; ++cp) {
      // Leaves out the control codes between ASCII and Latin-1, so 191 characters are baked per
      // size.
      if (cp >= 0x7F && cp < 0xA0) continue;
      GetGlyph(cp, static_cast<float>(px));
    }
  }
  return {};
}

bool Font::Loaded() const { return impl_ && !impl_->faces.empty(); }
int Font::FaceCount() const { return static_cast<int>(impl_->faces.size()); }

// Halves round away from zero: 15.5 gives 16, and 0.2 is raised to 1. Cache keys and scales both
// use this value, so they agree.
int Font::PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1024); }

// Uses the primary face alone, so line height does not change when a fallback draws some of the
// characters.
FontMetrics Font::Metrics(float size) const {
  FontMetrics m;
  if (impl_->faces.empty()) return m;
  const Face& f = impl_->faces[0];
  const float scale = impl_->Scale(f, PixelSize(size));
  m.ascent = f.ascent * scale;
  m.descent = f.descent * scale;
  m.lineHeight = (f.ascent - f.descent + f.lineGap) * scale;
  return m;
}

// Returns a copy whose UVs hold until the epoch next changes.
Glyph Font::GetGlyph(char32_t cp, float size) {
  Impl& d = *impl_;
  if (d.faces.empty()) return {};
  const int px = PixelSize(size);
  const std::uint64_t key = GlyphKey(cp, px);
  auto it = d.glyphs.find(key);
  if (it == d.glyphs.end()) {
    bool ok = true;
    Glyph g = d.Bake(cp, px, ok);
    if (!ok) {
      // Full at the largest size: start over. Callers see the epoch change.
      d.ResetAtlas(d.width, d.height);
      // A glyph too large even for the empty atlas is cached without a bitmap: it keeps its
      // advance but counts as blank.
      g = d.Bake(cp, px, ok);
    }
    it = d.glyphs.emplace(key, g).first;
  }
  Glyph g = it->second;
  d.FillUv(key, g);
  return g;
}

float Font::Kerning(const Glyph& left, const Glyph& right, float size) const {
  // Glyph indices have meaning only inside their own face, so a pair from two faces gets no
  // kerning.
  if (left.face != right.face || impl_->faces.empty()) return 0;
  const Face& f = impl_->faces[static_cast<std::size_t>(left.face)];
  if (!f.info.kern && !f.info.gpos) return 0;
  // stbtt searches the GPOS tables on every call; layout asks the same pairs over and over.
  const std::uint64_t key = (static_cast<std::uint64_t>(left.face) << 42) | (static_cast<std::uint64_t>(left.index) << 21) |
                            static_cast<std::uint64_t>(right.index);
  // Stored in font units, so one entry serves every size: -128 units at 2048 per em is -2 pixels
  // at 32 px.
  auto it = impl_->kerning.find(key);
  if (it == impl_->kerning.end()) it = impl_->kerning.emplace(key, stbtt_GetGlyphKernAdvance(&f.info, left.index, right.index)).first;
  return static_cast<float>(it->second) * impl_->Scale(f, PixelSize(size));
}

bool Font::HasGlyph(char32_t cp) const {
  for (const auto& f : impl_->faces) {
    if (stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)) != 0) return true;
  }
  return false;
}

int Font::AtlasWidth() const { return impl_->width; }
int Font::AtlasHeight() const { return impl_->height; }
// Fetch the pointer again after a glyph fetch that grew the atlas or after a Load, as both can
// replace the buffer.
const std::uint8_t* Font::AtlasPixels() const { return impl_->atlas.data(); }
std::uint64_t Font::Version() const { return impl_->version; }
std::uint64_t Font::Epoch() const { return impl_->epoch; }
// Counts blank glyphs too, one entry per code point and pixel size; a flush starts the count
// again.
int Font::GlyphCount() const { return static_cast<int>(impl_->glyphs.size()); }

}  // namespace engine::text
