#pragma once
// Canvas: the root of a UI tree and how it maps onto the screen.
//
// Promises:
// - A root canvas is a Canvas with no Canvas above it. A Canvas under another is
//   an ordinary element of its root (disabling it hides its subtree).
// - ScreenSpaceOverlay: the canvas covers the screen; its object is placed so
//   that world units are screen pixels (x, y from the bottom-left, z = 0).
//   ScreenSpaceCamera: the canvas faces `worldCamera`, planeDistance in front of
//   it, scaled to fill the camera's view; without a camera it acts as an overlay.
//   WorldSpace: the canvas keeps its own transform and RectTransform size, and is
//   seen through `worldCamera` (the main camera when unset). The mode can change
//   at any time; the next layout follows it.
// - Scaling (screen modes): ScaleWithScreenSize maps referenceResolution onto the
//   screen. matchWidthOrHeight 0 (the default) matches the width, so a portrait
//   layout authored at 1080 x 1920 always fits across the phone, and taller
//   screens (1080 x 2340) gain canvas height; 1 matches the height; values in
//   between blend logarithmically. Expand and Shrink fit the whole reference
//   inside / around the screen (Expand: inside the part Screen::safeInsets leaves). ConstantPixelSize uses scaleFactor as it is.
// - Draw order: camera and world canvases first (lower camera depth first), then
//   overlays; within each, lower sortingOrder first, and among equals the one
//   earlier in the hierarchy. Hits come in the reverse order.
// - Only root canvases with an enabled GraphicRaycaster take pointer hits, as a
//   canvas routes touches through its raycaster.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/registry.h"

namespace engine::ui {

enum class RenderMode : int32_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode : int32_t { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight, Expand, Shrink };

class CanvasLayout;

// How a root canvas's world space reaches screen pixels.
struct CanvasProjection {
  bool viaCamera = false;  // false: world x, y are pixels
  Mat4 viewProjection{1};
  Vec2 screen{0, 0};
  bool Project(const Vec3& world, Vec2& out) const;
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera;
  float planeDistance = 100;
  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize only

  Canvas();
  ~Canvas() override;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit in the screen modes.
  float EffectiveScaleFactor(Vec2 screen = Camera::ScreenSize()) const;
  // The root rectangle in canvas units: the screen divided by the scale factor
  // in the screen modes, the RectTransform's size in world space.
  Vec2 CanvasSize(Vec2 screen = Camera::ScreenSize()) const;
  // True when the canvas sizes and places its own object (screen modes, root).
  bool DrivesRect() const;
  // The camera hits and drawing go through; nullptr for overlays.
  Camera* eventCamera() const;
  CanvasProjection projection(Vec2 screen = Camera::ScreenSize()) const;
  // Places the canvas object for the current mode and screen (screen modes only).
  void ApplyPlacement(Vec2 screen = Camera::ScreenSize());

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases of every world, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
  // Enabled root canvases of `world`, back to front.
  static std::vector<Canvas*> RootsInDrawOrder(const World& world);
  // The same into out (cleared first); allocates nothing once out has grown.
  static void RootsInDrawOrder(const World& world, std::vector<Canvas*>& out);

  CanvasLayout& layout();

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  std::unique_ptr<CanvasLayout> layout_;
  bool listed_ = false;
};

// Routes pointer hits to its canvas's elements; without one a canvas is only drawn.
class GraphicRaycaster : public Component {};

}  // namespace engine::ui

SF_ENUM_NAMES(engine::ui::RenderMode, {engine::ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {engine::ui::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
              {engine::ui::RenderMode::WorldSpace, "WorldSpace"});
SF_ENUM_NAMES(engine::ui::ScaleMode, {engine::ui::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {engine::ui::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
SF_ENUM_NAMES(engine::ui::ScreenMatchMode, {engine::ui::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
              {engine::ui::ScreenMatchMode::Expand, "Expand"}, {engine::ui::ScreenMatchMode::Shrink, "Shrink"});
