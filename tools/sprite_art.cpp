// sniperforge-sprite-art: paints the game's UI pictures into PNG files (kept in
// assets/sprites/, packed into the sprite atlas at start-up):
//   ScopeOverlay   the sniper scope seen from behind: black with a clear lens, a
//                  duplex crosshair and mil dots (painted at 512 texels, shown at
//                  1080 x 1080: sizes.json gives its size on the canvas)
//   Bullet         a brass cartridge with a copper tip
//   Lock           white padlock; Star: white five-pointed star (both tinted by
//                  their Image colour)
//   Coin           gold coin with a rim
//   GunPistol, GunRifle, GunSniper   white silhouettes, muzzle to the right
//   Bin            white rubbish bin with a lid
//
//   sniperforge-sprite-art DIR | --check DIR
#include <fstream>
#include <sstream>

#include "engine/scene_render/painter.h"
#include "tools/png_set.h"

namespace {

using engine::render::RgbaImage;
using namespace engine::render::paint;

const vec3 kWhite{1, 1, 1};

RgbaImage PaintScope() {
  const int n = 512;
  const vec2 c{n / 2.0f, n / 2.0f};
  const float r = n * 0.47f;
  Painter p(n, n, {0, 0, 0}, 1);
  p.Erase(Circle(c, r));
  // The tube's shadow darkens the rim of the view.
  p.Shade([&](vec2 q) {
    const float inside = r - glm::length(q - c);
    return inside < 0 ? 0.0f : 0.6f * (1 - Clamp01(inside / 18.0f));
  });
  const vec4 ink{0.02f, 0.02f, 0.02f, 0.92f};
  const float post = r * 0.55f;  // thick posts from the rim inwards
  p.Fill(Box({c.x - r, c.y - 3.5f}, {c.x - post, c.y + 3.5f}), ink);
  p.Fill(Box({c.x + post, c.y - 3.5f}, {c.x + r, c.y + 3.5f}), ink);
  p.Fill(Box({c.x - 3.5f, c.y + post}, {c.x + 3.5f, c.y + r}), ink);
  p.Fill(Box({c.x - 3.5f, c.y - r}, {c.x + 3.5f, c.y - post}), ink);
  // Thin inner lines that stop short of the centre: the target stays in view.
  const float gap = r * 0.13f, thin = 0.9f;
  p.Fill(Box({c.x - post, c.y - thin}, {c.x - gap, c.y + thin}), ink);
  p.Fill(Box({c.x + gap, c.y - thin}, {c.x + post, c.y + thin}), ink);
  p.Fill(Box({c.x - thin, c.y + gap}, {c.x + thin, c.y + post}), ink);
  p.Fill(Box({c.x - thin, c.y - post}, {c.x + thin, c.y - gap}), ink);
  const float step = r * 0.1f;
  for (int i = 2; i <= 5; ++i) {
    for (float s : {-1.0f, 1.0f}) {
      const float d = s * step * static_cast<float>(i);
      p.Fill(Circle({c.x + d, c.y}, 2.2f), ink);
      p.Fill(Circle({c.x, c.y + d}, 2.2f), ink);
    }
  }
  p.Fill(Circle(c, 1.5f), Hex(0xE02020));
  return p.Take();
}

RgbaImage PaintBullet() {
  Painter p(48, 128, Hex(0xD9A441));
  std::vector<vec2> tip;
  const float base = 56, top = 6, half = 11.5f;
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
    return std::min(std::abs(q.x - 23.0f), std::abs(q.x - 73.0f)) - 7.0f;
  };
  p.Fill({[arc](vec2 q) { return std::max(arc(q), q.y - 64.0f); }, {14, 12}, {82, 66}}, vec4(kWhite, 1));
  const Shape body = Box({8, 56}, {88, 116}, 12);
  const Shape hole = Union(Circle({48, 80}, 9), Polygon({{44, 82}, {52, 82}, {55, 102}, {41, 102}}));
  p.Fill(Minus(body, hole), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintStar() {
  Painter p(128, 128, kWhite);
  p.Fill(Polygon(StarPoints({64, 68}, 60, 26), 3), vec4(kWhite, 1));
  return p.Take();
}

RgbaImage PaintCoin() {
  Painter p(112, 112, Hex(0xE8A21C));
  const vec2 c{56, 56};
  p.Fill(Circle(c, 54), Hex(0xD68F12));
  p.Fill(Circle(c, 47), Hex(0xFFC93C));
  p.Fill(Ring(c, 41, 1.2f), Hex(0xD68F12));
  p.Fill(Polygon(StarPoints(c + vec2(0, 2), 26, 11), 1.5f), Hex(0xE39A16));
  p.Fill(Polygon(StarPoints(c + vec2(0, 1), 24, 10), 1.0f), Hex(0xFFE07A));
  // A glint on the upper left of the rim.
  p.Fill({[c](vec2 q) {
            const vec2 d = q - c;
            const float ring = std::abs(glm::length(d) - 50.5f) - 2.0f;
            return std::max(ring, d.x + d.y + 20);
          },
          c - 53.0f, c + 53.0f},
         Hex(0xFFF1B8, 0.85f));
  return p.Take();
}

RgbaImage PaintPistol() {
  Painter p(256, 160, kWhite);
  const vec4 w(kWhite, 1);
  p.Fill(Box({34, 26}, {238, 66}, 5), w);                                         // slide
  p.Fill(Box({226, 34}, {246, 56}, 3), w);                                        // muzzle
  p.Fill(Box({48, 64}, {206, 86}, 4), w);                                         // frame
  p.Fill(Polygon({{56, 76}, {124, 76}, {112, 150}, {50, 150}, {40, 138}}, 4), w);  // grip
  p.Fill(Minus(Box({112, 80}, {168, 116}, 14), Box({122, 84}, {158, 106}, 8)), w);  // trigger guard
  p.Fill(Segment({130, 84}, {136, 100}, 3), w);                                   // trigger
  p.Fill(Box({40, 14}, {52, 28}, 2), w);                                          // rear sight
  p.Fill(Box({220, 16}, {228, 28}, 2), w);                                        // front sight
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
  p.Fill(Segment({214, 52}, {206, 40}, 3.5f), w);                                       // bolt handle
  p.Fill(Circle({205, 39}, 5), w);
  p.Fill(Polygon({{156, 70}, {178, 70}, {172, 112}, {150, 112}}, 3), w);                 // grip
  p.Fill(Minus(Box({174, 68}, {214, 94}, 10), Box({180, 70}, {208, 88}, 6)), w);         // trigger guard
  p.Fill(Segment({330, 64}, {310, 118}, 3), w);                                         // bipod
  p.Fill(Segment({336, 64}, {352, 118}, 3), w);
  return p.Take();
}

RgbaImage PaintBin() {
  Painter p(96, 120, kWhite);
  const vec4 w(kWhite, 1);
  p.Fill(Box({30, 4}, {66, 16}, 5), w);                                       // handle
  p.Fill(Box({6, 14}, {90, 28}, 4), w);                                       // lid
  p.Fill(Polygon({{12, 34}, {84, 34}, {76, 116}, {20, 116}}, 4), w);          // body
  for (float x : {32.0f, 48.0f, 64.0f}) p.Erase(Box({x - 3, 46}, {x + 3, 104}, 3));  // ribs
  return p.Take();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<tools::NamedImage> set = {
      {"ScopeOverlay", PaintScope()}, {"GunSniper", PaintSniper()}, {"GunRifle", PaintRifle()},
      {"GunPistol", PaintPistol()},   {"Star", PaintStar()},        {"Bullet", PaintBullet()},
      {"Lock", PaintLock()},          {"Coin", PaintCoin()},        {"Bin", PaintBin()},
  };
  // Sizes on the canvas that differ from the picture's own.
  const std::vector<tools::NamedText> texts = {{"sizes.json", "{\"ScopeOverlay\": [1080, 1080]}\n"}};
  return tools::PngSetMain(argc, argv, set, texts);
}
