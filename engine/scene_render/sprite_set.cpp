/*
 * Makes the sprite atlas, the sprite sizes engine/ui works with, and the painted surface textures,
 * all in CPU memory. Sources gathers the painted shapes and a folder's PNG files; BuildSpriteAtlas
 * packs the smaller pictures with Skyline and gives the big ones just UVs and a file path, which
 * OwnSpriteTexture decodes later. RegisterSprites publishes the entries of a finished atlas, while
 * RegisterSpriteSizes gets by with PNG headers and needs no atlas. MakeSurfaceTexture stands
 * apart: it runs a function per texel, with noise that wraps at the edges so the result can
 * repeat.
 */
#include "engine/scene_render/sprite_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "engine/platform/log.h"
#include "engine/scene_render/painter.h"

namespace engine::render {

namespace {

using namespace paint;

const vec3 kWhite{1, 1, 1};

RgbaImage PaintWhite() { return Painter(32, 32, kWhite, 1).Take(); }

RgbaImage PaintRounded() {
  Painter p(96, 96, kWhite);
  p.Fill(Box({0, 0}, {96, 96}, 36), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintCircle() {
  Painter p(128, 128, kWhite);
  p.Fill(Circle({64, 64}, 63), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintRing() {
  Painter p(128, 128, kWhite);
  p.Fill(Ring({64, 64}, 57, 6), vec4(kWhite, 1));
  return p.Take();
}

// The toolkit's plain shapes, painted here; every other sprite is a file.
struct SpriteDef {
  const char* name;
  vec2 native;
  // In the same units as native, since the atlas stores border / native.x.
  float border;
  // Called by Sources; RegisterSpriteSizes reads native without painting anything.
  RgbaImage (*paint)();
};

const SpriteDef kPainted[] = {
    {"Circle", {128, 128}, 0, PaintCircle},
    {"Ring", {128, 128}, 0, PaintRing},
    {"RoundedRect", {96, 96}, 40, PaintRounded},
    {"White", {32, 32}, 0, PaintWhite},
};

// One sprite before packing.
struct Source {
  std::string name;
  vec2 native;
  float border = 0;
  RgbaImage image;
  std::string file;  // a picture of its own texture: only its size is read here
  // Pixels of the picture itself, while native may come from sizes.json. It stays 0 for painted
  // shapes, and BuildSpriteAtlas reads it just for sources with a file path.
  glm::ivec2 size{0};
};

// Shared by WithGutter and the UVs in BuildSpriteAtlas; the two must agree, or big sprites would
// be sampled off their picture.
constexpr int kGutter = 2;

// Transparent white all round, as the atlas's free texels are: filtering at a
// sprite's edge reads the same, wherever the sprite lives.
RgbaImage WithGutter(const RgbaImage& img) {
  RgbaImage out;
  out.width = img.width + 2 * kGutter;
  out.height = img.height + 2 * kGutter;
  // All bytes become 255, then each alpha byte 0. White instead of black keeps filtering from
  // pulling dark colour into the edges.
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 255);
  for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 0;
  for (int y = 0; y < img.height; ++y)
    std::copy_n(img.At(0, y), static_cast<std::size_t>(img.width) * 4,
                &out.pixels[(static_cast<std::size_t>(y + kGutter) * out.width + kGutter) * 4]);
  return out;
}

// NAME.png files of the folder, by name; sizes.json gives canvas sizes that differ
// from a picture's own ({"ScopeOverlay": [1080, 1080]}).
std::vector<std::filesystem::path> SpriteFiles(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no files instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the atlas layout the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, vec2> NativeSizes(const std::string& dir) {
  std::map<std::string, vec2> sizes;
  std::ifstream in(dir + "/sizes.json");
  if (!in) return sizes;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the is_object
  // test refuses too.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    LogWarning(dir + "/sizes.json is not a JSON object; sprites keep their own sizes");
    return sizes;
  }
  // An entry that is not a pair of numbers is passed over, and that sprite keeps its picture's
  // size.
  for (auto& [name, v] : j.items())
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
      sizes[name] = vec2(v[0].get<float>(), v[1].get<float>());
  return sizes;
}

// A PNG's width and height from its header, without decoding it.
bool PngSize(const std::filesystem::path& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSig, kSig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
  // PNG numbers are big-endian: the bytes 0, 0, 1, 44 give 256 + 44 = 300.
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  // A value with its top bit set comes out negative and is refused along with zero.
  return w > 0 && h > 0;
}

std::vector<Source> Sources(const std::string& spritesDir) {
  std::vector<Source> out;
  for (const SpriteDef& d : kPainted) out.push_back({d.name, d.native, d.border, d.paint(), {}, {}});
  const auto sizes = NativeSizes(spritesDir);
  for (const auto& path : SpriteFiles(spritesDir)) {
    int w = 0, h = 0, n = 0;
    // Pictures at or over the limit are not decoded here. A file whose header PngSize refuses goes
    // on to stbi_load, which has the last word.
    if (PngSize(path, w, h) && static_cast<long>(w) * h >= kOwnTextureTexels) {
      Source s;
      s.name = path.stem().string();
      s.file = path.string();
      s.size = {w, h};
      auto it = sizes.find(s.name);
      s.native = it != sizes.end() ? it->second : vec2(w, h);
      out.push_back(std::move(s));
      continue;
    }
    stbi_uc* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!px) {
      LogWarning("sprite " + path.string() + " cannot be read; left out");
      continue;
    }
    Source s;
    s.name = path.stem().string();
    s.image.width = w;
    s.image.height = h;
    // Copied, because stb_image's buffer has to go back through stbi_image_free.
    s.image.pixels.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    s.size = {w, h};
    stbi_image_free(px);
    auto it = sizes.find(s.name);
    s.native = it != sizes.end() ? it->second : vec2(w, h);
    out.push_back(std::move(s));
  }
  return out;
}

// Skyline packing: each image goes where its top edge is lowest.
struct Skyline {
  // Over [x, x + w) the rows above y are taken. The spans are sorted by x, touch each other and
  // cover the full width; Place relies on this and keeps it so.
  struct Span {
    int x, y, w;
  };
  int width;
  std::vector<Span> spans;
  explicit Skyline(int w) : width(w), spans{{0, 0, w}} {}

  // Tries the left end of each span and returns the top-left corner; w must not exceed width. In a
  // width of 10, a 4 x 3 image goes to (0, 0); a 6 x 2 one would rest at y = 3 there, so it goes
  // to (4, 0).
  glm::ivec2 Place(int w, int h) {
    int bestY = 1 << 30, bestX = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const int x = spans[i].x;
      // Later spans start further right, so none of them can fit either.
      if (x + w > width) break;
      int y = 0;
      for (std::size_t j = i; j < spans.size() && spans[j].x < x + w; ++j) y = std::max(y, spans[j].y);
      // The strict comparison gives ties to the leftmost place.
      if (y < bestY) {
        bestY = y;
        bestX = x;
      }
    }
    // Raise the skyline over [bestX, bestX + w).
    std::vector<Span> next;
    for (const Span& s : spans) {
      const int s1 = s.x + s.w;
      if (s1 <= bestX || s.x >= bestX + w) {
        next.push_back(s);
        continue;
      }
      if (s.x < bestX) next.push_back({s.x, s.y, bestX - s.x});
      // Several old spans can lie under the new one. It is added at the first, after which next
      // reaches past bestX and the test fails for the others.
      if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestY + h, w});
      if (s1 > bestX + w) next.push_back({bestX + w, s.y, s1 - bestX - w});
    }
    spans = std::move(next);
    return {bestX, bestY};
  }
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

// A cheap, repeatable per-texel noise in [0, 1).
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps without undefined behaviour. The low 16 bits over 65536 give at most
  // 65535 / 65536, so 1 is not reached.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Noise that tiles over `period` texels, smoothed over cells of `cell`.
float TiledNoise(int x, int y, int period, int cell, int seed) {
  // period must be a multiple of cell for the edges to meet. With 128 and 16 there are 8 cells: at
  // x = 127 the right-hand lattice point is 8 % 8 = 0, the one x = 0 starts from.
  const int cells = period / cell;
  const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - x0, ty = fy - y0;
  auto at = [&](int cx, int cy) { return Hash(cx % cells, cy % cells, seed); };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

// texel(x, y) returns a colour meant for 0 to 1; Byte clamps whatever falls outside. The image is
// fully opaque.
template <class F>
RgbaImage PaintSurface(int n, F&& texel) {
  RgbaImage img;
  img.width = img.height = n;
  img.pixels.resize(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const vec3 c = texel(x, y);
      std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

// A linear scan for the first sprite of that name, null if there is none. The pointer leads into
// sprites and holds while that vector is unchanged.
const AtlasSprite* SpriteAtlas::Find(std::string_view name) const {
  for (const AtlasSprite& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

SpriteAtlas BuildSpriteAtlas(const std::string& assetsDir) {
  constexpr int kWidth = 2048;
  std::vector<Source> sources = Sources(assetsDir + "/sprites");
  SpriteAtlas atlas;
  // Big pictures shown now and then get a texture of their own, made when first drawn.
  for (Source& src : sources) {
    if (src.file.empty()) continue;
    AtlasSprite s;
    s.name = src.name;
    s.info.size = src.native;
    // Measured on the enlarged picture WithGutter will produce: a width of 1000 becomes 1004, so u
    // runs from 2 / 1004 to 1002 / 1004.
    const vec2 outer(src.size + glm::ivec2(2 * kGutter));
    s.info.uvMin = vec2(kGutter) / outer;
    s.info.uvMax = vec2(src.size + glm::ivec2(kGutter)) / outer;
    s.border = src.border;
    s.borderUv = src.border / src.native.x;
    s.file = src.file;
    atlas.sprites.push_back(std::move(s));
  }
  // What remains has its pixels loaded, and the indices used from here on count just these
  // sources.
  std::erase_if(sources, [](const Source& src) { return !src.file.empty(); });
  struct Placed {
    std::size_t source;
    glm::ivec2 at;
  };
  std::vector<Placed> placed;
  Skyline sky(kWidth);
  int height = 0;
  // Tallest first packs tightest.
  std::vector<std::size_t> idx(sources.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Indices are sorted so that sources keeps its order; the stable sort leaves equal heights in
  // that order, which makes the layout repeatable.
  std::stable_sort(idx.begin(), idx.end(),
                   [&](std::size_t a, std::size_t b) { return sources[a].image.height > sources[b].image.height; });
  for (std::size_t i : idx) {
    const RgbaImage& img = sources[i].image;
    // Place reserves the picture with its gutter, and the offset steps inside it: a 96 x 96 image
    // reserves 100 x 100 and, placed at (0, 0), starts at (2, 2).
    const glm::ivec2 at = sky.Place(img.width + 2 * kGutter, img.height + 2 * kGutter) + glm::ivec2(kGutter);
    height = std::max(height, at.y + img.height + kGutter);
    placed.push_back({i, at});
  }
  const int h = height;  // GL ES 3 takes any size: no padding to a power of two

  atlas.image.width = kWidth;
  atlas.image.height = h;
  atlas.image.pixels.assign(static_cast<std::size_t>(kWidth) * h * 4, 255);
  for (std::size_t i = 3; i < atlas.image.pixels.size(); i += 4) atlas.image.pixels[i] = 0;
  // Back to source order, so the list of sprites does not depend on the packing.
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.source < b.source; });
  for (const Placed& p : placed) {
    const Source& src = sources[p.source];
    for (int y = 0; y < src.image.height; ++y) {
      std::copy_n(src.image.At(0, y), static_cast<std::size_t>(src.image.width) * 4,
                  &atlas.image.pixels[(static_cast<std::size_t>(p.at.y + y) * kWidth + p.at.x) * 4]);
    }
    AtlasSprite s;
    s.name = src.name;
    s.info.size = src.native;
    // The UVs span the picture without its gutter, and uvMin is the top-left, as rows run from the
    // top.
    s.info.uvMin = vec2(p.at) / vec2(kWidth, h);
    s.info.uvMax = vec2(p.at + glm::ivec2(src.image.width, src.image.height)) / vec2(kWidth, h);
    s.border = src.border;
    // For RoundedRect 40 / 96 = 0.4167; sprites from files have a border of 0.
    s.borderUv = src.border / src.native.x;
    atlas.sprites.push_back(std::move(s));
  }
  return atlas;
}

// Registers sizes and leaves the UVs at their defaults, so layout can work before an atlas exists.
// A file whose header cannot be read is not registered.
void RegisterSpriteSizes(const std::string& assetsDir) {
  const std::string dir = assetsDir + "/sprites";
  ui::SpriteRegistry& reg = ui::SpriteRegistry::Get();
  for (const SpriteDef& d : kPainted) reg.Register(d.name, ui::SpriteInfo{d.native});
  const auto sizes = NativeSizes(dir);
  for (const auto& path : SpriteFiles(dir)) {
    int w = 0, h = 0;
    if (!PngSize(path, w, h)) continue;
    const std::string name = path.stem().string();
    auto it = sizes.find(name);
    reg.Register(name, ui::SpriteInfo{it != sizes.end() ? it->second : vec2(w, h)});
  }
}

void RegisterSprites(const SpriteAtlas& atlas) {
  for (const AtlasSprite& s : atlas.sprites) ui::SpriteRegistry::Get().Register(s.name, s.info);
}

RgbaImage OwnSpriteTexture(const AtlasSprite& sprite) {
  if (sprite.file.empty()) return {};
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(sprite.file.c_str(), &w, &h, &n, 4);
  if (!px) {
    LogWarning("sprite " + sprite.file + " cannot be read; drawn as plain colour");
    return {};
  }
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  // The gutter is required here: the sprite's UVs were computed for the enlarged picture.
  return WithGutter(img);
}

// An unknown name gives an empty image, which sends MeshTexture on to look for a file. Each noise
// call has its own seed, so the patterns do not line up with each other.
RgbaImage MakeSurfaceTexture(std::string_view name) {
  constexpr int n = 128;
  if (name == "Road") {
    // Dashes run along U: a road laid along a box's X shows them lengthwise.
    return PaintSurface(n, [](int x, int y) {
      const float grain = TiledNoise(x, y, n, 4, 1) * 0.05f + Hash(x, y, 2) * 0.04f;
      // The dash is 64 of 128 texels long, so in a repeated texture dashes and gaps have equal
      // length.
      const bool dash = y >= 61 && y < 67 && x >= 8 && x < 72;
      const bool edge = (y >= 4 && y < 8) || (y >= 120 && y < 124);
      if (dash || edge) return vec3(0.92f, 0.91f, 0.86f) - grain * 0.5f;
      return vec3(0.27f, 0.285f, 0.31f) + grain;
    });
  }
  if (name == "Pavement") {
    return PaintSurface(n, [](int x, int y) {
      const int slab = 32;
      const bool joint = x % slab < 2 || y % slab < 2;
      // The first term depends on the slab alone and gives each its own tone; the other two vary
      // within it.
      const float tone = Hash(x / slab, y / slab, 3) * 0.06f + TiledNoise(x, y, n, 8, 4) * 0.04f + Hash(x, y, 5) * 0.03f;
      if (joint) return vec3(0.55f, 0.53f, 0.5f);
      return vec3(0.74f, 0.71f, 0.66f) + tone;
    });
  }
  if (name == "Grass") {
    return PaintSurface(n, [](int x, int y) {
      const float a = TiledNoise(x, y, n, 16, 6), b = TiledNoise(x, y, n, 4, 7), c = Hash(x, y, 8);
      // Subtracting 0.5 centres a and b, so they lighten and darken about the base colour, while c
      // just adds green.
      return vec3(0.30f, 0.52f, 0.25f) + vec3(0.08f, 0.10f, 0.04f) * (a - 0.5f) + vec3(0.05f) * (b - 0.5f) +
             vec3(0.0f, 0.06f, 0.0f) * c;
    });
  }
  if (name == "Brick") {
    return PaintSurface(n, [](int x, int y) {
      const int row = y / 16;
      // Odd rows shift by half a brick, and the wrap joins the brick cut at the right edge to its
      // other half on the left: x = 120 in row 1 gives 136 % 128 = 8, brick 0.
      const int bx = (x + (row % 2) * 16) % n;
      const bool mortar = y % 16 < 2 || bx % 32 < 2;
      if (mortar) return vec3(0.80f, 0.77f, 0.72f);
      const float tone = Hash(bx / 32, row, 9) * 0.12f + Hash(x, y, 10) * 0.05f;
      return vec3(0.62f, 0.30f, 0.22f) + vec3(tone, tone * 0.6f, tone * 0.4f);
    });
  }
  if (name == "Facade") {
    // Two bays by two floors of a town house, walls white so the MeshRenderer
    // colour paints them; one window lit, one with a curtain drawn.
    constexpr int bay = 128;
    return PaintSurface(2 * bay, [](int x, int y) {
      // cell numbers the windows from the top left: 1 is top right, 2 is bottom left.
      const int bx = x % bay, by = y % bay, cell = (x / bay) + 2 * (y / bay);
      vec3 wall = vec3(0.97f) + vec3(0.03f) * (TiledNoise(x, y, 2 * bay, 8, 11) - 0.5f);
      if (by < 3) return wall * 0.86f;                                   // floor band
      const bool inX = bx >= 30 && bx < 98, inY = by >= 22 && by < 100;
      if (by >= 18 && by < 22 && bx >= 26 && bx < 102) return wall * 0.8f;  // lintel shadow
      if (by >= 100 && by < 106 && bx >= 24 && bx < 104) return vec3(0.96f, 0.95f, 0.93f);  // sill
      // The shadow under the sill fades downwards, from 0.7 at by = 106 to 0.82 at by = 110.
      if (by >= 106 && by < 111 && bx >= 24 && bx < 104) return wall * (0.7f + 0.03f * static_cast<float>(by - 106));
      // The tests return at the first match, so from here on the texel lies inside the window
      // opening.
      if (!inX || !inY) return wall;
      const bool frame = bx < 34 || bx >= 94 || by < 26 || by >= 96 || (bx >= 62 && bx < 66) || (by >= 46 && by < 49);
      if (frame) return vec3(0.92f, 0.91f, 0.89f);
      const float t = static_cast<float>(by - 26) / 70.0f;
      if (cell == 1) return vec3(1.0f, 0.86f, 0.55f) + vec3(0.0f, 0.06f, 0.1f) * t;  // lit
      // The curtain fills the left pane; the sine gives a fold about each 7 texels.
      if (cell == 2 && bx < 62) return vec3(0.62f, 0.5f, 0.44f) * (0.9f + 0.1f * std::sin(static_cast<float>(bx) * 0.9f));
      vec3 glass = vec3(0.2f, 0.27f, 0.36f) + vec3(0.1f, 0.11f, 0.12f) * t;
      // A streak of sky caught at an angle.
      const int d = (bx - by + 200) % 60;
      if (d < 9) glass += vec3(0.12f, 0.13f, 0.14f);
      return glass;
    });
  }
  if (name == "Checker") {
    // Eight squares a side, an even number, so the colours still alternate where two repeats meet.
    return PaintSurface(n, [](int x, int y) { return ((x / 16 + y / 16) % 2) ? vec3(0.95f) : vec3(0.55f); });
  }
  return {};
}

}  // namespace engine::render
