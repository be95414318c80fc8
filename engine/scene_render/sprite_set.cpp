/*
 * Paints the sprite images and tiling surface textures in plain CPU code, with no graphics calls.
 * For sprites, small functions return a Shape (a distance field with its bounding box), and a
 * Painter turns these into antialiased, straight-alpha texels, later shapes lying over earlier
 * ones. BuildSpriteAtlas runs each painter named in the kSprites table, packs the results with
 * Skyline, copies them into one image and works out their UVs. RegisterSprites then hands those
 * entries to the UI's registry, so it needs a finished atlas. Surface textures take a separate
 * path: MakeSurfaceTexture picks a per-texel colour function by name, and PaintSurface evaluates
 * it over a square, opaque image.
 */
#include "engine/scene_render/sprite_set.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using Sdf = std::function<float(vec2)>;  // signed distance in texels, negative inside

// A distance field and the box outside which it is surely positive.
struct Shape {
  // Painter visits only the texels in and just around lo..hi, so a box that is too small cuts the
  // shape off, while one that is too large only costs time.
  Sdf d;
  vec2 lo, hi;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Straight-alpha painting with antialiased coverage from a distance field.
class Painter {
 public:
  // The background colour is stored even at alpha 0, so texture filtering along a shape's edge
  // blends towards that colour and not towards black.
  Painter(int w, int h, vec3 background, float alpha = 0) {
    img_.width = w;
    img_.height = h;
    img_.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) Set(i, vec4(background, alpha));
  }

  // Paints `color` over what is there, where the shape's distance < 0.
  void Fill(const Shape& shape, vec4 color) {
    // Source-over blending for straight alpha. Opaque white at cover 0.25 over a clear texel gives
    // a = 0.25, out = 0.25 and rgb = white * 0.25 / 0.25, so still pure white, with only the alpha
    // lowered.
    Each(shape, [&](int i, float cover) {
      const vec4 d = Get(i);
      const float a = color.a * cover;
      const float out = a + d.a * (1 - a);
      // Over a transparent texel the colour is the shape's, so filtering never pulls in black.
      const vec3 rgb = out > 0 ? (vec3(color) * a + vec3(d) * d.a * (1 - a)) / out : vec3(color);
      Set(i, vec4(rgb, out));
    });
  }
  // Makes the shape transparent, keeping the colour for the filter's sake.
  void Erase(const Shape& shape) {
    Each(shape, [&](int i, float cover) {
      vec4 d = Get(i);
      // Scales the alpha already there: an opaque texel under half cover keeps 0.5, and one under
      // full cover becomes clear.
      d.a *= 1 - cover;
      Set(i, d);
    });
  }

  // Lays black of the given opacity over every texel.
  template <class F>
  void Shade(F&& alphaAt) {
    for (int y = 0; y < img_.height; ++y) {
      for (int x = 0; x < img_.width; ++x) {
        const float a = alphaAt(vec2(x + 0.5f, y + 0.5f));
        if (a <= 0) continue;
        const int i = y * img_.width + x;
        const vec4 d = Get(i);
        // Black adds nothing to the colour sum, so only the old colour's share remains. With a =
        // 0.5 over an opaque texel, out is 1 and the colour is halved; over a clear texel the
        // result is black at alpha a.
        const float out = a + d.a * (1 - a);
        Set(i, vec4(vec3(d) * d.a * (1 - a) / std::max(out, 1e-6f), out));
      }
    }
  }

  // Moves the image out, so this has to be the last call on a painter.
  RgbaImage Take() { return std::move(img_); }

