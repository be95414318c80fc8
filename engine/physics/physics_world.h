#pragma once
// PhysicsWorld: rigid bodies, ray casts and collision-enter notices, Bullet underneath.
//
// - A body is a box, sphere or capsule (with a local centre offset) at a world pose.
//   Static bodies never move by themselves; kinematic bodies follow the pose they are
//   given (set it every step before Step); dynamic bodies are moved by the simulation
//   (read the pose after Step). The type can change at run time; a body made dynamic
//   wakes up and falls.
// - Step(dt) advances exactly one internal step of dt seconds (gravity -9.81 on Y).
//   After it, NewContacts() lists each pair of bodies that started touching in that
//   step: once per contact, again only after the pair has separated.
// - RayCast returns the nearest hit within the given length on the given layers.
// - Bodies are named by BodyId handles that stay invalid once the body is destroyed;
//   each body carries a caller-chosen `user` value to map it back to its owner.
// - Plain data in and out, no Bullet types in this header. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

using BodyId = std::uint64_t;
inline constexpr BodyId kNoBody = 0;

// Layers are bits: a body belongs to the layers in `layer` and collides with bodies
// whose layer is in its `collidesWith` (both ways must agree).
inline constexpr std::uint32_t kLayerDefault = 1u << 0;
inline constexpr std::uint32_t kLayerIgnoreRaycast = 1u << 2;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~kLayerIgnoreRaycast;

struct Shape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule: end to end along local Y, caps included
  glm::vec3 center{0.0f};       // offset of the shape from the body's origin, local axes

  static Shape Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
  static Shape BoxHalfExtents(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));
  static Shape Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
  static Shape Capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f));
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDesc {
  Shape shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  BodyType type = BodyType::Static;
  float mass = 1.0f;  // used while dynamic; a mass <= 0 counts as 1
  std::uint64_t user = 0;
  std::uint32_t layer = kLayerDefault;
  std::uint32_t collidesWith = kAllLayers;
  bool enabled = true;
  float friction = 0.6f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RayHit {
  BodyId body = kNoBody;
  std::uint64_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing back along the ray
  float distance = 0.0f;
};

struct ContactEvent {
  BodyId a = kNoBody, b = kNoBody;  // a < b
  std::uint64_t userA = 0, userB = 0;
  glm::vec3 point{0.0f};             // world space, between the two surfaces
  glm::vec3 normal{0.0f};            // unit, from b towards a
  glm::vec3 relativeVelocity{0.0f};  // velocity of a minus that of b at the point, before the step
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId CreateBody(const BodyDesc& desc);
  void DestroyBody(BodyId id);  // unknown or stale ids are ignored
  bool IsValid(BodyId id) const;

  // A disabled body keeps its settings but leaves the world: nothing hits it.
  void SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;

  void SetType(BodyId id, BodyType type);
  BodyType GetType(BodyId id) const;
  std::uint64_t GetUser(BodyId id) const;

  // Pose of the body's origin (the shape sits at its centre offset from it). For a
  // kinematic body the move counts as motion over the next step, so what it pushes
  // is pushed smoothly; `teleport` makes it a jump with no velocity.
  void SetPose(BodyId id, const Pose& pose, bool teleport = false);
  Pose GetPose(BodyId id) const;

  // Impulses and velocities act on dynamic bodies only.
  void ApplyImpulse(BodyId id, glm::vec3 impulse);
  void ApplyImpulseAt(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint);
  glm::vec3 GetLinearVelocity(BodyId id) const;
  void SetLinearVelocity(BodyId id, glm::vec3 velocity);

  void SetGravity(glm::vec3 gravity);
  void Step(float dt);
  // Pairs that started touching during the last Step; valid until the next one.
  const std::vector<ContactEvent>& NewContacts() const { return newContacts_; }

  // Nearest hit from `origin` along `direction` (any length, normalised here) no
  // farther than `maxDistance`, on bodies whose layer is in `layers`.
  std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::uint32_t layers = kDefaultRaycastLayers,
                                std::span<const BodyId> ignore = {}) const;

  std::size_t BodyCount() const;

 private:
  struct Impl;
  struct Body;
  Body* Find(BodyId id) const;
  void Attach(Body& body);
  void Detach(Body& body);
  void ForgetTouching(BodyId id);

  std::unique_ptr<Impl> impl_;
  std::vector<ContactEvent> newContacts_;
};

}  // namespace engine
