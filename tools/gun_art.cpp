// sniperforge-gun-art: paints the workshop's gun of every level into PNG files
// (kept in assets/sprites/, packed into the sprite atlas at start-up):
//   GunNN       the grid picture of level NN (01 ... 20), 160 x 96
//   GunShowNN   the showcase picture, 400 x 160, with a soft shadow
// Six families in order (pistols, revolvers, SMGs, rifles, snipers, heavy guns),
// each in tiers of colour (steel, teal, gold, then crimson); every level is drawn
// larger than the one below and gains parts (sights, suppressors, optics, drums).
//
//   sniperforge-gun-art DIR | --check DIR
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene_render/painter.h"
#include "tools/png_set.h"

namespace {

using engine::render::RgbaImage;
using namespace engine::render::paint;

constexpr int kLevels = 20;  // tools/workshop_panel.py lists the same number

enum class Role { Body, Dark, Accent, Wood, Glass };

struct Part {
  Shape shape;
  Role role;
};

struct Palette {
  vec4 body, accent;
};

// Body and accent colours by tier within a family.
const Palette kTiers[] = {
    {Hex(0x9aa4b4), Hex(0x5c6678)},  // steel
    {Hex(0x2fb5a8), Hex(0x1d6f8c)},  // teal
    {Hex(0xe8b530), Hex(0xb07a12)},  // gold
    {Hex(0xd8404a), Hex(0x7a1c3a)},  // crimson
};
const vec4 kOutline = Hex(0x151820);
const vec4 kDark = Hex(0x3a404c);
const vec4 kWood = Hex(0x8a5a34);
const vec4 kGlass = Hex(0x7fd4ff);

Shape Intersect(Shape a, Shape b) {
  return {[a = a.d, b = b.d](vec2 p) { return std::max(a(p), b(p)); }, glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}
Shape Grown(Shape a, float by) {
  return {[d = a.d, by](vec2 p) { return d(p) - by; }, a.lo - by, a.hi + by};
}

struct Gun {
  std::vector<Part> parts;
  float width = 448;  // design units the parts span (x from 0), height 160
};

void Add(Gun& g, Shape s, Role r) { g.parts.push_back({std::move(s), r}); }

// Design space: 448 x 160 units, y down, muzzle to the right.
Gun Pistol(int tier) {
  Gun g;
  g.width = 300;
  Add(g, Polygon({{60, 96}, {130, 96}, {118, 150}, {52, 150}, {44, 138}}, 5), tier >= 1 ? Role::Wood : Role::Dark);
  Add(g, Minus(Box({112, 94}, {168, 128}, 14), Box({122, 98}, {158, 120}, 8)), Role::Dark);
  Add(g, Box({52, 80}, {220, 100}, 4), Role::Dark);
  Add(g, Box({40, 46}, {250, 84}, 6), Role::Body);
  Add(g, Box({240, 54}, {262, 76}, 3), Role::Dark);
  Add(g, Box({48, 36}, {60, 48}, 2), Role::Dark);
  Add(g, Box({230, 38}, {240, 48}, 2), Role::Dark);
  Add(g, Box({150, 54}, {214, 66}, 3), Role::Accent);
  if (tier >= 2) Add(g, Box({262, 50}, {296, 80}, 6), Role::Dark);  // compensator
  return g;
}

Gun Revolver(int tier) {
  Gun g;
  g.width = 360;
  Add(g, Polygon({{52, 84}, {104, 84}, {112, 100}, {90, 152}, {40, 152}, {36, 128}}, 8), Role::Wood);
  Add(g, Minus(Box({100, 90}, {150, 124}, 14), Box({108, 94}, {142, 116}, 8)), Role::Dark);
  Add(g, Polygon({{40, 58}, {120, 52}, {128, 96}, {60, 96}}, 5), Role::Body);  // frame
  Add(g, Box({112, 40}, {186, 98}, 14), Role::Body);                            // cylinder
  for (float y : {54.0f, 69.0f, 84.0f}) Add(g, Box({120, y - 3}, {178, y + 3}, 3), Role::Dark);
  Add(g, Box({180, 48}, {330 + 10.0f * tier, 70}, 5), Role::Body);  // barrel
  Add(g, Box({184, 68}, {300, 78}, 3), Role::Accent);               // ejector rod
  Add(g, Polygon({{40, 56}, {28, 36}, {44, 34}, {58, 54}}, 2), Role::Dark);  // hammer
  Add(g, Box({314 + 10.0f * tier, 38}, {326 + 10.0f * tier, 50}, 2), Role::Dark);
  if (tier >= 2) Add(g, Box({200, 30}, {290, 42}, 5), Role::Accent);  // rib
  return g;
}

Gun Smg(int tier) {
  Gun g;
  g.width = 400;
  Add(g, Box({10, 58}, {30, 102}, 5), Role::Dark);  // stock pad
  Add(g, Box({20, 66}, {110, 76}, 4), Role::Dark);  // folding stock
  Add(g, Box({20, 88}, {110, 96}, 3), Role::Dark);
  Add(g, Polygon({{200, 92}, {232, 92}, {238, 156}, {206, 156}}, 4), Role::Dark);  // magazine
  Add(g, Polygon({{120, 90}, {150, 90}, {142, 140}, {114, 140}}, 4), Role::Dark);  // grip
  Add(g, Minus(Box({146, 88}, {190, 114}, 10), Box({152, 90}, {184, 108}, 6)), Role::Dark);
  Add(g, Box({100, 50}, {320, 94}, 6), Role::Body);
  Add(g, Box({316, 60}, {380, 80}, 4), Role::Dark);  // barrel shroud
  for (float x : {330.0f, 346.0f, 362.0f}) Add(g, Box({x, 64}, {x + 8, 76}, 2), Role::Accent);
  Add(g, Box({130, 60}, {300, 70}, 3), Role::Accent);
  Add(g, Box({140, 36}, {200, 50}, 4), Role::Dark);  // rear sight rail
  if (tier >= 1) Add(g, Box({376, 58}, {396 + 4.0f * tier, 82}, 6), Role::Dark);  // suppressor
  if (tier >= 2) {
    Add(g, Box({222, 28}, {290, 50}, 8), Role::Dark);  // red dot
    Add(g, Circle({284, 39}, 7), Role::Glass);
  }
  return g;
}

Gun Rifle(int tier) {
  Gun g;
  g.width = 440;
  Add(g, Polygon({{8, 54}, {124, 58}, {124, 88}, {44, 94}, {8, 116}}, 4), tier == 1 ? Role::Wood : Role::Body);
  Add(g, Polygon({{196, 86}, {228, 86}, {254, 150}, {222, 156}}, 4), Role::Dark);  // curved magazine
  Add(g, Polygon({{130, 86}, {156, 86}, {150, 134}, {124, 134}}, 4), Role::Dark);
  Add(g, Minus(Box({150, 84}, {194, 112}, 10), Box({156, 86}, {188, 106}, 6)), Role::Dark);
  Add(g, Box({118, 48}, {250, 88}, 5), Role::Body);
  Add(g, Box({246, 52}, {340, 82}, 7), Role::Dark);  // handguard
  for (float x : {262.0f, 284.0f, 306.0f}) Add(g, Box({x, 60}, {x + 12, 74}, 3), Role::Accent);
  Add(g, Box({336, 62}, {410, 72}, 3), Role::Dark);  // barrel
  Add(g, Box({404, 58}, {424 + 4.0f * tier, 76}, 3), Role::Dark);
  Add(g, Box({322, 32}, {332, 54}, 2), Role::Dark);  // front sight
  Add(g, Box({130, 58}, {240, 66}, 3), Role::Accent);
  if (tier == 0) Add(g, Box({160, 28}, {224, 44}, 4), Role::Dark);  // carry handle
  if (tier >= 1) {
    Add(g, Box({150, 24}, {236, 46}, 8), Role::Dark);  // optic
    Add(g, Circle({230, 35}, 8), Role::Glass);
  }
  if (tier >= 2) Add(g, Polygon({{280, 82}, {296, 82}, {290, 112}, {276, 112}}, 3), Role::Dark);  // fore grip
  return g;
}

Gun Sniper(int tier) {
  Gun g;
  g.width = 448;
  Add(g, Polygon({{4, 60}, {150, 62}, {150, 86}, {92, 88}, {70, 108}, {4, 112}}, 5), tier == 0 ? Role::Wood : Role::Body);
  Add(g, Box({36, 52}, {110, 64}, 4), Role::Accent);  // cheek rest
  Add(g, Segment({330, 74}, {306, 134}, 3.5f), Role::Dark);  // bipod
  Add(g, Segment({338, 74}, {358, 134}, 3.5f), Role::Dark);
  Add(g, Polygon({{156, 80}, {178, 80}, {172, 122}, {150, 122}}, 3), Role::Dark);
  Add(g, Minus(Box({174, 78}, {214, 104}, 10), Box({180, 80}, {208, 98}, 6)), Role::Dark);
  Add(g, Box({140, 58}, {290, 82}, 5), Role::Body);
  Add(g, Box({284, 63}, {420, 73}, 3), Role::Dark);
  Add(g, Box({412, 58}, {440, 78}, 4), Role::Dark);  // muzzle brake
  Add(g, Box({190, 42}, {200, 60}, 1), Role::Dark);  // mounts
  Add(g, Box({240, 42}, {250, 60}, 1), Role::Dark);
  const float len = 100 + 16.0f * tier;
  Add(g, Box({164, 28}, {176 + len, 44}, 7), Role::Dark);  // scope tube
  Add(g, Box({150, 22}, {184, 48}, 6), Role::Accent);
  Add(g, Box({160 + len, 18}, {196 + len, 52}, 6), Role::Accent);
  Add(g, Box({190 + len, 24}, {196 + len, 46}, 2), Role::Glass);
  Add(g, Segment({214, 62}, {206, 48}, 3.5f), Role::Dark);  // bolt
  Add(g, Circle({205, 47}, 5.5f), Role::Accent);
  return g;
}

Gun Heavy(int tier) {
  Gun g;
  g.width = 448;
  Add(g, Polygon({{10, 66}, {110, 58}, {110, 102}, {10, 118}}, 6), Role::Dark);  // butt
  Add(g, Polygon({{136, 98}, {164, 98}, {158, 146}, {130, 146}}, 4), Role::Dark);  // grip
  if (tier % 2 == 0) {
    Add(g, Box({176, 92}, {262, 150}, 8), Role::Accent);  // ammunition box
  } else {
    Add(g, Circle({218, 118}, 36), Role::Accent);  // drum
    Add(g, Circle({218, 118}, 14), Role::Dark);
  }
  Add(g, Box({100, 46}, {290, 100}, 8), Role::Body);  // receiver
  Add(g, Box({150, 22}, {240, 34}, 5), Role::Dark);  // carry handle
  Add(g, Box({160, 30}, {172, 48}, 2), Role::Dark);
  Add(g, Box({218, 30}, {230, 48}, 2), Role::Dark);
  const int barrels = tier >= 2 ? 3 : 1;
  for (int b = 0; b < barrels; ++b) {
    const float y = barrels == 1 ? 66 : 54.0f + 12.0f * b;
    Add(g, Box({286, y}, {424, y + (barrels == 1 ? 16.0f : 9.0f)}, 3), Role::Dark);
  }
  Add(g, Box({300, 48}, {330, 88}, 4), Role::Accent);  // barrel clamp
  Add(g, Box({412, 46}, {444, 90}, 6), Role::Dark);    // muzzle
  Add(g, Box({120, 56}, {270, 66}, 3), Role::Accent);
  Add(g, Segment({360, 86}, {340, 140}, 4), Role::Dark);  // bipod
  Add(g, Segment({368, 86}, {388, 140}, 4), Role::Dark);
  return g;
}

// Level -> family and tier within it: 3 pistols, 3 revolvers, 3 SMGs, 3 rifles,
// 4 snipers, 4 heavy guns.
Gun GunOfLevel(int level, int& tier) {
  struct Range {
    int first, last;
    Gun (*make)(int);
  };
  static const Range kFamilies[] = {{1, 3, Pistol}, {4, 6, Revolver}, {7, 9, Smg},
                                    {10, 12, Rifle}, {13, 16, Sniper}, {17, 20, Heavy}};
  for (const Range& r : kFamilies)
    if (level >= r.first && level <= r.last) {
      tier = level - r.first;
      return r.make(tier);
    }
  tier = 0;
  return Pistol(0);
}

vec4 ColourOf(Role r, const Palette& p) {
  switch (r) {
    case Role::Body: return p.body;
    case Role::Accent: return p.accent;
    case Role::Wood: return kWood;
    case Role::Glass: return kGlass;
    case Role::Dark: break;
  }
  return kDark;
}

// Paints `level` into a w x h picture: larger for higher levels, centred.
RgbaImage Paint(int level, int w, int h, bool showcase) {
  int tier = 0;
  const Gun gun = GunOfLevel(level, tier);
  const Palette& pal = kTiers[tier % 4];
  Painter p(w, h, vec3(ColourOf(Role::Body, pal)));
  // Fit the 448 x 160 design space, then grow with the level.
  const float fit = std::min((w - 6) / 448.0f, (h - 6) / 160.0f);
  const float grow = 0.8f + 0.2f * static_cast<float>(level - 1) / (kLevels - 1);
  const float s = fit * grow;
  const vec2 at((w - gun.width * s) * 0.5f, (h - 160 * s) * 0.5f);
  const float outline = showcase ? 3.0f : 2.0f;
  if (showcase) {
    // A soft shadow on the floor under the gun.
    const vec2 c(w * 0.5f, h - 14.0f);
    p.Fill({[c, rx = gun.width * s * 0.42f](vec2 q) {
              const vec2 d = (q - c) / vec2(rx, 9.0f);
              return (glm::length(d) - 1) * 9.0f;
            },
            c - vec2(gun.width * s * 0.5f, 12), c + vec2(gun.width * s * 0.5f, 12)},
           Hex(0x000000, 0.28f));
  }
  for (const Part& part : gun.parts) p.Fill(Grown(Transformed(part.shape, at, s), outline), kOutline);
  for (const Part& part : gun.parts) {
    const Shape shape = Transformed(part.shape, at, s);
    p.Fill(shape, ColourOf(part.role, pal));
    if (part.role == Role::Body || part.role == Role::Accent) {
      // Light from above: the upper third of each painted part.
      const float top = shape.lo.y + (shape.hi.y - shape.lo.y) * 0.33f;
      p.Fill(Intersect(shape, Box({shape.lo.x - 1, shape.lo.y - 1}, {shape.hi.x + 1, top})), Hex(0xffffff, 0.22f));
    }
  }
  return p.Take();
}

std::string Name(const char* stem, int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d", stem, level);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<tools::NamedImage> set;
  for (int level = 1; level <= kLevels; ++level) {
    set.push_back({Name("Gun", level), Paint(level, 160, 96, false)});
    set.push_back({Name("GunShow", level), Paint(level, 400, 160, true)});
  }
  return tools::PngSetMain(argc, argv, set);
}
