#include "engine/physics/rigidbody.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/object.h"

namespace engine {

Rigidbody::~Rigidbody() {
  // OnDestroy has normally unlinked everything; never reach into a dying object here.
  for (Collider* c : attached_) {
    c->rb_ = nullptr;
    c->frame_ = c->gameObject();
  }
}

void Rigidbody::OnEnable() {
  live_ = true;
  // Colliders below may have joined before this Rigidbody did.
  std::vector<Collider*> below;
  gameObject()->GetComponentsInChildren<Collider>(below);
  for (Collider* c : below)
    if (c->system_) c->system_->Refresh(*c);
}

void Rigidbody::OnDisable() {
  live_ = false;
  Relink();
}

void Rigidbody::OnDestroy() {
  live_ = false;
  Relink();
}

void Rigidbody::Relink() {
  const std::vector<Collider*> attached = attached_;
  for (Collider* c : attached) {
    if (c->system_) {
      c->system_->Refresh(*c);
    } else {
      c->rb_ = nullptr;
    }
  }
  attached_.clear();
  primary_ = nullptr;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic = kinematic;
  const std::vector<Collider*> attached = attached_;
  for (Collider* c : attached)
    if (c->system_) c->system_->Refresh(*c);
}

void Rigidbody::CatchUp() {
  // isKinematic assigned as a field since the last step: act on it before answering.
  if (primary_ && primary_->system_ && primary_->body_ != kNoBody &&
      (primary_->type_ == BodyType::Kinematic) != isKinematic)
    SetIsKinematic(isKinematic);
}

bool Rigidbody::Dynamic() const {
  return primary_ && primary_->system_ && primary_->body_ != kNoBody && primary_->type_ == BodyType::Dynamic;
}

Vec3 Rigidbody::velocity() {
  CatchUp();
  if (!Dynamic()) return Vec3(0);
  return primary_->system_->world().GetLinearVelocity(primary_->body_);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  CatchUp();
  if (Dynamic()) primary_->system_->world().SetLinearVelocity(primary_->body_, v);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  CatchUp();
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const float m = EffectiveMass();
  if (!Dynamic()) {
    // Before its body exists a dynamic Rigidbody keeps the kick for its first step;
    // a kinematic one ignores forces, as the body would.
    if (instant && !isKinematic && !primary_) pendingVelocity_ += mode == ForceMode::Impulse ? force / m : force;
    return;
  }
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * m; break;
    case ForceMode::Impulse: primary_->system_->world().ApplyImpulse(primary_->body_, force); break;
    case ForceMode::VelocityChange: primary_->system_->world().ApplyImpulse(primary_->body_, force * m); break;
  }
}

}  // namespace engine
