#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/services.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Rays "without end" still need an end for Bullet: farther than any street.
constexpr float kFarAway = 1e5f;

// The tolerance is absolute near zero and grows with the values: about 0.00001 around 0 and about
// 0.02 around 1000.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-5f * (1.0f + std::abs(a) + std::abs(b)); }
bool Near(const Vec3& a, const Vec3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

// Offsets below a Rigidbody are recomputed from world poses every sync and carry
// rounding noise, which must not rebuild the body each time.
bool SameShape(const Shape& a, const Shape& b) {
  if (a.kind != b.kind || !Near(a.center, b.center)) return false;
  switch (a.kind) {
    case Shape::Kind::Box: return Near(a.halfExtents, b.halfExtents);
    case Shape::Kind::Sphere: return Near(a.radius, b.radius);
    case Shape::Kind::Capsule: return Near(a.radius, b.radius) && Near(a.height, b.height);
  }
  return false;
}

}  // namespace

struct PhysicsSystem::Notice {
  Handle<Collider> a, b;
  Vec3 point, normal, relativeVelocity;
};

PhysicsSystem::PhysicsSystem() { world_.SetGravity(gravity_); }

PhysicsSystem::~PhysicsSystem() {
  // The engine tears the scene down first; this only guards stray components.
  for (Collider* c : colliders_) {
    if (c->rb_) {
      c->rb_->attached_.clear();
      c->rb_->primary_ = nullptr;
    }
    c->rb_ = nullptr;
    // With system_ cleared, a collider that outlives the system does not call back into it from
    // Leave.
    c->system_ = nullptr;
    c->body_ = kNoBody;
  }
}

PhysicsSystem* PhysicsSystem::Of(const Services* engine) {
  return engine ? engine->GetSubsystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_.SetGravity(g);
}

// --- membership -----------------------------------------------------------------

// The first collider on the Rigidbody's own object, else the first one below it.
Collider* PhysicsSystem::PickPrimary(const Rigidbody& rb) {
  // attached_ is in the order the colliders were linked, so "first" means linked earliest, not
  // highest in the hierarchy.
  for (Collider* o : rb.attached_)
    if (o->gameObject() == rb.gameObject()) return o;
  return rb.attached_.empty() ? nullptr : rb.attached_.front();
}

// Picks up colliders that were enabled before this system could be found, for which OnEnable had
// nothing to register with. The search through the world runs once; later colliders register
// themselves.
void PhysicsSystem::Adopt(World& world) {
  if (adopted_) return;
  adopted_ = true;
  for (Collider* c : world.FindObjectsOfType<Collider>())
    if (!c->system_ && c->isActiveAndEnabled()) Register(*c);
}

void PhysicsSystem::Register(Collider& c) {
  if (c.system_) return;
  c.system_ = this;
  c.body_ = kNoBody;
  // Disabling and re-enabling a collider therefore lets moved scenery start as static again.
  c.moved_ = false;
  colliders_.push_back(&c);
  Refresh(c);
}

void PhysicsSystem::Unregister(Collider& c) {
  if (c.system_ != this) return;
  if (Rigidbody* rb = c.rb_) {
    // The collider is unlinked before PickPrimary runs, so it cannot be chosen as its own
    // successor. The successor is then built anew, because its body now takes the Rigidbody's pose
    // instead of its own object's.
    c.rb_ = nullptr;
    std::erase(rb->attached_, &c);
    if (rb->primary_ == &c) {
      rb->primary_ = PickPrimary(*rb);
      if (rb->primary_) Build(*rb->primary_);
    }
  }
  world_.DestroyBody(c.body_);
  c.body_ = kNoBody;
  c.frame_ = nullptr;
  c.system_ = nullptr;
  std::erase(colliders_, &c);
}

void PhysicsSystem::Refresh(Collider& c) { Refresh(c, nullptr); }

