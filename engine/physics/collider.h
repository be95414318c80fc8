#pragma once
// Colliders: the shapes that put an object into the physics world.
//
// - BoxCollider (size), SphereCollider (radius) and CapsuleCollider (radius, height,
//   along the object's Y axis), each with a centre offset in the object's own axes.
//   Sizes and offsets are multiplied by the object's lossy scale (a sphere takes the
//   largest axis, a capsule the largest of X and Z for its radius and Y for its height).
// - A collider is in the world while it is active and enabled: its body is made in
//   OnEnable and removed in OnDisable and OnDestroy.
// - Without a Rigidbody the collider is static scenery. If its object moves, it turns
//   kinematic for good at the next sync, so what it runs into is pushed with the right
//   velocity instead of being teleported through.
// - With a Rigidbody on its object or an ancestor see rigidbody.h for which collider
//   gives the Rigidbody its body; the other colliders below a Rigidbody follow their
//   own objects as kinematic bodies.
// - isTrigger: the collider answers ray casts but never touches anything (there are no
//   trigger notices).
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  Vec3 center{0, 0, 0};
  bool isTrigger = false;

  ~Collider() override;

  // The Rigidbody this collider belongs to, nullptr for static scenery.
  Rigidbody* attachedRigidbody() const { return rb_; }
  bool inWorld() const { return body_ != kNoBody; }
  BodyId bodyId() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the object's own axes, sizes multiplied by `scale` (absolute lossy
  // scale); its centre is left to the caller.
  virtual Shape ScaledShape(const Vec3& scale) const = 0;
  // The size fields as they stand, so that an assignment to one is noticed.
  virtual Vec4 SizeFields() const = 0;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  void Leave();

  PhysicsSystem* system_ = nullptr;
  BodyId body_ = kNoBody;
  Rigidbody* rb_ = nullptr;
  // What the body was built from, so a change can be noticed.
  Object* frame_ = nullptr;  // the object whose pose the body takes
  BodyType type_ = BodyType::Static;
  Shape shape_;
  std::uint32_t collidesWith_ = kAllLayers;
  float mass_ = 1;
  // The frame's world pose at the last sync or write-back.
  Vec3 position_{0, 0, 0};
  Quat rotation_{1, 0, 0, 0};
  // What the last sync saw, so a collider nothing happened to is passed over:
  // its frame's world version at the last pose sync, its own object's at the
  // last build, and its fields then.
  std::uint64_t poseVersion_ = 0;
  std::uint64_t builtVersion_ = 0;
  Vec4 builtSize_{0};
  Vec3 builtCenter_{0};
  bool builtTrigger_ = false;
  bool moved_ = false;       // static scenery that has moved: kinematic from then on
  bool warnedTurn_ = false;  // logged once: shape turned against its Rigidbody
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

 protected:
  Shape ScaledShape(const Vec3& scale) const override;
  Vec4 SizeFields() const override { return Vec4(size, 0); }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  Shape ScaledShape(const Vec3& scale) const override;
  Vec4 SizeFields() const override { return Vec4(radius, 0, 0, 0); }
};

// Along the object's Y axis; height is end to end, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  Shape ScaledShape(const Vec3& scale) const override;
  Vec4 SizeFields() const override { return Vec4(radius, height, 0, 0); }
};

}  // namespace engine
