/*
 * Keeps rigid bodies in a Bullet dynamics world and hands callers ids instead of pointers.
 * CreateBody puts a body into a slot, and later calls look the id up through Find, so calls with
 * an outdated id do nothing or return a default. Enabling, disabling and type changes go through
 * Attach and Detach, which also keep the list of touching pairs in order. Step advances the
 * simulation once, then compares Bullet's contacts with that list and records an event for each
 * pair that has just begun to touch. RayCast queries the same world using its own layer test.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

// A new pair counts as touching once a contact point is this close; an existing one
// stays touching until Bullet drops its last point (past the breaking threshold). The
// gap between the two keeps resting contacts from flickering in and out.
constexpr btScalar kTouchDistance = btScalar(0.01);

// A point the solver pushed on counts too: a fast body is stopped by a contact found
// just short of the surface, and its velocity is only an impact velocity in that step.
bool Touches(const btManifoldPoint& cp) { return cp.getDistance() <= kTouchDistance || cp.getAppliedImpulse() > 0; }

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first while Bullet's takes it last, so the argument order differs from
// the function above on purpose.
glm::quat ToGlm(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }

// The shape's centre is not applied here. It is kept in Body::center and added by SetPose. Tiny
// minimum sizes keep zero or negative input from giving a degenerate shape.
std::unique_ptr<btCollisionShape> MakeShape(const Shape& s) {
  switch (s.kind) {
    case Shape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case Shape::Kind::Capsule: {
      const float r = std::max(s.radius, 1e-4f);
      // The height includes both round caps, but Bullet wants only the straight part between them.
      // Radius 0.3 and height 1.8 give 1.2, and a height below twice the radius gives 0, which is
      // a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(s.height - 2.0f * r, 0.0f));
    }
    case Shape::Kind::Box:
    default: {
      // Negative extents, as a mirrored scale can give, count by their size.
      const glm::vec3 h = glm::max(glm::abs(s.halfExtents), glm::vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      const float m = std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f});
      // Half extents of (1, 0.02, 1) give min(0.04, 0.5, 0.01, 0.5) = 0.01, half the thinnest
      // extent.
      box->setMargin(m);
      return box;
    }
  }
}

bool IsDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }

// Layer masks both ways, and no pairs between two bodies that cannot move each other.
struct LayerFilter : btOverlapFilterCallback {
  // Bullet asks this when it is about to add a pair, not at every step, so a body whose type
  // changes has to leave the world and come back for the answer to be renewed. Layer 1 with mask 3
  // against layer 2 with mask 2 makes no pair, since 1 & 2 is 0, although the second accepts the
  // other way round.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return IsDynamic(a) || IsDynamic(b);
  }
};

// Bullet keeps filters as signed ints. The bits stay the same, so a mask with all 32 bits set
// becomes -1 and still matches every layer.
int AsFilter(std::uint32_t bits) { return static_cast<int>(bits); }

}  // namespace

// Bullet and the user pointer hold the raw address of this object or its members, so it lives on
// the heap and does not move when the slot vector grows.
struct PhysicsWorld::Body {
  BodyId id = kNoBody;
  std::uint64_t user = 0;
  BodyType type = BodyType::Static;
  // Kept while the body is static or kinematic, when Bullet itself holds mass 0, so that SetType
  // can restore it on a change to dynamic.
  float mass = 1.0f;
  std::uint32_t layer = kLayerDefault;
  std::uint32_t collidesWith = kAllLayers;
  // What the caller asked for, while inWorld records whether Bullet currently holds the body.
  bool enabled = true;
  bool inWorld = false;
  glm::vec3 center{0.0f};
  // The rigid body points at this shape without owning it. Members are destroyed in reverse order,
  // so the shape must stay declared before rigid.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  // Velocities as they were before the step, for the contact notices.
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  btVector3 preCenter{0, 0, 0};
};

namespace {

// Bullet's default pools hold 4,096 contact manifolds and algorithms, 4.4 MB
// touched at start-up; a street needs a few hundred, and past the pool Bullet
// takes more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// The world refers to the four objects above it and must be declared after them, so that it is
// built last and destroyed before them.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;

  // Slot index in the low 32 bits of an id, a generation in the high 32 bits, so a
  // stale id never reaches a body that reuses the slot.
  struct Slot {
    std::uint32_t generation = 0;
    std::unique_ptr<Body> body;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t count = 0;

  // Pairs are stored with the smaller id in a, so the order in which Bullet names the two bodies
  // makes no difference. Comparison goes by a, then b.
  struct PairKey {
    BodyId a, b;
    auto operator<=>(const PairKey&) const = default;
  };
  std::vector<PairKey> touching;  // sorted

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    // Static bodies only need new bounds when they are moved (SetPose does it).
    world.setForceUpdateAllAabbs(false);
  }
};

// Takes full edge lengths: a size of (2, 4, 6) becomes half extents of (1, 2, 3).
Shape Shape::Box(glm::vec3 size, glm::vec3 c) { return BoxHalfExtents(size * 0.5f, c); }
Shape Shape::BoxHalfExtents(glm::vec3 h, glm::vec3 c) {
  Shape s;
  s.kind = Kind::Box;
  s.halfExtents = h;
  s.center = c;
  return s;
}
Shape Shape::Sphere(float r, glm::vec3 c) {
  Shape s;
  s.kind = Kind::Sphere;
  s.radius = r;
  s.center = c;
  return s;
}
Shape Shape::Capsule(float r, float h, glm::vec3 c) {
  Shape s;
  s.kind = Kind::Capsule;
  s.radius = r;
  s.height = h;
  s.center = c;
  return s;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Bodies must leave the world first, because the slots are destroyed before the Bullet world,
// which would otherwise still hold pointers to them.
PhysicsWorld::~PhysicsWorld() {
  for (auto& slot : impl_->slots)
    if (slot.body && slot.body->inWorld) impl_->world.removeRigidBody(slot.body->rigid.get());
}

// Splits the id and checks both halves: 0x0000000200000005 means slot 5, generation 2. The result
// is nullptr if that slot is empty or has moved on to generation 3.
PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const {
  const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(id >> 32);
  if (id == kNoBody || index >= impl_->slots.size()) return nullptr;
  const auto& slot = impl_->slots[index];
  if (slot.generation != generation || !slot.body) return nullptr;
  return slot.body.get();
}

namespace {

// Used for new bodies and for type changes. A body already in the world must be detached around
// the call, as SetType does.
void ApplyType(btRigidBody& rb, BodyType type, float mass, btCollisionShape& shape) {
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
  if (type == BodyType::Dynamic) {
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    rb.setCollisionFlags(flags);
    rb.setMassProps(mass, inertia);
    // The forced call is needed because the ordinary setter does not leave DISABLE_DEACTIVATION,
    // which a formerly kinematic body still carries.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  } else {
    rb.setMassProps(0, btVector3(0, 0, 0));  // sets CF_STATIC_OBJECT
    flags = rb.getCollisionFlags();
    if (type == BodyType::Kinematic) {
      rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body must not fall asleep, as its moves come from outside and Bullet has to
      // work out its velocity at each step.
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  rb.updateInertiaTensor();
  rb.clearForces();
}

}  // namespace

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  auto& im = *impl_;
  std::uint32_t index;
  if (!im.freeSlots.empty()) {
    index = im.freeSlots.back();
    im.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(im.slots.size());
    im.slots.emplace_back();
    // Generations start at 1, so even the first id, for slot 0, is 4294967296 and not 0.
    im.slots.back().generation = 1;
  }
  auto& slot = im.slots[index];
  slot.body = std::make_unique<Body>();
  Body& b = *slot.body;
  b.id = (static_cast<BodyId>(slot.generation) << 32) | index;
  b.user = desc.user;
  b.type = desc.type;
  // Zero, negative and NaN masses all fall back to 1.
  b.mass = desc.mass > 0.0f ? desc.mass : 1.0f;
  b.layer = desc.layer;
  b.collidesWith = desc.collidesWith;
  b.enabled = desc.enabled;
  b.center = desc.shape.center;
  b.shape = MakeShape(desc.shape);

  // Mass 0 is only a placeholder until ApplyType sets the real one. With no motion state, poses
  // are read from and written to the body's world transform directly.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserPointer(&b);
  ApplyType(*b.rigid, b.type, b.mass, *b.shape);
  ++im.count;
  // The id and slot must be filled in by now, since SetPose looks the body up. Placing it before
  // Attach lets it enter the broadphase where it belongs instead of at the origin.
  SetPose(b.id, Pose{desc.position, desc.rotation}, true);
  if (b.enabled) Attach(b);
  return b.id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Body* b = Find(id);
  if (!b) return;
  Detach(*b);
  auto& im = *impl_;
  const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  im.slots[index].body.reset();
  // Raising the generation makes every copy of the old id fail in Find before the slot is reused.
  // On wrapping from 0xffffffff to 0 it skips to 1.
  ++im.slots[index].generation;
  if (im.slots[index].generation == 0) im.slots[index].generation = 1;
  im.freeSlots.push_back(index);
  --im.count;
}

bool PhysicsWorld::IsValid(BodyId id) const { return Find(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->count; }

void PhysicsWorld::Attach(Body& b) {
  if (b.inWorld) return;
  impl_->world.addRigidBody(b.rigid.get(), AsFilter(b.layer), AsFilter(b.collidesWith));
  b.inWorld = true;
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

void PhysicsWorld::Detach(Body& b) {
  if (!b.inWorld) return;
  impl_->world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
  ForgetTouching(b.id);
}

// Without this a body taken out and put back while overlapping another would count as still
// touching and give no new event. Erasing keeps the order, which the binary search in Step relies
// on.
void PhysicsWorld::ForgetTouching(BodyId id) {
  auto& t = impl_->touching;
  std::erase_if(t, [id](const Impl::PairKey& k) { return k.a == id || k.b == id; });
}

// A disabled body keeps its slot, id, pose and velocity, and only leaves the simulation and ray
// casts.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Body* b = Find(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  if (enabled)
    Attach(*b);
  else
    Detach(*b);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  const Body* b = Find(id);
  return b && b->enabled;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
  Body* b = Find(id);
  if (!b || b->type == type) return;
  // Bullet decides a body's broadphase group and gravity when it is added, so the
  // body goes out and back in.
  const bool wasIn = b->inWorld;
  Detach(*b);
  b->type = type;
  ApplyType(*b->rigid, type, b->mass, *b->shape);
  // Drops any kinematic move still waiting for a step, so the change of type does not turn it into
  // velocity.
  b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
  if (wasIn) Attach(*b);
}

BodyType PhysicsWorld::GetType(BodyId id) const {
  const Body* b = Find(id);
  return b ? b->type : BodyType::Static;
}

std::uint64_t PhysicsWorld::GetUser(BodyId id) const {
  const Body* b = Find(id);
  return b ? b->user : 0;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose, bool teleport) {
  Body* b = Find(id);
  if (!b) return;
  const btQuaternion rot = ToBt(glm::normalize(pose.rotation));
  // Bullet's origin is the centre of the shape, not the object's position. With position 0, centre
  // (0, 1, 0) and a quarter turn about z, it lies at (-1, 0, 0). GetPose subtracts the same
  // offset.
  const btVector3 origin = ToBt(pose.position + pose.rotation * b->center);
  const btTransform t(rot, origin);
  btRigidBody& rb = *b->rigid;
  rb.setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the world
  // transform. An ordinary move leaves the old value: 0.1 units in a step of 0.02 gives 5 units
  // per second, which pushes what it meets. A teleport closes the gap and gives no velocity.
  if (b->type != BodyType::Kinematic || teleport || !b->inWorld) rb.setInterpolationWorldTransform(t);
  if (b->type == BodyType::Dynamic) rb.activate(true);
  // Automatic bounds updates are limited to active bodies, so a moved static body would otherwise
  // be found at its old place.
  if (b->inWorld) impl_->world.updateSingleAabb(&rb);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const Body* b = Find(id);
  if (!b) return {};
  const btTransform& t = b->rigid->getWorldTransform();
  Pose p;
  p.rotation = ToGlm(t.getRotation());
  p.position = ToGlm(t.getOrigin()) - p.rotation * b->center;
  return p;
}

void PhysicsWorld::ApplyImpulse(BodyId id, glm::vec3 impulse) {
  Body* b = Find(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rigid->activate(true);
  b->rigid->applyCentralImpulse(ToBt(impulse));
}

void PhysicsWorld::ApplyImpulseAt(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
  Body* b = Find(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rigid->activate(true);
  // Bullet expects the point relative to the centre of mass, which is the shape's centre. An
  // offset from it adds spin as well as speed.
  b->rigid->applyImpulse(ToBt(impulse), ToBt(worldPoint) - b->rigid->getCenterOfMassPosition());
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const Body* b = Find(id);
  return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 v) {
  Body* b = Find(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rigid->activate(true);
  b->rigid->setLinearVelocity(ToBt(v));
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  impl_->world.setGravity(ToBt(g));
  // Setting the world's gravity does not reach sleeping bodies, so each dynamic body gets it here
  // and is woken. Otherwise one at rest would ignore the change until disturbed.
  for (auto& slot : impl_->slots)
    if (slot.body && slot.body->type == BodyType::Dynamic) {
      slot.body->rigid->setGravity(ToBt(g));
      slot.body->rigid->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
  auto& im = *impl_;
  newContacts_.clear();
  // Also rejects NaN. The events of the previous step are gone by now, but the touching list
  // stays, so a skipped step causes no repeated events.
  if (!(dt > 0.0f)) return;

  for (auto& slot : im.slots) {
    Body* b = slot.body.get();
    if (!b || !b->inWorld) continue;
    // The solver changes velocities on impact: a ball landing at 5 units per second may already be
    // at rest after the step.
    b->preLinear = b->rigid->getLinearVelocity();
    b->preAngular = b->rigid->getAngularVelocity();
    b->preCenter = b->rigid->getCenterOfMassPosition();
  }

  // maxSubSteps 0: exactly one internal step of dt, no interpolation.
  im.world.stepSimulation(dt, 0);

  std::vector<Impl::PairKey> now;
  std::vector<const btPersistentManifold*> manifolds;
  const int n = im.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* a = static_cast<const Body*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<const Body*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    Impl::PairKey key{std::min(a->id, b->id), std::max(a->id, b->id)};
    // Without a previous contact, a gap of 0.015 with no impulse does not count, and 0.008 starts
    // one. If the gap then returns to 0.015 the pair stays touching and gives no second event.
    const bool wasTouching = std::binary_search(im.touching.begin(), im.touching.end(), key);
    bool touches = wasTouching;
    for (int p = 0; p < m->getNumContacts() && !touches; ++p)
      touches = Touches(m->getContactPoint(p));
    if (!touches) continue;
    now.push_back(key);
    if (!wasTouching) manifolds.push_back(m);
  }
  std::sort(now.begin(), now.end());
  // A pair with more than one manifold would appear several times; the event loop below guards
  // against the same case.
  now.erase(std::unique(now.begin(), now.end()), now.end());

  for (const btPersistentManifold* m : manifolds) {
    auto* b0 = static_cast<const Body*>(m->getBody0()->getUserPointer());
    auto* b1 = static_cast<const Body*>(m->getBody1()->getUserPointer());
    const bool swap = b1->id < b0->id;
    const Body* a = swap ? b1 : b0;
    const Body* b = swap ? b0 : b1;
    if (std::any_of(newContacts_.begin(), newContacts_.end(),
                    [&](const ContactEvent& e) { return e.a == a->id && e.b == b->id; }))
      continue;

    btVector3 point(0, 0, 0);
    btVector3 normal(0, 0, 0);
    int used = 0;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      if (!Touches(cp)) continue;
      point += (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5);
      normal += cp.m_normalWorldOnB;  // points from body1 towards body0
      ++used;
    }
    // At least one point was counted, because only pairs with a point that passed Touches got into
    // manifolds.
    point /= btScalar(used);
    if (normal.length2() > btScalar(1e-12)) normal.normalize();
    // The normal now points from b towards a, whichever way round Bullet held the pair.
    if (swap) normal = -normal;

    auto velocityAt = [&point](const Body& body) {
      // Velocity of the body at the contact point, spin included: a spin of 2 about z with the
      // point 0.5 below the centre adds (1, 0, 0).
      return body.preLinear + body.preAngular.cross(point - body.preCenter);
    };
    // A kinematic body's velocity is worked out during the step from its move.
    auto velocityOf = [&](const Body& body) {
      if (body.type == BodyType::Kinematic)
        return body.rigid->getLinearVelocity() +
               body.rigid->getAngularVelocity().cross(point - body.rigid->getCenterOfMassPosition());
      return velocityAt(body);
    };

    ContactEvent e;
    e.a = a->id;
    e.b = b->id;
    e.userA = a->user;
    e.userB = b->user;
    e.point = ToGlm(point);
    e.normal = ToGlm(normal);
    // Velocity of a as seen from b. If a falls at 5 onto a resting b this is (0, -5, 0) against a
    // normal of (0, 1, 0), so a negative dot product means they were closing.
    e.relativeVelocity = ToGlm(velocityOf(*a) - velocityOf(*b));
    newContacts_.push_back(e);
  }
  std::sort(newContacts_.begin(), newContacts_.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  // Pairs that no longer touch drop out here, so meeting again later counts as a new contact.
  im.touching = std::move(now);
}

namespace {

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
  FilteredRay(const btVector3& from, const btVector3& to, std::uint32_t layers,
              std::span<const btCollisionObject* const> ignore)
      : ClosestRayResultCallback(from, to), layers_(layers), ignore_(ignore) {}

  // Replaces Bullet's two-way filter: only the body's own layer is tested against the ray's mask,
  // and its collidesWith plays no part.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers_)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return std::find(ignore_.begin(), ignore_.end(), obj) == ignore_.end();
  }

  std::uint32_t layers_;
  std::span<const btCollisionObject* const> ignore_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layers, std::span<const BodyId> ignore) const {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with zero lengths and distances.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  // The callback only views this list, so it has to outlive the ray test. Ids that no longer exist
  // are left out.
  std::vector<const btCollisionObject*> skip;
  skip.reserve(ignore.size());
  for (BodyId id : ignore)
    if (const Body* b = Find(id)) skip.push_back(b->rigid.get());
  FilteredRay cb(from, to, layers, skip);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  const auto* body = static_cast<const Body*>(cb.m_collisionObject->getUserPointer());
  RayHit hit;
  hit.body = body->id;
  hit.user = body->user;
  hit.point = ToGlm(cb.m_hitPointWorld);
  btVector3 nrm = cb.m_hitNormalWorld;
  if (nrm.length2() > btScalar(1e-12)) nrm.normalize();
  hit.normal = ToGlm(nrm);
  // The direction was normalised, so its length does not matter: a fraction of 0.25 with a maximum
  // of 40 is a distance of 10.
  hit.distance = float(cb.m_closestHitFraction) * maxDistance;
  return hit;
}

}  // namespace engine