void PhysicsSystem::Refresh(Collider& c, Pose* framePose) {
  if (c.system_ != this) return;
  // Walks up from the collider's own object and takes the nearest live Rigidbody, so a nested one
  // wins over those above it.
  Rigidbody* want = nullptr;
  for (const Object* o = c.gameObject(); o && !want; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->live_) {
        want = rb;
        break;
      }

  // Colliders that gain or lose the primary role. Say a child's collider A is the primary and B is
  // then added on the Rigidbody's own object: B takes over, and A must be rebuilt as a follower
  // although only B was refreshed.
  std::vector<Collider*> touched;
  auto repick = [&touched](Rigidbody& rb) {
    // A Rigidbody going dormant lets its colliders go one by one: none of them is
    // its body any more, even for the moment before the next one leaves.
    Collider* best = rb.live_ ? PickPrimary(rb) : nullptr;
    if (best == rb.primary_) return;
    if (rb.primary_) touched.push_back(rb.primary_);
    rb.primary_ = best;
    if (best) touched.push_back(best);
  };
  if (want != c.rb_) {
    if (Rigidbody* old = c.rb_) {
      c.rb_ = nullptr;
      std::erase(old->attached_, &c);
      repick(*old);
    }
    if (want) {
      want->attached_.push_back(&c);
      c.rb_ = want;
      repick(*want);
    }
  }
  // Build reads rb_ and primary_, so it has to wait until the links above are settled.
  Build(c, framePose);
  for (Collider* t : touched)
    if (t != &c && t->system_ == this) Build(*t);
}

// Makes or adjusts the body so that it matches the collider, its object and its
// Rigidbody as they are now.
void PhysicsSystem::Build(Collider& c, Pose* framePose) {
  Object* own = c.gameObject();
  Transform& t = own->transform();
  Rigidbody* rb = c.rb_;
  const bool primary = rb && rb->primary_ == &c;
  Object* frame = primary ? rb->gameObject() : own;
  Transform& ft = frame->transform();
  const Vec3 framePos = ft.position();
  const Quat frameRot = ft.rotation();
  if (framePose) *framePose = Pose{framePos, frameRot};

  const Vec3 scale = t.lossyScale();
  Shape shape = c.ScaledShape(glm::abs(scale));
  if (frame == own) {
    shape.center = c.center * scale;
  } else {
    shape.center = glm::inverse(frameRot) * (t.TransformPoint(c.center) - framePos);
    if (!c.warnedTurn_ && AngleBetween(frameRot, t.rotation()) > 0.5f) {
      c.warnedTurn_ = true;
      LogWarning("Collider on '" + World::PathOf(own) + "' is turned against its Rigidbody on '" +
                 World::PathOf(frame) + "'; its shape keeps the Rigidbody's axes");
    }
  }
  BodyType type = BodyType::Static;
  if (primary)
    type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  else if (rb || c.moved_)
    type = BodyType::Kinematic;
  const bool ghost = c.isTrigger || (rb && !primary && !rb->isKinematic);
  const std::uint32_t collidesWith = ghost ? 0u : kAllLayers;
  const float mass = primary ? rb->EffectiveMass() : 1.0f;

  const bool rebuild = c.body_ == kNoBody || frame != c.frame_ || collidesWith != c.collidesWith_ ||
                       !SameShape(shape, c.shape_) || (type == BodyType::Dynamic && mass != c.mass_);
  if (rebuild) {
    Vec3 velocity(0);
    if (c.body_ != kNoBody && c.type_ == BodyType::Dynamic) velocity = world_.GetLinearVelocity(c.body_);
    world_.DestroyBody(c.body_);
    BodyDesc d;
    d.shape = shape;
    d.position = framePos;
    d.rotation = frameRot;
    d.type = type;
    d.mass = mass;
    d.user = reinterpret_cast<std::uint64_t>(&c);
    d.collidesWith = collidesWith;
    c.body_ = world_.CreateBody(d);
    c.frame_ = frame;
    c.type_ = type;
    c.shape_ = shape;
    c.collidesWith_ = collidesWith;
    c.mass_ = mass;
    c.position_ = framePos;
    c.rotation_ = frameRot;
    if (type == BodyType::Dynamic && velocity != Vec3(0)) world_.SetLinearVelocity(c.body_, velocity);
  } else if (type != c.type_) {
    world_.SetType(c.body_, type);
    c.type_ = type;
  }
  c.builtVersion_ = t.worldVersion();
  c.builtSize_ = c.SizeFields();
  c.builtCenter_ = c.center;
  c.builtTrigger_ = c.isTrigger;
  if (type == BodyType::Dynamic && rb->pendingVelocity_ != Vec3(0)) {
    world_.SetLinearVelocity(c.body_, world_.GetLinearVelocity(c.body_) + rb->pendingVelocity_);
    rb->pendingVelocity_ = Vec3(0);
  }
}

// --- the step -------------------------------------------------------------------

