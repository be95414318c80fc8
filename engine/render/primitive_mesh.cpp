#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::render {

namespace {

// Segments around the Y axis and rings pole to pole, per level of detail. Both
// stay multiples that hit the equator and the four axis directions exactly, so
// every level has the same extent.
struct Detail {
  int segments, rings;
};
constexpr Detail kDetails[kPrimitiveDetails] = {{16, 10}, {12, 6}, {8, 4}};

void Quad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, c, d, a});
}

std::uint16_t Index(const MeshData& m) { return static_cast<std::uint16_t>(m.vertices.size()); }

MeshData Box() {
  MeshData m;
  struct Face {
    glm::vec3 n, u, v;  // u x v == n keeps the winding counter-clockwise
  };
  const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    const std::uint16_t base = Index(m);
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      const glm::vec3 p = 0.5f * (f.n + c.x * f.u + c.y * f.v);
      m.vertices.push_back({p, f.n, {(c.x + 1) * 0.5f, (1 - c.y) * 0.5f}});
    }
    Quad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// A ring of vertices at height y with radius r and the given normal tilt.
void Ring(MeshData& m, int segments, float y, float r, float normalY, float v) {
  const float nr = std::sqrt(std::max(0.0f, 1 - normalY * normalY));
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float cx = std::sin(a), cz = std::cos(a);
    m.vertices.push_back({{r * cx, y, r * cz}, {nr * cx, normalY, nr * cz}, {static_cast<float>(s) / static_cast<float>(segments), v}});
  }
}

// Joins consecutive rings [first_ring, first_ring + rings) into a band.
void Band(MeshData& m, int segments, std::uint16_t first, int rings) {
  const int stride = segments + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto top = static_cast<std::uint16_t>(first + r * stride + s);
      const auto bottom = static_cast<std::uint16_t>(top + stride);
      Quad(m, bottom, static_cast<std::uint16_t>(bottom + 1), static_cast<std::uint16_t>(top + 1), top);
    }
  }
}

// A sphere of radius r split at its equator, the halves pushed apart by
// `halfGap` (0 for a sphere, the straight part for a capsule).
MeshData Rounded(float radius, float halfGap, Detail d) {
  MeshData m;
  const std::uint16_t first = Index(m);
  const float total = 2 * (radius + halfGap);
  int rings = 0;
  for (int i = 0; i <= d.rings; ++i) {
    const float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(d.rings);  // 0 at the top
    const float ny = std::cos(phi);
    const float y = radius * ny + (i <= d.rings / 2 ? halfGap : -halfGap);
    Ring(m, d.segments, y, radius * std::sin(phi), ny, 0.5f - y / total);
    ++rings;
    if (halfGap > 0 && i == d.rings / 2) {
      // The straight part: a second equator ring lower down.
      Ring(m, d.segments, -halfGap, radius, 0, 0.5f + halfGap / total);
      ++rings;
    }
  }
  Band(m, d.segments, first, rings);
  return m;
}

void Cap(MeshData& m, int segments, float y, float ny) {
  const std::uint16_t center = Index(m);
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, {0, ny, 0}, {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint16_t>(center + 1 + s), b = static_cast<std::uint16_t>(a + 1);
    if (ny > 0) m.indices.insert(m.indices.end(), {center, a, b});
    else m.indices.insert(m.indices.end(), {center, b, a});
  }
}

MeshData Cylinder(Detail d) {
  MeshData m;
  const std::uint16_t first = Index(m);
  Ring(m, d.segments, 1, 0.5f, 0, 0);
  Ring(m, d.segments, -1, 0.5f, 0, 1);
  Band(m, d.segments, first, 2);
  Cap(m, d.segments, 1, 1);
  Cap(m, d.segments, -1, -1);
  return m;
}

MeshData Plane() {
  // A grid rather than one quad: per-vertex fog and lighting stay smooth on a
  // large ground under a near camera.
  MeshData m;
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
      m.vertices.push_back({{u * 10 - 5, 0, v * 10 - 5}, {0, 1, 0}, {u, v}});
    }
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      const auto a = static_cast<std::uint16_t>(z * (kCells + 1) + x);
      const auto b = static_cast<std::uint16_t>(a + kCells + 1);
      Quad(m, a, b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
  return m;
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive, int detail) {
  const Detail d = kDetails[std::clamp(detail, 0, kPrimitiveDetails - 1)];
  switch (primitive) {
    case Primitive::Box: return Box();
    case Primitive::Sphere: return Rounded(0.5f, 0, d);
    case Primitive::Capsule: return Rounded(0.5f, 0.5f, d);
    case Primitive::Cylinder: return Cylinder(d);
    case Primitive::Plane: return Plane();
  }
  return Box();
}

bool HasDetailLevels(Primitive primitive) {
  return primitive == Primitive::Sphere || primitive == Primitive::Capsule || primitive == Primitive::Cylinder;
}

}  // namespace engine::render
