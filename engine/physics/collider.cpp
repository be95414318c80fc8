/*
 * Ties a collider's lifetime to its registration with the physics system, and turns its size
 * fields into the scaled shape that PhysicsSystem::Build gives the body.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/physics_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

Collider::~Collider() { Leave(); }

void Collider::OnEnable() {
  World* w = world();
  if (!w) return;
  // Without a system yet, PhysicsSystem::Adopt can still register it later.
  if (PhysicsSystem* sys = PhysicsSystem::Of(w->services())) sys->Register(*this);
}

void Collider::OnDisable() { Leave(); }
void Collider::OnDestroy() { Leave(); }

void Collider::Leave() {
  // Unregister clears system_, so repeated calls from OnDisable, OnDestroy and the destructor do
  // nothing.
  if (system_) system_->Unregister(*this);
}

Shape BoxCollider::ScaledShape(const Vec3& scale) const { return Shape::Box(glm::abs(size) * scale); }

Shape SphereCollider::ScaledShape(const Vec3& scale) const {
  return Shape::Sphere(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

Shape CapsuleCollider::ScaledShape(const Vec3& scale) const {
  // Radius 0.5, height 2, scale (3, 1, 1): r is 1.5, so the height rises from 2 to 3.
  const float r = std::abs(radius) * std::max(scale.x, scale.z);
  // Never shorter than its two caps, as the height counts them.
  return Shape::Capsule(r, std::max(std::abs(height) * scale.y, 2.0f * r));
}

}  // namespace engine