// Only what changed costs: a collider whose object did not move and whose fields
// stand as they were is passed over after two comparisons. Links to Rigidbodies
// are looked for again only after a change of parent somewhere (Rigidbodies
// coming and going tell their colliders themselves), and every step for the
// colliders of a Rigidbody, whose mass and kind are plain fields.
void PhysicsSystem::SyncOne(Collider& c, bool full, bool relink) {
  if (full) {
    const bool stale = relink || c.rb_ || c.gameObject()->transform().worldVersion() != c.builtVersion_ ||
                       c.SizeFields() != c.builtSize_ || c.center != c.builtCenter_ || c.isTrigger != c.builtTrigger_;
    if (stale) {
      if (relink || c.rb_)
        Refresh(c, nullptr);
      else
        Build(c);
    }
  }
  Transform& ft = c.frame_->transform();
  const std::uint64_t version = ft.worldVersion();
  if (version == c.poseVersion_) return;
  c.poseVersion_ = version;
  const Pose pose{ft.position(), ft.rotation()};
  if (pose.position == c.position_ && pose.rotation == c.rotation_) return;
  if (c.type_ == BodyType::Dynamic) {
    world_.SetPose(c.body_, pose, /*teleport=*/true);
  } else {
    if (c.type_ == BodyType::Static) {
      c.moved_ = true;
      Build(c);
    }
    world_.SetPose(c.body_, pose);
  }
  c.position_ = pose.position;
  c.rotation_ = pose.rotation;
}

void PhysicsSystem::SyncTransforms() { Sync(true); }

void PhysicsSystem::Sync(bool full) {
  const bool relink = full && Object::reparentings() != reparentingsSeen_;
  if (full) reparentingsSeen_ = Object::reparentings();
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncOne(*colliders_[i], full, relink);
}

void PhysicsSystem::ApplyForces(float dt) {
  for (Collider* c : colliders_) {
    Rigidbody* rb = c->rb_;
    // Handles each Rigidbody once, through its primary collider.
    if (!rb || rb->primary_ != c) continue;
    const Vec3 force = rb->force_;
    // Cleared even if the body is not dynamic, so that forces do not pile up while it is
    // kinematic.
    rb->force_ = Vec3(0);
    if (c->type_ != BodyType::Dynamic) continue;
    if (rb->drag > 0) {
      const Vec3 v = world_.GetLinearVelocity(c->body_);
      // Dividing slows the body but never reverses it. With drag 100 and dt 0.02 the velocity
      // falls to a third, where multiplying by 1 - drag * dt would turn it around.
      if (v != Vec3(0)) world_.SetLinearVelocity(c->body_, v / (1.0f + rb->drag * dt));
    }
    // A force of 10 over 0.02 s is an impulse of 0.2. With gravity off, mass 2 and gravity -9.81,
    // the correction below adds about 0.39 upwards.
    Vec3 impulse = force * dt;
    // Gravity acts inside the step; an equal and opposite kick beforehand cancels it.
    if (!rb->useGravity) impulse -= gravity_ * rb->EffectiveMass() * dt;
    if (impulse != Vec3(0)) world_.ApplyImpulse(c->body_, impulse);
  }
}

void PhysicsSystem::WriteBack() {
  for (Collider* c : colliders_) {
    if (c->type_ != BodyType::Dynamic) continue;
    const Pose pose = world_.GetPose(c->body_);
    Transform& ft = c->frame_->transform();
    ft.SetPosition(pose.position);
    ft.SetRotation(pose.rotation);
    // Read back what the transform holds, so only a move from code counts as one.
    c->position_ = ft.position();
    c->rotation_ = ft.rotation();
    c->poseVersion_ = ft.worldVersion();
  }
  // Colliders riding along below a dynamic Rigidbody follow it now, not a step late.
  for (Collider* c : colliders_) {
    Rigidbody* rb = c->rb_;
    if (!rb || rb->primary_ == c || !rb->Dynamic()) continue;
    Transform& ft = c->frame_->transform();
    const Vec3 p = ft.position();
    const Quat q = ft.rotation();
    if (p == c->position_ && q == c->rotation_) continue;
    world_.SetPose(c->body_, Pose{p, q});
    c->position_ = p;
    c->rotation_ = q;
    c->poseVersion_ = ft.worldVersion();
  }
}

