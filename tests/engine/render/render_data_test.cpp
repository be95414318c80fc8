// The renderer's CPU-side data: primitive geometry, UI batching, camera maths.
// Drawing itself is covered by the render smoke tests under Xvfb.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitive_mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render {
namespace {

struct Extent {
  glm::vec3 min{1e9f}, max{-1e9f};
};

TEST(PrimitiveMesh, ShapesHaveTheirSizesOutwardNormalsAndCounterClockwiseFaces) {
  struct Case {
    Primitive kind;
    glm::vec3 size;
    bool closed;
  };
  const Case cases[] = {{Primitive::Box, {1, 1, 1}, true},      {Primitive::Sphere, {1, 1, 1}, true},
                        {Primitive::Capsule, {1, 2, 1}, true},  {Primitive::Cylinder, {1, 2, 1}, true},
                        {Primitive::Plane, {10, 0, 10}, false}};
  for (int detail = 0; detail < kPrimitiveDetails; ++detail) {
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.kind));
      SCOPED_TRACE(detail);
      const MeshData m = BuildPrimitive(c.kind, detail);
      if (detail > 0) {
        const MeshData finer = BuildPrimitive(c.kind, detail - 1);
        if (HasDetailLevels(c.kind)) EXPECT_LT(m.TriangleCount(), finer.TriangleCount()) << "coarser levels are cheaper";
        else EXPECT_EQ(m.TriangleCount(), finer.TriangleCount());
      }
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      EXPECT_LT(m.TriangleCount(), 1200) << "primitives stay low-poly";
      Extent e;
      for (const auto& v : m.vertices) {
        e.min = glm::min(e.min, v.position);
        e.max = glm::max(e.max, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
      const glm::vec3 size = e.max - e.min;
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], c.size[a], 0.02f) << "axis " << a;
      EXPECT_NEAR(glm::length(e.max + e.min), 0, 1e-4f) << "centred";

      glm::vec3 signed_area_sum{0};
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& d = m.vertices[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        signed_area_sum += n;
        if (glm::length(n) < 1e-6f) continue;  // pole slivers
        // The face turns the way its vertex normals point (counter-clockwise from outside)...
        EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        // ...and, for closed shapes, away from the centre.
        if (c.closed) {
          EXPECT_GT(glm::dot(n, a.position + b.position + d.position), 0) << "triangle " << i / 3;
        }
      }
      // A closed surface's area vectors cancel out; an open plane's add up to +Y.
      if (c.closed) {
        EXPECT_NEAR(glm::length(signed_area_sum), 0, 1e-3f);
      } else {
        EXPECT_GT(signed_area_sum.y, 0);
      }
    }
  }
}

TEST(UiDrawList, MergesRunsAndBreaksOnTextureOrClipChange) {
  UiDrawList list;
  const UiRect clip{10, 10, 100, 50};
  list.AddQuad({0, 0, 10, 10}, {1, 0, 0, 1});
  list.AddQuad({20, 0, 10, 10}, {0, 1, 0, 1});                     // same state: merged
  list.AddQuad({0, 0, 10, 10}, {1, 1, 1, 1}, 7);                    // texture change
  list.AddQuad({0, 0, 10, 10}, {1, 1, 1, 1}, 7, clip);              // clip change
  list.AddQuad({5, 5, 10, 10}, {1, 1, 1, 1}, 7, clip);              // merged
  list.AddQuad({0, 0, 10, 10}, {1, 1, 1, 1}, 7, UiRect{0, 0, 1, 1}); // other clip
  list.AddTriangles({}, 9);                                          // nothing added, no command
  text::TextMesh mesh;
  mesh.vertices.resize(12);
  list.AddText(mesh);
  list.AddText(mesh);

  struct Expect {
    TextureId texture;
    std::optional<UiRect> clip;
    std::uint32_t first, count;
  };
  const Expect expected[] = {{kWhiteTexture, std::nullopt, 0, 12}, {7, std::nullopt, 12, 6}, {7, clip, 18, 12},
                             {7, UiRect{0, 0, 1, 1}, 30, 6},        {kFontTexture, std::nullopt, 36, 24}};
  ASSERT_EQ(list.commands().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const UiDrawCommand& c = list.commands()[i];
    EXPECT_EQ(c.texture, expected[i].texture) << i;
    EXPECT_EQ(c.clip, expected[i].clip) << i;
    EXPECT_EQ(c.firstVertex, expected[i].first) << i;
    EXPECT_EQ(c.vertexCount, expected[i].count) << i;
  }
  EXPECT_EQ(list.vertices().size(), 60u);
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.commands().empty());
}

TEST(UiDrawList, QuadCornersMatchTheTextLayoutOrder) {
  UiDrawList list;
  list.AddQuad({10, 20, 30, 40}, {1, 1, 1, 1}, 3, std::nullopt, {0.25f, 0.5f}, {0.75f, 1.0f});
  const auto& v = list.vertices();
  ASSERT_EQ(v.size(), 6u);
  // top-left, top-right, bottom-right, bottom-right, bottom-left, top-left; y up.
  const glm::vec2 pos[] = {{10, 60}, {40, 60}, {40, 20}, {40, 20}, {10, 20}, {10, 60}};
  const glm::vec2 uv[] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1}, {0.75f, 1}, {0.25f, 1}, {0.25f, 0.5f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].position, pos[i]) << i;
    EXPECT_EQ(v[i].uv, uv[i]) << i;
  }
}

TEST(Camera, LooksDownMinusZAndLookAtAgreesWithTheViewMatrix) {
  Camera c;
  c.position = {1, 2, 3};
  // An unrotated camera sees a point in front of it (-Z) at the centre of the view.
  const glm::vec4 ahead = c.ViewMatrix() * glm::vec4(1, 2, -7, 1);
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_NEAR(ahead.z, -10, 1e-5f);

  const glm::vec3 eye{-6, 13, -14}, target{1, 1, 32};
  const Camera look = Camera::LookAt(eye, target, 50);
  const glm::mat4 expected = glm::lookAt(eye, target, {0, 1, 0});
  const glm::mat4 got = look.ViewMatrix();
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(got[col][row], expected[col][row], 1e-4f);
  EXPECT_EQ(look.fovDegrees, 50);

  Camera fixed;
  fixed.view = glm::translate(glm::mat4(1), {0, 0, -5});
  EXPECT_EQ(fixed.ViewMatrix(), *fixed.view);
  // Vertical field of view: a point on the top edge of the frustum lands on clip y = w.
  const glm::mat4 proj = look.Projection(0.5f);
  const float half = std::tan(glm::radians(25.0f));
  const glm::vec4 clip = proj * glm::vec4(0, half * 10, -10, 1);
  EXPECT_NEAR(clip.y / clip.w, 1, 1e-4f);
}

}  // namespace
}  // namespace engine::render
