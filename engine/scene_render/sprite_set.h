// The UI sprites and the surface textures the game uses, drawn in code at start-up.
//
// Promises:
// - BuildSpriteAtlas() paints every sprite below into one RGBA atlas (top row
//   first, 2-texel transparent gutters) and gives each its UV rectangle.
//   Sprite names and native sizes (canvas units of the 1080 x 1920 layout, what
//   Image::SetNativeSize makes them):
//     White          32 x 32     plain white
//     RoundedRect    96 x 96     white, rounded corners; drawn nine-sliced (a
//                                border of 40 units keeps its corners round)
//     Circle         128 x 128   white disc
//     Ring           128 x 128   white ring, 12 units thick
//     ScopeOverlay   1080 x 1080 black with a clear circle, a duplex crosshair
//                                and mil dots: the sniper scope seen from behind
//     Bullet         48 x 128    a brass cartridge with a copper tip
//     Lock           96 x 120    white padlock
//     Star           128 x 128   white five-pointed star
//     Coin           112 x 112   gold coin with a rim
//     GunPistol      256 x 160   white silhouettes, muzzle to the right
//     GunRifle       384 x 128
//     GunSniper      448 x 128
//   White sprites are meant to be tinted by the Image colour. Transparent texels
//   carry their neighbour's colour, so filtering leaves no dark fringes.
// - RegisterSprites() tells engine/ui's SpriteRegistry the sizes and UVs.
// - MakeSurfaceTexture() paints the named 3D textures for MeshRenderer.texture:
//     Road (asphalt with a dashed centre line along U), Pavement (paving slabs),
//     Grass, Brick, Checker, Facade (two window bays by two floors, walls white
//     for the colour to paint: repeat it bays/2 x floors/2). 128 x 128 texels,
//     Facade 256 x 256; all tile seamlessly. Unknown names give an empty image.
// - CPU only: no GL here, so all of it runs (and is tested) headless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite_registry.h"

namespace engine::render {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct AtlasSprite {
  std::string name;
  ui::SpriteInfo info;  // native size and UVs (v = 0 at the top)
  float border = 0;     // nine-slice border in canvas units; 0 stretches the whole image
  float borderUv = 0;   // the same border as a fraction of the sprite's width in the atlas
};

struct SpriteAtlas {
  RgbaImage image;
  std::vector<AtlasSprite> sprites;
  const AtlasSprite* Find(std::string_view name) const;
};

SpriteAtlas BuildSpriteAtlas();
void RegisterSprites(const SpriteAtlas& atlas);

RgbaImage MakeSurfaceTexture(std::string_view name);

}  // namespace engine::render
