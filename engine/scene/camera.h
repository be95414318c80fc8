#pragma once
// Camera: a view into the world from its object's pose, looking along the
// object's forward (+Z, left-handed, +Y up).
//
// Promises:
// - Screen coordinates are pixels with the origin at the bottom-left, over the
//   whole screen (Screen::width() x Screen::height() unless a size is given).
// - WorldToScreenPoint returns z = the distance in front of the camera along its
//   forward axis (negative behind it); ScreenToWorldPoint reads z the same way.
// - The main camera is the first enabled camera on an active object tagged
//   "MainCamera", in hierarchy order.
// - Data only: nothing here draws.
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float depth = 0;             // cameras with a higher depth draw later, on top

  static Camera* main();

  static Vec2 ScreenSize();  // Screen::width(), Screen::height()
  float aspect(Vec2 screen = ScreenSize()) const;

  Mat4 worldToCameraMatrix() const;  // the view: pose only, scale ignored
  Mat4 projectionMatrix(float aspect) const;

  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screen = ScreenSize()) const;
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint, Vec2 screen = ScreenSize()) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screen = ScreenSize()) const;
};

}  // namespace engine
