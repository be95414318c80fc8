#pragma once
// What a scene says about its looks, as components the renderer reads:
//   MeshRenderer    draws one unit primitive with the object's transform, in a colour
//                   (times an optional texture). Unit sizes: Box 1x1x1, Sphere
//                   diameter 1, Capsule and Cylinder 2 tall with radius 0.5 along Y,
//                   Plane 10x10 in XZ facing +Y, all centred on the object.
//   Light           a directional light shining along its object's forward (+Z).
//   RenderSettings  the scene's sky, ambient light and linear distance fog; the first
//                   active one in the world wins.
//   LensEffect      on the main camera's object: while enabled, the 3D image is seen
//                   through the scope's lens (vignette and barrel distortion). The
//                   game's camera effect toggles it; the UI is drawn over it untouched.
// These hold data only: nothing here draws, so headless runs carry them unchanged.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/registry.h"

namespace engine {

enum class PrimitiveType : int32_t { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  Color color{1, 1, 1, 1};  // alpha below 1 draws blended
  ResourceName texture;     // empty: plain colour
  Vec2 textureScale{1, 1};  // how often the texture repeats across the shape
};

class Light : public Component {
 public:
  Color color{1.0f, 0.95f, 0.86f, 1};
  float intensity = 1;

  // The way the light travels, in world space.
  Vec3 direction() const;
};

class RenderSettings : public Component {
 public:
  Color skyColor{0.55f, 0.72f, 0.90f, 1};
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  bool fog = true;
  Color fogColor{0.72f, 0.80f, 0.88f, 1};
  float fogStart = 40;  // distance from the camera where fog begins
  float fogEnd = 220;   // and where it hides everything
  // The painted sky: a gradient from fogColor at the horizon to a deeper skyColor
  // overhead, clouds (0 none .. 1 overcast) and a far skyline on the horizon.
  bool skyGradient = true;
  float clouds = 0.45f;
  bool skyline = true;

  // The settings in force: the first active, enabled one; nullptr if the scene has none.
  static RenderSettings* Active(const World& world);
};

class LensEffect : public Component {
 public:
  float vignette = 0.7f;     // 0 none .. 1 black corners
  float distortion = 0.12f;  // 0 none; the centre is magnified by 1 / (1 - distortion)
};

}  // namespace engine

SF_ENUM_NAMES(engine::PrimitiveType, {engine::PrimitiveType::Box, "Box"}, {engine::PrimitiveType::Sphere, "Sphere"},
              {engine::PrimitiveType::Capsule, "Capsule"}, {engine::PrimitiveType::Cylinder, "Cylinder"},
              {engine::PrimitiveType::Plane, "Plane"});