void PhysicsSystem::Notify() {
  const auto& contacts = world_.NewContacts();
  if (contacts.empty()) return;
  // Handlers may disable or destroy anything, so hold everything by handle.
  std::vector<Notice> notices;
  notices.reserve(contacts.size());
  for (const ContactEvent& e : contacts) {
    // The addresses are still good here: no handler has run since the step that produced these
    // contacts.
    auto* a = reinterpret_cast<Collider*>(e.userA);
    auto* b = reinterpret_cast<Collider*>(e.userB);
    notices.push_back({a, b, e.point, e.normal, e.relativeVelocity});
  }

  auto deliver = [](const Handle<Collider>& self, const Handle<Collider>& other, const Vec3& point, const Vec3& normal,
                    const Vec3& relativeVelocity) {
    Collider* s = self.get();
    Collider* o = other.get();
    if (!s || !o) return;
    // Components on the collider's own object hear of the contact, and so do those on its
    // Rigidbody's object if that is a different one.
    Object* receivers[2] = {s->gameObject(), nullptr};
    if (Rigidbody* rb = s->attachedRigidbody(); rb && rb->gameObject() != receivers[0]) receivers[1] = rb->gameObject();
    // Gathered before the first call, because a handler may add or remove components and upset a
    // loop over the live list.
    std::vector<Handle<Component>> targets;
    for (Object* r : receivers)
      if (r)
        for (auto& comp : r->components()) targets.emplace_back(comp.get());
    for (auto& h : targets) {
      Component* comp = h.get();
      // Looked up again for each receiver, since the handler before it may have destroyed the
      // other collider.
      Collider* oc = other.get();
      if (!comp || !oc) continue;
      if (!comp->gameObject()->activeInHierarchy()) continue;
      Rigidbody* orb = oc->attachedRigidbody();
      Collision col;
      col.other = orb ? orb->gameObject() : oc->gameObject();
      col.otherCollider = oc;
      col.point = point;
      col.normal = normal;
      col.relativeVelocity = relativeVelocity;
      comp->OnCollisionEnter(col);
    }
  };
  for (const Notice& n : notices) {
    // The event's normal points from b to a and its velocity is a's minus b's; each
    // side hears the normal pointing at itself and the other's velocity minus its own.
    deliver(n.a, n.b, n.point, n.normal, -n.relativeVelocity);
    deliver(n.b, n.a, n.point, -n.normal, n.relativeVelocity);
  }
}

void PhysicsSystem::OnInput(Services& engine) {
  Adopt(engine.world());
  // Poses only: links and shapes are checked once per step, which is enough for
  // changes made by assigning fields.
  Sync(false);
}

void PhysicsSystem::OnFixedStep(Services& engine, float dt) {
  Adopt(engine.world());
  Sync(true);
  ApplyForces(dt);
  world_.Step(dt);
  WriteBack();
  Notify();
}

// --- queries --------------------------------------------------------------------

bool PhysicsSystem::FillHit(const RayHit& r, RaycastHit& hit) const {
  // Bodies leave the world with their colliders, so the owner is alive.
  auto* c = reinterpret_cast<Collider*>(r.user);
  // Refuses a hit whose body is not the one the collider holds now.
  if (!c || c->body_ != r.body) return false;
  hit.point = r.point;
  hit.normal = r.normal;
  hit.distance = r.distance;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  hit.gameObject = hit.rigidbody ? hit.rigidbody->gameObject() : c->gameObject();
  hit.transform = &hit.gameObject->transform();
  return true;
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                            std::uint32_t layerMask) {
  // Infinity and NaN both become the fixed far distance.
  const float length = std::isfinite(maxDistance) ? maxDistance : kFarAway;
  auto r = world_.RayCast(origin, direction, length, layerMask);
  // On a miss, hit is left as the caller passed it.
  return r && FillHit(*r, hit);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  std::uint32_t layerMask) {
  const float length = std::isfinite(maxDistance) ? maxDistance : kFarAway;
  std::vector<RaycastHit> out;
  std::vector<BodyId> seen;
  // The world answers the nearest hit only: ask again past each one.
  while (seen.size() < colliders_.size()) {
    auto r = world_.RayCast(origin, direction, length, layerMask, seen);
    if (!r) break;
    // Added even if FillHit then refuses the hit, or the same body would be answered again. A ray
    // through n bodies costs up to n + 1 casts, and the loop limit holds because each collider has
    // at most one body.
    seen.push_back(r->body);
    RaycastHit hit;
    if (FillHit(*r, hit)) out.push_back(hit);
  }
  return out;
}

// --- the static face ------------------------------------------------------------

namespace {
PhysicsSystem* CurrentSystem() {
  return PhysicsSystem::Of(Services::Current());
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask) {
  PhysicsSystem* s = CurrentSystem();
  return s && s->Raycast(origin, direction, maxDistance, hit, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask) {
  PhysicsSystem* s = CurrentSystem();
  return s ? s->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* s = CurrentSystem()) s->SyncTransforms();
}

Vec3 Physics::gravity() {
  PhysicsSystem* s = CurrentSystem();
  return s ? s->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsSystem* s = CurrentSystem()) s->SetGravity(g);
}

}  // namespace engine
