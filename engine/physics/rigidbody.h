#pragma once
// Rigidbody: makes the colliders of an object move under physics, or follow the
// object as a kinematic body.
//
// - The Rigidbody's body takes the shape of the first collider on its own object, or,
//   with none there, of the first collider below it to be enabled (whose offset is
//   kept; a shape turned against the Rigidbody keeps the Rigidbody's axes). Every
//   other collider on or below it is a kinematic body that follows its own object;
//   while the Rigidbody is dynamic these answer ray casts but touch nothing, so they
//   never fight their own Rigidbody. A Rigidbody without any collider is not simulated.
// - Dynamic: the simulation moves the object (its pose is written back after each
//   step); moving the object from code teleports the body. Kinematic: the body
//   follows the object and pushes what it meets.
// - isKinematic may be set through SetIsKinematic or directly; either way an impulse
//   given right after it already moves the body. mass, drag and useGravity are read
//   at every step.
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class Collider;
class PhysicsSystem;

enum class ForceMode {
  Force,           // mass * distance / s^2, spread over the next step
  Acceleration,    // distance / s^2, over the next step, whatever the mass
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;  // slows the body by 1 / (1 + drag * dt) every step
  bool useGravity = true;
  bool isKinematic = false;

  ~Rigidbody() override;

  void SetIsKinematic(bool kinematic);
  // Dynamic bodies only; kinematic ones ignore both.
  Vec3 velocity();
  void SetVelocity(const Vec3& v);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // The collider that gives this Rigidbody its body; nullptr while it has none.
  Collider* mainCollider() const { return primary_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  friend class Collider;
  void Relink();
  void CatchUp();
  bool Dynamic() const;
  float EffectiveMass() const { return mass > 0 ? mass : 1.0f; }

  bool live_ = false;
  std::vector<Collider*> attached_;  // in the order they joined
  Collider* primary_ = nullptr;
  Vec3 force_{0, 0, 0};          // Force and Acceleration, spent by the next step
  Vec3 pendingVelocity_{0, 0, 0};  // impulses given before there was a body
};

}  // namespace engine
