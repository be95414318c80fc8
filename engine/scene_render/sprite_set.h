#pragma once
// The UI sprites and the surface textures the game uses.
//
// Promises:
// - BuildSpriteAtlas(assetsDir) packs every sprite into one RGBA atlas (2048
//   texels wide, top row first, 2-texel transparent gutters) and gives each its
//   UV rectangle and its native size (canvas units of the 1080 x 1920 layout,
//   what Image::SetNativeSize makes them):
//     White 32 x 32, RoundedRect 96 x 96 (drawn nine-sliced, a border of 40
//     units keeps its corners round), Circle and Ring 128 x 128 (12 units
//     thick): the toolkit's plain white shapes, painted here to be tinted;
//     every NAME.png in assetsDir/sprites (the game's pictures, painted by the
//     art tools): its own pixel size, unless sprites/sizes.json gives another
//     ({"ScopeOverlay": [1080, 1080]}). A file that cannot be read is logged
//     and left out. Transparent texels carry their neighbour's colour, so
//     filtering leaves no dark fringes.
// - Pictures of kOwnTextureTexels or more (the scope, the showcase's guns) are
//   not in the atlas: each is a texture of its own, with the same gutters, made
//   by OwnSpriteTexture() from its file the first time it is drawn, so what is
//   never shown costs no memory. Their UVs are in that texture; `file` is set.
// - RegisterSprites() tells engine/ui's SpriteRegistry the sizes and UVs;
//   RegisterSpriteSizes(assetsDir) only the sizes, read from the files' headers
//   (headless runs: layouts match a window's without decoding a picture).
// - MakeSurfaceTexture() paints the named 3D textures for MeshRenderer.texture:
//     Road (asphalt with a dashed centre line along U), Pavement (paving slabs),
//     Grass, Brick, Checker, Facade (two window bays by two floors, walls white
//     for the colour to paint: repeat it bays/2 x floors/2). 128 x 128 texels,
//     Facade 256 x 256; all tile seamlessly. Unknown names give an empty image.
// - CPU only: no GL here, so all of it runs (and is tested) headless.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_render/rgba_image.h"
#include "engine/ui/sprite_registry.h"

namespace engine::render {

struct AtlasSprite {
  std::string name;
  ui::SpriteInfo info;  // native size and UVs (v = 0 at the top)
  float border = 0;     // nine-slice border in canvas units; 0 stretches the whole image
  float borderUv = 0;   // the same border as a fraction of the sprite's width in the atlas
  std::string file;     // set for a picture with a texture of its own
};

inline constexpr long kOwnTextureTexels = 60000;

struct SpriteAtlas {
  RgbaImage image;
  std::vector<AtlasSprite> sprites;
  const AtlasSprite* Find(std::string_view name) const;
};

SpriteAtlas BuildSpriteAtlas(const std::string& assetsDir);
void RegisterSprites(const SpriteAtlas& atlas);
// A picture with a texture of its own, with its gutters; empty when it cannot be read.
RgbaImage OwnSpriteTexture(const AtlasSprite& sprite);
void RegisterSpriteSizes(const std::string& assetsDir);

RgbaImage MakeSurfaceTexture(std::string_view name);

}  // namespace engine::render
