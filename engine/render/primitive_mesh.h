// Geometry of the unit primitives (see Primitive in render_frame.h).
//
// Promises: CPU-side data only, counter-clockwise front faces, outward unit
// normals, 16-bit indices. Low-poly on purpose: the game's look and a phone's
// vertex budget both want few triangles. The round shapes (sphere, capsule,
// cylinder) come in kPrimitiveDetails levels, 0 the finest, all of the same
// extent; the renderer picks one per instance by its size on screen.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render_frame.h"

namespace engine::render {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

inline constexpr int kPrimitiveDetails = 3;

MeshData BuildPrimitive(Primitive primitive, int detail = 0);
bool HasDetailLevels(Primitive primitive);

}  // namespace engine::render
