#pragma once
// Queries on the UI: what is under a point, and screen <-> rectangle mapping.
//
// Promises:
// - RaycastAll returns every UI object under the point that takes hits, top-most
//   first: an active, enabled Graphic with raycastTarget, under a root canvas
//   with an enabled GraphicRaycaster, inside every RectMask above it, and with
//   no CanvasGroup above it that blocks raycasts off. Order: later-drawn first
//   (later siblings over earlier ones, children over parents), canvases by their
//   draw order (canvas.h). It reads the scene as it is at the call.
// - Points are screen pixels, origin bottom-left. A rectangle is hit on its
//   projected quad, so rotation and scale count.
// - `cam` nullptr means an overlay (screen pixels are world x, y); the overloads
//   without a camera use the element's canvas's camera.
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

std::vector<RaycastResult> RaycastAll(World& world, Vec2 screenPoint);
void RaycastAll(World& world, Vec2 screenPoint, std::vector<RaycastResult>& out);

// Lays every root canvas of the world out now (hits and drawing do it themselves).
void LayoutCanvases(World& world);

// The point on the rectangle's plane under the screen point; false when the ray
// misses the plane.
bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* cam, Vec3& world);
bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, Vec3& world);
// The same point in the rectangle's local units (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* cam, Vec2& local);
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, Vec2& local);
bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint, const Camera* cam);
bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint);
// World point to screen pixels through `cam` (overlay when nullptr).
Vec2 WorldToScreenPoint(const Camera* cam, const Vec3& world);

}  // namespace engine::ui
