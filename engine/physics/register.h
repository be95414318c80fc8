#pragma once
// Registers the physics component types (BoxCollider, SphereCollider,
// CapsuleCollider, Rigidbody) for scene files. Calling it again is harmless.
namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
