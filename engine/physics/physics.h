#pragma once
// Physics: ray casts and settings for game code, against the current engine's
// physics system (see physics_system.h for when colliders take their objects' poses).
//
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(cam.position(), cam.forward(), 100, hit)) hit.transform...
//
// Without a PhysicsSystem in the current engine every cast misses.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/base/math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // unit, facing back along the ray
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's Rigidbody, if any
  // The Rigidbody's object when the collider has one, else the collider's own.
  Transform* transform = nullptr;
  Object* gameObject = nullptr;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest collider within maxDistance along direction (any length) from origin.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
    return Raycast(origin, direction, kInfinity, hit);
  }
  // Every collider along the ray within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            std::uint32_t layerMask = kDefaultRaycastLayers);

  // Colliders take their objects' current poses now, not at the next frame or step.
  static void SyncTransforms();

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace engine
