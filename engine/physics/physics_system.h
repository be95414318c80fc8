#pragma once
// PhysicsSystem: the engine subsystem that ties colliders and rigidbodies of the
// scene to one PhysicsWorld.
//
// Each physics step, after the FixedUpdate handlers:
//   1 sync     static and kinematic bodies take their objects' world poses (a
//              dynamic body whose object was moved from code is teleported there);
//              forces, drag and switched-off gravity are applied
//   2 step     exactly one PhysicsWorld::Step of the fixed time step
//   3 write    dynamic bodies write their poses back to their objects
//   4 notices  OnCollisionEnter to every component of both objects (and of the
//              Rigidbody's object, when the collider sits below it), once per new
//              contact, the component's enabled flag notwithstanding
// The pose sync also runs at the start of every frame, so ray casts see colliders
// where their objects were at the end of the previous frame or at the last step,
// whichever is later; Physics::SyncTransforms brings them up to date at once.
// Sizes, centres and scales changed by assigning fields count from the next step.
// A sync costs next to nothing for a collider whose object has not moved and
// whose fields are unchanged (static scenery, people standing still).
//
// Colliders enabled before the system was added join at its first frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/base/subsystem.h"

namespace engine {

class World;

class Collider;
class Rigidbody;

class PhysicsSystem final : public Subsystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The engine's physics system, nullptr when it has none.
  static PhysicsSystem* Of(const Services* engine);

  PhysicsWorld& world() { return world_; }
  std::size_t colliderCount() const { return colliders_.size(); }

  void OnInput(Services& engine) override;
  void OnFixedStep(Services& engine, float dt) override;

  void SyncTransforms();
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kDefaultRaycastLayers);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);

  // Called by the components.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Refresh(Collider& c);

 private:
  struct Notice;
  static Collider* PickPrimary(const Rigidbody& rb);
  void Adopt(World& world);
  void Refresh(Collider& c, Pose* framePose);
  void Sync(bool full);
  void SyncOne(Collider& c, bool full, bool relink);
  void Build(Collider& c, Pose* framePose = nullptr);
  void ApplyForces(float dt);
  void WriteBack();
  void Notify();
  bool FillHit(const RayHit& r, RaycastHit& hit) const;

  PhysicsWorld world_;
  std::vector<Collider*> colliders_;  // in the order they joined
  Vec3 gravity_{0, -9.81f, 0};
  bool adopted_ = false;
  std::uint64_t reparentingsSeen_ = 0;
};

}  // namespace engine
