#pragma once
// An RGBA8 image, top row first: what the painters make and the atlas packs.
#include <cstdint>
#include <vector>

namespace engine::render {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace engine::render