 private:
  // Calls f(texel index, cover) for the texels the shape touches. The box is widened by a texel to
  // leave room for the soft edge, then clamped to the image, so shapes may reach past its borders.
  template <class F>
  void Each(const Shape& shape, F&& f) {
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.lo.y)) - 1);
    const int x1 = std::min(img_.width, static_cast<int>(std::ceil(shape.hi.x)) + 1);
    const int y1 = std::min(img_.height, static_cast<int>(std::ceil(shape.hi.y)) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The field is sampled at the texel's centre: a distance of -0.5 or less is full cover, 0
        // is half and 0.5 is none. A box edge at x = 10 puts the centres 9.5 and 10.5 at exactly
        // -0.5 and 0.5, so straight edges on whole coordinates stay crisp.
        const float cover = Clamp01(0.5f - shape.d({x + 0.5f, y + 0.5f}));
        if (cover > 0) f(y * img_.width + x, cover);
      }
    }
  }
  vec4 Get(int i) const {
    const std::uint8_t* p = &img_.pixels[static_cast<std::size_t>(i) * 4];
    return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  void Set(int i, vec4 c) {
    std::uint8_t* p = &img_.pixels[static_cast<std::size_t>(i) * 4];
    // Clamping first keeps the rounded value within a byte. Every blend goes through this 8-bit
    // rounding, as the image is the painter's only store.
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(Clamp01(c[k]) * 255));
  }

  RgbaImage img_;
};

// Reads rgb as 0xRRGGBB: 0xE02020 gives red 224/255 and green and blue 32/255.
vec4 Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

