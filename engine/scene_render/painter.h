#pragma once
// The sprite rasteriser: antialiased shapes from signed distance fields, painted
// with straight alpha into an RgbaImage. The engine paints its plain UI shapes
// with it at start-up; the art tools (tools/sprite_art.cpp, tools/gun_art.cpp)
// paint the game's pictures with it into PNG files.
//
// Promises:
// - Coverage of a texel is clamp(0.5 - distance at its centre), so edges are
//   antialiased over one texel.
// - Fill paints over what is there; over a transparent texel the colour becomes
//   the shape's, so filtering never pulls in black fringes. Erase clears alpha
//   and keeps the colour. Shade lays black of a given opacity over everything.
// - Pure CPU, deterministic for a given build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene_render/rgba_image.h"

namespace engine::render::paint {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using Sdf = std::function<float(vec2)>;  // signed distance in texels, negative inside

// A distance field and the box outside which it is surely positive.
struct Shape {
  Sdf d;
  vec2 lo, hi;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

class Painter {
 public:
  Painter(int w, int h, vec3 background, float alpha = 0) {
    img_.width = w;
    img_.height = h;
    img_.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) Set(i, vec4(background, alpha));
  }

  void Fill(const Shape& shape, vec4 color) {
    Each(shape, [&](int i, float cover) {
      const vec4 d = Get(i);
      const float a = color.a * cover;
      const float out = a + d.a * (1 - a);
      const vec3 rgb = out > 0 ? (vec3(color) * a + vec3(d) * d.a * (1 - a)) / out : vec3(color);
      Set(i, vec4(rgb, out));
    });
  }
  void Erase(const Shape& shape) {
    Each(shape, [&](int i, float cover) {
      vec4 d = Get(i);
      d.a *= 1 - cover;
      Set(i, d);
    });
  }
  template <class F>
  void Shade(F&& alphaAt) {
    for (int y = 0; y < img_.height; ++y) {
      for (int x = 0; x < img_.width; ++x) {
        const float a = alphaAt(vec2(x + 0.5f, y + 0.5f));
        if (a <= 0) continue;
        const int i = y * img_.width + x;
        const vec4 d = Get(i);
        const float out = a + d.a * (1 - a);
        Set(i, vec4(vec3(d) * d.a * (1 - a) / std::max(out, 1e-6f), out));
      }
    }
  }
  // Multiplies the colour of every covered texel by `factor` (shading inside a shape).
  void Tint(const Shape& shape, vec3 factor) {
    Each(shape, [&](int i, float cover) {
      vec4 d = Get(i);
      d = vec4(glm::mix(vec3(d), vec3(d) * factor, cover), d.a);
      Set(i, d);
    });
  }

  int width() const { return img_.width; }
  int height() const { return img_.height; }
  RgbaImage Take() { return std::move(img_); }

 private:
  template <class F>
  void Each(const Shape& shape, F&& f) {
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.lo.y)) - 1);
    const int x1 = std::min(img_.width, static_cast<int>(std::ceil(shape.hi.x)) + 1);
    const int y1 = std::min(img_.height, static_cast<int>(std::ceil(shape.hi.y)) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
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
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(Clamp01(c[k]) * 255));
  }

  RgbaImage img_;
};

inline vec4 Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

inline Shape Circle(vec2 c, float r) {
  return {[=](vec2 p) { return glm::length(p - c) - r; }, c - r, c + r};
}
inline Shape Ring(vec2 c, float r, float halfWidth) {
  return {[=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; }, c - r - halfWidth, c + r + halfWidth};
}
// Axis-aligned box from corner a to corner b, corners rounded by r.
inline Shape Box(vec2 a, vec2 b, float r = 0) {
  const vec2 c = (a + b) * 0.5f, h = glm::abs(b - a) * 0.5f - r;
  return {[=](vec2 p) {
            const vec2 q = glm::abs(p - c) - h;
            return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          glm::min(a, b), glm::max(a, b)};
}
inline Shape Segment(vec2 a, vec2 b, float r) {
  return {[=](vec2 p) {
            const vec2 pa = p - a, ba = b - a;
            const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
            return glm::length(pa - ba * h) - r;
          },
          glm::min(a, b) - r, glm::max(a, b) + r};
}
// Any simple polygon, convex or not.
inline Shape Polygon(std::vector<vec2> v, float round = 0) {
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
              d = std::min(d, glm::dot(b, b));
              const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d) - round;
          },
          lo - round, hi + round};
}
inline Shape Union(Shape a, Shape b) {
  return {[a = a.d, b = b.d](vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
inline Shape Minus(Shape a, Shape b) {
  return {[a = a.d, b = b.d](vec2 p) { return std::max(a(p), -b(p)); }, a.lo, a.hi};
}
// The same shape moved by `by` and scaled by `s` about the origin.
inline Shape Transformed(Shape a, vec2 by, float s) {
  return {[d = a.d, by, s](vec2 p) { return d((p - by) / s) * s; }, a.lo * s + by, a.hi * s + by};
}

inline std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
  std::vector<vec2> v;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
    const float r = i % 2 ? inner : outer;
    v.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
  }
  return v;
}

}  // namespace engine::render::paint
