// RenderFrame: everything the renderer draws in one frame, as plain data.
//
// Promises: no GL, no SDL, no scene types. Whoever owns the world (the scene
// glue, a tool, a test) fills one of these per frame; the renderer reads it and
// keeps nothing from it. Conventions: right-handed world, +Y up, the camera
// looks down its local -Z; colours are linear 0..1 RGBA; UI coordinates are
// drawable pixels with the origin at the bottom-left.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ui_draw_list.h"

namespace engine::render {

// Unit shapes, sized as the usual engine primitives: Box 1x1x1, Sphere
// diameter 1, Capsule and Cylinder 2 tall with radius 0.5 along Y, Plane 10x10
// in XZ facing +Y. All centred on the origin.
enum class Primitive : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveCount = 5;

struct Camera {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  std::optional<glm::mat4> view;  // when set, replaces position/rotation
  float fovDegrees = 60;         // vertical
  float nearPlane = 0.3f;
  float farPlane = 1000;

  glm::mat4 ViewMatrix() const;
  glm::mat4 Projection(float aspect) const;
  static Camera LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees = 60);
};

struct Fog {
  bool enabled = true;
  glm::vec3 color{0.72f, 0.80f, 0.88f};
  float start = 40;  // linear in distance from the camera
  float end = 220;
};

struct DirectionalLight {
  glm::vec3 direction{-0.35f, -1.0f, -0.45f};  // the way the light travels
  glm::vec3 color{1.0f, 0.95f, 0.86f};
};

struct MeshDraw {
  Primitive primitive = Primitive::Box;
  glm::mat4 model{1};
  glm::vec4 color{1, 1, 1, 1};  // alpha < 1 draws blended, after the opaque ones
  TextureId texture = kWhiteTexture;
  glm::vec2 uvScale{1, 1};  // texture repeats
};

struct DebugLine {
  glm::vec3 from{0};
  glm::vec3 to{0};
  glm::vec4 color{1, 1, 1, 1};
};

// The scope's lens: vignette and a slight barrel distortion over the 3D image.
struct PostEffect {
  bool enabled = false;
  float vignette = 0.7f;      // 0 none .. 1 black corners
  float distortion = 0.12f;   // 0 none; the centre is magnified by 1/(1-distortion)
};

// A painted sky behind the 3D pass: a gradient from the horizon to the zenith,
// drifting-free clouds on a high plane and a far skyline of blocks on the horizon.
// Off: the pass clears to skyColor.
struct Sky {
  bool enabled = false;
  glm::vec3 zenith{0.36f, 0.56f, 0.86f};
  glm::vec3 horizon{0.78f, 0.85f, 0.92f};
  float clouds = 0.45f;           // 0 clear .. 1 overcast
  float skyline = 0.035f;         // tallest block, radians above the horizon; 0 none
  glm::vec3 skylineColor{0.56f, 0.63f, 0.74f};
};

// A small picture drawn before the frame into a render target (a texture made by
// Renderer::CreateRenderTarget), which the UI then shows like any texture. Plain
// light, no fog, no sky: the meshes over `background`.
struct OffscreenView {
  TextureId target = kWhiteTexture;
  Camera camera;
  glm::vec3 background{0.16f, 0.2f, 0.27f};
  DirectionalLight light;
  glm::vec3 ambient{0.5f, 0.52f, 0.58f};
  std::vector<MeshDraw> meshes;
};

struct RenderFrame {
  std::vector<OffscreenView> views;  // drawn first, in order
  Camera camera;
  glm::vec3 skyColor{0.55f, 0.72f, 0.90f};
  Sky sky;
  Fog fog;
  DirectionalLight light;
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};
  std::vector<MeshDraw> meshes;
  std::vector<DebugLine> lines;  // depth-tested, in the 3D pass
  PostEffect post;
  UiDrawList ui;
  std::function<void()> imgui;  // runs inside the Dear ImGui frame when set
};

}  // namespace engine::render