Shape Circle(vec2 c, float r) {
  return {[=](vec2 p) { return glm::length(p - c) - r; }, c - r, c + r};
}
// r is the middle of the band, not its outer edge: r = 57 with halfWidth = 6 covers the radii 51
// to 63.
Shape Ring(vec2 c, float r, float halfWidth) {
  return {[=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; }, c - r - halfWidth, c + r + halfWidth};
}
// Axis-aligned box from corner a to corner b, corners rounded by r.
Shape Box(vec2 a, vec2 b, float r = 0) {
  // The half size is reduced by r and the field grown by r again, so rounding stays inside a..b.
  // For a 96 texel box with r = 36, h is 48 - 36 = 12. r must not exceed half the shorter side, or
  // h turns negative.
  const vec2 c = (a + b) * 0.5f, h = glm::abs(b - a) * 0.5f - r;
  return {[=](vec2 p) {
            const vec2 q = glm::abs(p - c) - h;
            return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          glm::min(a, b), glm::max(a, b)};
}
// A line with round ends: p is projected onto a-b, clamped to the two ends, and the distance to
// that point is measured. The ends must differ, because the projection divides by their squared
// distance.
Shape Segment(vec2 a, vec2 b, float r) {
  return {[=](vec2 p) {
            const vec2 pa = p - a, ba = b - a;
            const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
            return glm::length(pa - ba * h) - r;
          },
          glm::min(a, b) - r, glm::max(a, b) + r};
}
// Any simple polygon, convex or not.
Shape Polygon(std::vector<vec2> v, float round = 0) {
  // Needs at least one point, and the bounds have to be taken before v is moved into the closure.
  // A positive round pushes the outline outwards, hence the wider box at the end.
  vec2 lo = v[0], hi = v[0];
  for (const vec2& q : v) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return {[v = std::move(v), round](vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const vec2 e = v[j] - v[i], w = p - v[i];
      const vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
      // The argument order matters: two equal neighbouring points make the division above 0/0, and
      // std::min(d, NaN) keeps d because the comparison is false. PaintBullet's tip repeats its
      // topmost point this way.
      d = std::min(d, glm::dot(b, b));
      // Even-odd test: the sign flips for each edge that a horizontal ray from p crosses, so the
      // points may run in either direction. Using >= at one end and < at the other counts a shared
      // vertex once.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d) - round;
  },
          lo - round, hi + round};
}
Shape Union(Shape a, Shape b) {
  return {[a = a.d, b = b.d](vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
// Keeps a's box, since cutting b away can't make the shape larger.
Shape Minus(Shape a, Shape b) {
  return {[a = a.d, b = b.d](vec2 p) { return std::max(a(p), -b(p)); }, a.lo, a.hi};
}

// Ten points 36 degrees apart, even ones on the outer radius and odd ones on the inner. Image y
// grows downwards, so -cos puts the first tip straight up.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
  std::vector<vec2> v;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
    const float r = i % 2 ? inner : outer;
    v.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
  }
  return v;
}

const vec3 kWhite{1, 1, 1};

RgbaImage PaintWhite() { return Painter(32, 32, kWhite, 1).Take(); }

RgbaImage PaintRounded() {
  Painter p(96, 96, kWhite);
  // The radius of 36 is less than the border of 40 given in kSprites, so the whole curve lies in
  // the corner pieces when the sprite is nine-sliced.
  p.Fill(Box({0, 0}, {96, 96}, 36), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintCircle() {
  Painter p(128, 128, kWhite);
  // A radius of 63 in a half width of 64 leaves a clear texel at the rim, so the soft edge isn't
  // cut off. PaintRing ends at 57 + 6 = 63 for the same result.
  p.Fill(Circle({64, 64}, 63), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintRing() {
  Painter p(128, 128, kWhite);
  p.Fill(Ring({64, 64}, 57, 6), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintScope() {
  const int n = 512;
  const vec2 c{n / 2.0f, n / 2.0f};
  const float r = n * 0.47f;
  // The order matters: start from opaque black, open the round view, shade its rim, and only then
  // draw the reticle, which the erasing would otherwise remove.
  Painter p(n, n, {0, 0, 0}, 1);
  p.Erase(Circle(c, r));
  // The tube's shadow darkens the rim of the view.
  p.Shade([&](vec2 q) {
    const float inside = r - glm::length(q - c);
    // Opacity falls from 0.6 at the rim to nothing 18 texels further in, so it is 0.3 at 9 texels.
    // Outside the circle the image is already black and is skipped.
    return inside < 0 ? 0.0f : 0.6f * (1 - Clamp01(inside / 18.0f));
  });
  const vec4 ink{0.02f, 0.02f, 0.02f, 0.92f};
  const float post = r * 0.55f;  // thick posts from the rim inwards
  p.Fill(Box({c.x - r, c.y - 3.5f}, {c.x - post, c.y + 3.5f}), ink);
  p.Fill(Box({c.x + post, c.y - 3.5f}, {c.x + r, c.y + 3.5f}), ink);
  p.Fill(Box({c.x - 3.5f, c.y + post}, {c.x + 3.5f, c.y + r}), ink);
  p.Fill(Box({c.x - 3.5f, c.y - r}, {c.x + 3.5f, c.y - post}), ink);
  p.Fill(Box({c.x - post, c.y - 0.9f}, {c.x + post, c.y + 0.9f}), ink);
  p.Fill(Box({c.x - 0.9f, c.y - post}, {c.x + 0.9f, c.y + post}), ink);
  // The fifth dot lies at r * 0.5, just short of the thick posts that begin at r * 0.55.
  const float step = r * 0.1f;
  for (int i = 1; i <= 5; ++i) {
    for (float s : {-1.0f, 1.0f}) {
      const float d = s * step * static_cast<float>(i);
      p.Fill(Circle({c.x + d, c.y}, 2.6f), ink);
      p.Fill(Circle({c.x, c.y + d}, 2.6f), ink);
    }
  }
  p.Fill(Circle(c, 2.4f), Hex(0xE02020));
  return p.Take();
}

RgbaImage PaintBullet() {
  Painter p(48, 128, Hex(0xD9A441));
  std::vector<vec2> tip;
  const float base = 56, top = 6, half = 11.5f;
  // Up the left side and then down the right, making one closed outline. The half width is 11.5 *
  // sqrt(1 - t^3): still about 10.8 halfway up, then closing quickly to 0 at the top.
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12;
    tip.push_back({24 - half * std::sqrt(1 - t * t * t), base - (base - top) * t});
  }
  for (int i = 12; i >= 0; --i) {
    const float t = static_cast<float>(i) / 12;
    tip.push_back({24 + half * std::sqrt(1 - t * t * t), base - (base - top) * t});
  }
  p.Fill(Polygon(tip, 0.5f), Hex(0xC46A3A));
  p.Fill(Polygon({{18, 40}, {21, 18}, {22.5f, 40}}), Hex(0xE8A07A, 0.7f));
  // Painted after the tip and starting at y = 52, so it covers the tip's flat base at y = 56.
  p.Fill(Box({11, 52}, {37, 118}, 2), Hex(0xD9A441));
  p.Fill(Box({15, 56}, {20, 114}, 2), Hex(0xF5D58A, 0.9f));
  p.Fill(Box({11, 104}, {37, 108}), Hex(0xA87A2C));
  p.Fill(Box({9, 110}, {39, 124}, 2), Hex(0xC08F38));
  return p.Take();
}

RgbaImage PaintLock() {
  Painter p(96, 120, kWhite);
  const Sdf arc = [](vec2 q) {
    const vec2 c{48, 46};
    // The upper half of a ring, with straight legs below it.
    if (q.y < c.y) return std::abs(glm::length(q - c) - 25.0f) - 7.0f;
    // The legs are centred on x = 23 and 73, which is 48 - 25 and 48 + 25, so they meet the half
    // ring without a step at y = 46.
    return std::min(std::abs(q.x - 23.0f), std::abs(q.x - 73.0f)) - 7.0f;
  };
  // Taking the max with q.y - 64 ends the legs at y = 64, hidden behind the body, which starts at
  // y = 56.
  p.Fill({[arc](vec2 q) { return std::max(arc(q), q.y - 64.0f); }, {14, 12}, {82, 66}}, vec4(kWhite, 1));
  const Shape body = Box({8, 56}, {88, 116}, 12);
  const Shape hole = Union(Circle({48, 80}, 9), Polygon({{44, 82}, {52, 82}, {55, 102}, {41, 102}}));
  p.Fill(Minus(body, hole), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintStar() {
  Painter p(128, 128, kWhite);
  // The centre is set below the middle because this star reaches 60 texels up but only about 49
  // down.
  p.Fill(Polygon(StarPoints({64, 68}, 60, 26), 3), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintCoin() {
  Painter p(112, 112, Hex(0xE8A21C));
  const vec2 c{56, 56};
  p.Fill(Circle(c, 54), Hex(0xD68F12));
  p.Fill(Circle(c, 47), Hex(0xFFC93C));
  p.Fill(Ring(c, 41, 1.2f), Hex(0xD68F12));
  // A darker, slightly larger star one texel lower goes first, so it shows as an outline and
  // shadow around the bright one.
  p.Fill(Polygon(StarPoints(c + vec2(0, 2), 26, 11), 1.5f), Hex(0xE39A16));
  p.Fill(Polygon(StarPoints(c + vec2(0, 1), 24, 10), 1.0f), Hex(0xFFE07A));
  // A glint on the upper left of the rim.
  p.Fill({[c](vec2 q) {
            const vec2 d = q - c;
            const float ring = std::abs(glm::length(d) - 50.5f) - 2.0f;
            // The max intersects two fields: a band over the radii 48.5 to 52.5, inside the rim's
            // 47 to 54, and the half plane d.x + d.y < -20, which is the upper left.
            return std::max(ring, d.x + d.y + 20);
          },
          c - 53.0f, c + 53.0f},
         Hex(0xFFF1B8, 0.85f));
  return p.Take();
}

RgbaImage PaintPistol() {
  Painter p(256, 160, kWhite);
  const vec4 w(kWhite, 1);
  // Parts overlap by a few texels so that their rounded corners and soft edges leave no gaps. All
  // are the same white, so the silhouette is simply their union.
  p.Fill(Box({34, 26}, {238, 66}, 5), w);                                         // slide
  p.Fill(Box({226, 34}, {246, 56}, 3), w);                                        // muzzle
  p.Fill(Box({48, 64}, {206, 86}, 4), w);                                         // frame
  p.Fill(Polygon({{56, 76}, {124, 76}, {112, 150}, {50, 150}, {40, 138}}, 4), w);  // grip
  // The opening is cut from the guard's own field before painting. Erasing it afterwards would
  // also bite into the frame, which reaches down to y = 86 while the opening starts at y = 84.
  p.Fill(Minus(Box({112, 80}, {168, 116}, 14), Box({122, 84}, {158, 106}, 8)), w);  // trigger guard
  p.Fill(Segment({130, 84}, {136, 100}, 3), w);                                   // trigger
  p.Fill(Box({40, 14}, {52, 28}, 2), w);                                          // rear sight
  p.Fill(Box({220, 16}, {228, 28}, 2), w);                                        // front sight
  // Has to follow the slide, or the slide's fill would close it again.
  p.Erase(Box({150, 34}, {210, 50}, 3));                                          // ejection port
  return p.Take();
}

RgbaImage PaintRifle() {
  Painter p(384, 128, kWhite);
  const vec4 w(kWhite, 1);
  p.Fill(Polygon({{8, 40}, {124, 44}, {124, 72}, {40, 78}, {8, 98}}, 3), w);     // stock
  p.Fill(Box({118, 36}, {236, 70}, 4), w);                                       // receiver
  p.Fill(Box({150, 22}, {210, 36}, 3), w);                                       // carry handle
  p.Fill(Box({232, 40}, {318, 64}, 6), w);                                       // handguard
  p.Fill(Box({314, 47}, {372, 55}, 2), w);                                       // barrel
  p.Fill(Box({364, 43}, {380, 59}, 2), w);                                       // flash hider
  p.Fill(Box({300, 24}, {308, 44}, 2), w);                                       // front sight
  p.Fill(Polygon({{184, 68}, {214, 68}, {236, 118}, {206, 124}}, 3), w);          // magazine
  p.Fill(Polygon({{128, 68}, {152, 68}, {146, 112}, {122, 112}}, 3), w);          // grip
  p.Fill(Minus(Box({146, 66}, {186, 92}, 10), Box({152, 68}, {180, 86}, 6)), w);  // trigger guard
  return p.Take();
}

RgbaImage PaintSniper() {
  Painter p(448, 128, kWhite);
  const vec4 w(kWhite, 1);
  p.Fill(Polygon({{6, 52}, {150, 54}, {150, 76}, {92, 78}, {70, 96}, {6, 100}}, 4), w);  // stock
  p.Fill(Box({40, 44}, {110, 56}, 4), w);                                               // cheek rest
  p.Fill(Box({140, 50}, {286, 72}, 4), w);                                              // receiver
  p.Fill(Box({280, 54}, {420, 62}, 2), w);                                              // barrel
  p.Fill(Box({414, 50}, {440, 66}, 3), w);                                              // muzzle brake
  p.Fill(Box({166, 22}, {272, 36}, 6), w);                                              // scope tube
  p.Fill(Box({150, 16}, {182, 40}, 5), w);                                              // eyepiece
  p.Fill(Box({250, 14}, {286, 42}, 5), w);                                              // objective bell
  p.Fill(Box({190, 34}, {200, 52}), w);                                                 // mounts
  p.Fill(Box({236, 34}, {246, 52}), w);
  // The knob in the next line is centred almost on this segment's upper end, so the two join up.
  p.Fill(Segment({214, 52}, {206, 40}, 3.5f), w);                                       // bolt handle
  p.Fill(Circle({205, 39}, 5), w);
  p.Fill(Polygon({{156, 70}, {178, 70}, {172, 112}, {150, 112}}, 3), w);                 // grip
  p.Fill(Minus(Box({174, 68}, {214, 94}, 10), Box({180, 70}, {208, 88}, 6)), w);         // trigger guard
  p.Fill(Segment({330, 64}, {310, 118}, 3), w);                                         // bipod
  p.Fill(Segment({336, 64}, {352, 118}, 3), w);
  return p.Take();
}

struct SpriteDef {
  const char* name;
  // The size reported to the UI, independent of the painted one: ScopeOverlay is painted at 512 x
  // 512 but reports 1080 x 1080. For the other entries the two agree.
  vec2 native;
  // Measured in native pixels from each edge; 0 means the sprite isn't sliced.
  float border;
  RgbaImage (*paint)();
};

// Names are the lookup keys and must be unique, as Find stops at the first match. The row order is
// also the order of SpriteAtlas::sprites.
const SpriteDef kSprites[] = {
    {"ScopeOverlay", {1080, 1080}, 0, PaintScope},
    {"GunSniper", {448, 128}, 0, PaintSniper},
    {"GunRifle", {384, 128}, 0, PaintRifle},
    {"GunPistol", {256, 160}, 0, PaintPistol},
    {"Circle", {128, 128}, 0, PaintCircle},
    {"Ring", {128, 128}, 0, PaintRing},
    {"Star", {128, 128}, 0, PaintStar},
    {"Bullet", {48, 128}, 0, PaintBullet},
    {"Lock", {96, 120}, 0, PaintLock},
    {"Coin", {112, 112}, 0, PaintCoin},
    {"RoundedRect", {96, 96}, 40, PaintRounded},
    {"White", {32, 32}, 0, PaintWhite},
};

// Skyline packing: each image goes where its top edge is lowest.
struct Skyline {
  // Spans run from left to right and cover the full width without gaps; y is the first free row
  // above which everything counts as taken.
  struct Span {
    int x, y, w;
  };
  int width;
  std::vector<Span> spans;
  explicit Skyline(int w) : width(w), spans{{0, 0, w}} {}

  // Returns the top left corner for a w x h block and marks its space as used. w must not exceed
  // width, or no span qualifies and bestY keeps its starting value.
  glm::ivec2 Place(int w, int h) {
    int bestY = 1 << 30, bestX = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const int x = spans[i].x;
      if (x + w > width) break;
      int y = 0;
      // The block rests on the deepest skyline below its whole width, not just on the span where
      // it starts. For a 452 wide block over {516, 164, 260} and {776, 0, 248}, y is 164.
      for (std::size_t j = i; j < spans.size() && spans[j].x < x + w; ++j) y = std::max(y, spans[j].y);
      // Strictly less, so the leftmost of equally good places wins.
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
      // Adds the raised span once, at the first span it overlaps: after that the last end lies
      // beyond bestX and the test fails.
      if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestY + h, w});
      // Keeps what sticks out on the right. With a block over 516..968, the span {776, 0, 248}
      // leaves {968, 0, 56}.
      if (s1 > bestX + w) next.push_back({bestX + w, s.y, s1 - bestX - w});
    }
    spans = std::move(next);
    return {bestX, bestY};
  }
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

// A cheap, repeatable per-texel noise in [0, 1).
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic, so the overflow wraps in a defined way and the same inputs give the same
  // value on every run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Noise that tiles over `period` texels, smoothed over cells of `cell`.
float TiledNoise(int x, int y, int period, int cell, int seed) {
  // period must be a multiple of cell for the pattern to tile. With 128 and 4 there are 32 cells;
  // x = 127 lies at 31.75 and blends three quarters of the way to cell 32, which wraps to cell 0,
  // so the edges match.
  const int cells = period / cell;
  const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - x0, ty = fy - y0;
  auto at = [&](int cx, int cy) { return Hash(cx % cells, cy % cells, seed); };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

// Calls texel(x, y) once for each texel, row by row. Channels outside 0..1 are clamped by Byte, so
// the colour functions may add noise freely.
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

// Exact, case-sensitive match; null for an unknown name. The pointer refers into the sprites
// vector, so changing that vector can invalidate it.
const AtlasSprite* SpriteAtlas::Find(std::string_view name) const {
  for (const AtlasSprite& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

SpriteAtlas BuildSpriteAtlas() {
  // The gutter surrounds each image, so neighbours are at least 4 texels apart and filtering at
  // one sprite's edge doesn't reach the next.
  constexpr int kWidth = 1024, kGutter = 2;
  struct Placed {
    const SpriteDef* def;
    RgbaImage image;
    glm::ivec2 at;
  };
  std::vector<Placed> placed;
  Skyline sky(kWidth);
  int height = 0;
  // Tallest first packs tightest.
  std::vector<const SpriteDef*> order;
  for (const SpriteDef& d : kSprites) order.push_back(&d);
  std::vector<RgbaImage> images;
  // Painting comes before sorting because the heights are only known from the finished images. The
  // sort then moves indices, not images, and leaves equal heights in table order.
  for (const SpriteDef* d : order) images.push_back(d->paint());
  std::vector<std::size_t> idx(order.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return images[a].height > images[b].height; });
  for (std::size_t i : idx) {
    // Reserves the image plus its gutters, then steps inside them: the first block lands at (0, 0)
    // and its image at (2, 2). A 512 texel image there makes the height 2 + 512 + 2 = 516.
    const glm::ivec2 at = sky.Place(images[i].width + 2 * kGutter, images[i].height + 2 * kGutter) + glm::ivec2(kGutter);
    height = std::max(height, at.y + images[i].height + kGutter);
    placed.push_back({order[i], std::move(images[i]), at});
  }
  const int h = height;  // GL ES 3 takes any size: no padding to a power of two

  SpriteAtlas atlas;
  atlas.image.width = kWidth;
  atlas.image.height = h;
  // Unused texels end up white with alpha 0, as the next loop clears only every fourth byte.
  atlas.image.pixels.assign(static_cast<std::size_t>(kWidth) * h * 4, 255);
  for (std::size_t i = 3; i < atlas.image.pixels.size(); i += 4) atlas.image.pixels[i] = 0;
  for (const Placed& p : placed) {
    for (int y = 0; y < p.image.height; ++y) {
      std::copy_n(p.image.At(0, y), static_cast<std::size_t>(p.image.width) * 4,
                  &atlas.image.pixels[(static_cast<std::size_t>(p.at.y + y) * kWidth + p.at.x) * 4]);
    }
    AtlasSprite s;
    s.name = p.def->name;
    s.info.size = p.def->native;
    // UVs depend on the final height, so they can only be worked out once all the images are
    // placed. They run along the image's outer texel edges, gutter excluded.
    s.info.uvMin = vec2(p.at) / vec2(kWidth, h);
    s.info.uvMax = vec2(p.at + glm::ivec2(p.image.width, p.image.height)) / vec2(kWidth, h);
    s.border = p.def->border;
    // A fraction of the sprite's own width, not of the atlas: 40 / 96, about 0.417, for
    // RoundedRect. That sprite is square, so the fraction fits its height too.
    s.borderUv = p.def->border / p.def->native.x;
    atlas.sprites.push_back(std::move(s));
  }
  // In the order of the table, so callers can rely on it.
  std::stable_sort(atlas.sprites.begin(), atlas.sprites.end(), [](const AtlasSprite& a, const AtlasSprite& b) {
    // Packing left the sprites sorted by height; the rank is the row in kSprites.
    auto rank = [](const AtlasSprite& s) {
      for (std::size_t i = 0; i < std::size(kSprites); ++i)
        if (s.name == kSprites[i].name) return i;
      return std::size(kSprites);
    };
    return rank(a) < rank(b);
  });
  return atlas;
}

// Passes on only the name, native size and UVs. Borders stay in the atlas, so whoever slices
// sprites needs that as well.
void RegisterSprites(const SpriteAtlas& atlas) {
  for (const AtlasSprite& s : atlas.sprites) ui::SpriteRegistry::Get().Register(s.name, s.info);
}

RgbaImage MakeSurfaceTexture(std::string_view name) {
  constexpr int n = 128;
  if (name == "Road") {
    // Dashes run along U: a road laid along a box's X shows them lengthwise.
    return PaintSurface(n, [](int x, int y) {
      const float grain = TiledNoise(x, y, n, 4, 1) * 0.05f + Hash(x, y, 2) * 0.04f;
      // 64 texels of dash in a 128 texel tile, so dashes and gaps are equally long when the
      // texture repeats along U.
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
      // Dividing by slab before hashing gives one tone for the whole slab; the other two terms
      // vary within it.
      const float tone = Hash(x / slab, y / slab, 3) * 0.06f + TiledNoise(x, y, n, 8, 4) * 0.04f + Hash(x, y, 5) * 0.03f;
      if (joint) return vec3(0.55f, 0.53f, 0.5f);
      return vec3(0.74f, 0.71f, 0.66f) + tone;
    });
  }
  if (name == "Grass") {
    return PaintSurface(n, [](int x, int y) {
      // Three scales: broad patches, small tufts and single texels. Subtracting 0.5 from the first
      // two below lets them darken as well as lighten, while c only adds green.
      const float a = TiledNoise(x, y, n, 16, 6), b = TiledNoise(x, y, n, 4, 7), c = Hash(x, y, 8);
      return vec3(0.30f, 0.52f, 0.25f) + vec3(0.08f, 0.10f, 0.04f) * (a - 0.5f) + vec3(0.05f) * (b - 0.5f) +
             vec3(0.0f, 0.06f, 0.0f) * c;
    });
  }
  if (name == "Brick") {
    return PaintSurface(n, [](int x, int y) {
      const int row = y / 16;
      // Odd rows shift by half a brick, and the wrap gives a brick split by the texture's edge one
      // tone on both sides: in row 1, x = 120 and x = 0 both fall in brick 0.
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
      // Cells count 0 and 1 in the first row of bays, then 2 and 3 in the second. The tests below
      // run from the outside in and the first match wins, so their order decides what covers what.
      const int bx = x % bay, by = y % bay, cell = (x / bay) + 2 * (y / bay);
      vec3 wall = vec3(0.97f) + vec3(0.03f) * (TiledNoise(x, y, 2 * bay, 8, 11) - 0.5f);
      if (by < 3) return wall * 0.86f;                                   // floor band
      const bool inX = bx >= 30 && bx < 98, inY = by >= 22 && by < 100;
      if (by >= 18 && by < 22 && bx >= 26 && bx < 102) return wall * 0.8f;  // lintel shadow
      if (by >= 100 && by < 106 && bx >= 24 && bx < 104) return vec3(0.96f, 0.95f, 0.93f);  // sill
      // The shadow below the sill fades from 0.7 to 0.82 of the wall's brightness over five
      // texels.
      if (by >= 106 && by < 111 && bx >= 24 && bx < 104) return wall * (0.7f + 0.03f * static_cast<float>(by - 106));
      if (!inX || !inY) return wall;
      const bool frame = bx < 34 || bx >= 94 || by < 26 || by >= 96 || (bx >= 62 && bx < 66) || (by >= 46 && by < 49);
      if (frame) return vec3(0.92f, 0.91f, 0.89f);
      const float t = static_cast<float>(by - 26) / 70.0f;
      if (cell == 1) return vec3(1.0f, 0.86f, 0.55f) + vec3(0.0f, 0.06f, 0.1f) * t;  // lit
      // The curtain fills only the left pane (bx < 62); the right one falls through to plain
      // glass. The sine makes folds between 0.8 and 1.0 of its colour.
      if (cell == 2 && bx < 62) return vec3(0.62f, 0.5f, 0.44f) * (0.9f + 0.1f * std::sin(static_cast<float>(bx) * 0.9f));
      vec3 glass = vec3(0.2f, 0.27f, 0.36f) + vec3(0.1f, 0.11f, 0.12f) * t;
      // A streak of sky caught at an angle.
      const int d = (bx - by + 200) % 60;
      if (d < 9) glass += vec3(0.12f, 0.13f, 0.14f);
      return glass;
    });
  }
  if (name == "Checker") {
    // Eight squares a side, an even number, so the pattern continues unbroken across the tile's
    // edges.
    return PaintSurface(n, [](int x, int y) { return ((x / 16 + y / 16) % 2) ? vec3(0.95f) : vec3(0.55f); });
  }
  // A name outside the painted set gives a default-constructed image.
  return {};
}

}  // namespace engine::render
