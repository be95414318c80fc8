#include "engine/base/math.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9999f) a = 0;
  return a;
}
}  // namespace

Quat QuatFromEuler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg, kRight);
  Quat qy = glm::angleAxis(d.y * kDeg, kUp);
  Quat qz = glm::angleAxis(d.z * kDeg, kForward);
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qin) {
  Quat q = glm::normalize(qin);
  // Rotation matrix of R = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any right axis.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(f, r);
    r = glm::cross(r, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // In double: acos near 1 would otherwise floor the answer at a few hundredths of a degree.
  glm::dquat x = glm::normalize(glm::dquat(a)), y = glm::normalize(glm::dquat(b));
  double d = std::fmin(1.0, std::fabs(glm::dot(x, y)));
  return static_cast<float>(2.0 * std::acos(d) * 180.0 / 3.14159265358979323846);
}

}  // namespace engine
