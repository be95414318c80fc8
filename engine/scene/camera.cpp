/*
 * Converts between world space and screen pixels for a camera, and searches the scene for the main
 * one. The object's position and rotation place the view, and one pair of half extents, taken from
 * the field of view or the orthographic size, sets how wide it is. Both directions of the
 * conversion use those extents, so they have to change together, and rays are built on the
 * screen-to-world half.
 */
#include "engine/scene/camera.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/base/services.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Half extents of the view at one unit in front of the camera (perspective),
// or of the whole view (orthographic).
Vec2 HalfExtents(const Camera& c, float aspect) {
  // At 60 degrees h is tan(30 degrees), about 0.577, so an aspect of 2 gives a half width of about
  // 1.155.
  float h = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * kDeg);
  return {h * aspect, h};
}

// Goes depth first, an object before its children. An inactive object ends its branch, so
// activeSelf is enough here: no inactive ancestor can have been passed on the way down.
Camera* FirstCamera(Object* o) {
  if (!o->activeSelf()) return nullptr;
  if (o->CompareTag("MainCamera"))
    for (auto& c : o->components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) return cam;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (Camera* cam = FirstCamera(o->GetChild(i))) return cam;
  return nullptr;
}
}  // namespace

Camera* Camera::main() {
  Services* s = Services::Current();
  if (!s) return nullptr;
  for (auto& r : s->world().roots())
    if (Camera* c = FirstCamera(r.get())) return c;
  return nullptr;
}

Vec2 Camera::ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

float Camera::aspect(Vec2 screen) const { return screen.y > 0 ? screen.x / screen.y : 1.0f; }

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float a) const {
  if (orthographic) {
    Vec2 h = HalfExtents(*this, a);
    return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
  Vec3 v = Vec3(worldToCameraMatrix() * Vec4(world, 1));
  Vec2 h = HalfExtents(*this, aspect(screen));
  // A perspective view widens with distance, so the offset is divided by the half extent at depth
  // v.z; an orthographic view is equally wide at every depth.
  Vec2 ndc = orthographic ? Vec2(v.x / h.x, v.y / h.y) : Vec2(v.x / (h.x * v.z), v.y / (h.y * v.z));
  return {(ndc.x + 1) * 0.5f * screen.x, (ndc.y + 1) * 0.5f * screen.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s, Vec2 screen) const {
  Vec2 h = HalfExtents(*this, aspect(screen));
  Vec2 ndc{screen.x > 0 ? 2 * s.x / screen.x - 1 : 0, screen.y > 0 ? 2 * s.y / screen.y - 1 : 0};
  Vec3 local = orthographic ? Vec3(ndc.x * h.x, ndc.y * h.y, s.z) : Vec3(ndc.x * h.x * s.z, ndc.y * h.y * s.z, s.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 p, Vec2 screen) const {
  Ray r;
  r.origin = ScreenToWorldPoint({p.x, p.y, nearClipPlane}, screen);
  if (orthographic) {
    r.direction = transform().forward();
  } else {
    // A second point on the same pixel, one unit deeper, gives the slope of the ray.
    Vec3 far = ScreenToWorldPoint({p.x, p.y, nearClipPlane + 1}, screen);
    r.direction = glm::normalize(far - r.origin);
  }
  return r;
}

}  // namespace engine
