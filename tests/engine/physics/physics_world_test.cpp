/*
 * Drives the physics world directly, with no scene or engine: bodies are made from a BodyDesc and
 * afterwards addressed by BodyId. Ray tests query a world that has never been stepped. The body
 * and contact tests advance it with Step, then read poses, velocities and the new contacts of that
 * step. Expected values are worked out by hand from shape sizes and from free fall at 9.81, with
 * tolerances wide enough for the step length.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

// Fifty steps make a second, so the loops of 25, 50 and 150 below last 0.5, 1 and 3 seconds.
constexpr float kStep = 0.02f;

// The user value comes back in ray hits and contact events, which lets a test tell bodies apart
// without their ids.
BodyDesc Box(glm::vec3 pos, glm::vec3 size, BodyType type = BodyType::Static, std::uint64_t user = 0) {
  BodyDesc d;
  d.shape = Shape::Box(size);
  d.position = pos;
  d.type = type;
  d.user = user;
  return d;
}

// The top face is at y = 0, so a unit box at rest has its centre at 0.5.
BodyId Ground(PhysicsWorld& w) { return w.CreateBody(Box({0, -0.5f, 0}, {40, 1, 40}, BodyType::Static, 1)); }

// Boxes of size 1 centred on +Z at 5, 10 and 20: surfaces facing the origin at 4.5, 9.5, 19.5.
struct RayScene {
  // Must stay the first member: members are initialised in order of declaration, and the ids below
  // are made by calling it.
  PhysicsWorld w;
  BodyId near = w.CreateBody(Box({0, 0, 5}, glm::vec3(1), BodyType::Static, 5));
  // The three boxes differ in type, so the ray tests cover static, kinematic and dynamic bodies
  // alike.
  BodyId mid = w.CreateBody(Box({0, 0, 10}, glm::vec3(1), BodyType::Kinematic, 10));
  BodyId far = w.CreateBody(Box({0, 0, 20}, glm::vec3(1), BodyType::Dynamic, 20));
};

TEST(PhysicsRay, LengthLimitAndFirstHit) {
  RayScene s;
  struct Case {
    const char* name;
    glm::vec3 origin, dir;
    float length;
    std::uint64_t user;  // 0: miss
    float distance;
  };
  // From z = 7 the middle box's face at 9.5 is 2.5 away. Looking back from 30, the far box's rear
  // face at 20.5 is 9.5 away.
  const Case cases[] = {
      {"short of the first surface", {0, 0, 0}, {0, 0, 1}, 4.49f, 0, 0},
      {"just reaches it", {0, 0, 0}, {0, 0, 1}, 4.51f, 5, 4.5f},
      {"long ray stops at the nearest", {0, 0, 0}, {0, 0, 1}, 100, 5, 4.5f},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 100, 5, 4.5f},
      {"from between the boxes", {0, 0, 7}, {0, 0, 1}, 100, 10, 2.5f},
      {"from beyond, looking back", {0, 0, 30}, {0, 0, -1}, 100, 20, 9.5f},
      {"past the side", {2, 0, 0}, {0, 0, 1}, 100, 0, 0},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = s.w.RayCast(c.origin, c.dir, c.length);
    if (c.user == 0) {
      EXPECT_FALSE(hit.has_value());
      // Leaving here also keeps the zero direction away from the normalize calls below, which
      // would yield NaN.
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, c.user);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Distance is in world units, not in multiples of the direction: with a direction of length 7
    // the hit is still at 4.5. The point must agree with it.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.dir) * c.distance)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(c.dir)), -1.0f, 1e-3f);
  }
}

TEST(PhysicsRay, IgnoredBodiesAndLayers) {
  RayScene s;
  const BodyId skipNear[] = {s.near};
  // The near box stays in the world, but the ray passes through it and stops at the next one.
  auto hit = s.w.RayCast({0, 0, 0}, {0, 0, 1}, 100, kDefaultRaycastLayers, skipNear);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, s.mid);

  // Its face at 1.5 is nearer than any other, so the layer mask alone decides whether the ray
  // stops there.
  BodyDesc ghost = Box({0, 0, 2}, glm::vec3(1), BodyType::Static, 99);
  ghost.layer = kLayerIgnoreRaycast;
  s.w.CreateBody(ghost);
  hit = s.w.RayCast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 5u) << "default layers skip the ignore-raycast layer";
  hit = s.w.RayCast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 99u);
}

TEST(PhysicsRay, ShapeSizesAndCentreOffsets) {
  struct Case {
    const char* name;
    Shape shape;
    glm::quat rotation;
    float rayX;      // a ray straight down from (rayX, 10, 0)
    float distance;
  };
  const glm::quat none(1, 0, 0, 0);
  // A quarter turn about Z takes local +Y to world -X.
  const glm::quat onSide = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Each distance is 10 minus the height of the surface under the ray. The capsule of height 3
  // tops out at 1.5, giving 8.5. On its side it is straight for x from -1 to 1, so at 0.9 its
  // surface is at 0.5, giving 9.5. The last box's offset (0, 2, 0) turns into (-2, 0, 0), which is
  // why that ray comes down at x = -2.
  const Case cases[] = {
      {"box by size", Shape::Box({2, 4, 2}), none, 0, 8},
      {"box by half extents", Shape::BoxHalfExtents({1, 3, 1}), none, 0, 7},
      {"box raised by its centre", Shape::Box({2, 4, 2}, {0, 1, 0}), none, 0, 7},
      {"sphere", Shape::Sphere(1.5f), none, 0, 8.5f},
      {"sphere offset", Shape::Sphere(1.0f, {0, -2, 0}), none, 0, 11},
      {"capsule height is end to end", Shape::Capsule(0.5f, 3.0f), none, 0, 8.5f},
      {"capsule on its side", Shape::Capsule(0.5f, 3.0f), onSide, 0.9f, 9.5f},
      {"centre follows the rotation", Shape::Box(glm::vec3(1), {0, 2, 0}), onSide, -2, 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    BodyDesc d;
    d.shape = c.shape;
    d.rotation = c.rotation;
    d.user = 7;
    w.CreateBody(d);
    auto hit = w.RayCast({c.rayX, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  }
}

TEST(PhysicsBodies, DisabledAndDestroyedBodiesAreNotHit) {
  PhysicsWorld w;
  const BodyId wall = w.CreateBody(Box({0, 0, 5}, glm::vec3(1), BodyType::Static, 3));
  const BodyId back = w.CreateBody(Box({0, 0, 8}, glm::vec3(1), BodyType::Static, 4));
  // The wall's face at 4.5 hides the back box's at 7.5, so a hit on the back box shows the ray
  // went through the disabled wall.
  w.SetEnabled(wall, false);
  auto hit = w.RayCast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, back);

  // A disabled dynamic body does not fall and nothing lands on it.
  const BodyId ground = Ground(w);
  const BodyId crate = w.CreateBody(Box({0, 3, 0}, glm::vec3(1), BodyType::Dynamic, 5));
  w.SetEnabled(ground, false);
  w.SetEnabled(crate, false);
  // In this second an enabled crate would fall about 4.9 units.
  for (int i = 0; i < 50; ++i) w.Step(kStep);
  EXPECT_FLOAT_EQ(w.GetPose(crate).position.y, 3.0f);

  // Moved while disabled, found at the new place once enabled again.
  w.SetPose(wall, {{0, 0, 2}, glm::quat(1, 0, 0, 0)});
  w.SetEnabled(wall, true);
  hit = w.RayCast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  // Centred at 2, the wall has its face at 1.5.
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

  w.DestroyBody(wall);
  EXPECT_FALSE(w.IsValid(wall));
  hit = w.RayCast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, back);
  // The freed slot is reused; the stale id must not reach the new body.
  const BodyId reuse = w.CreateBody(Box({0, 0, 3}, glm::vec3(1)));
  // An id must hold more than the slot, or the old one would now name the new body.
  EXPECT_NE(reuse, wall);
  // Calls with a stale id are accepted and do nothing.
  w.SetEnabled(wall, false);
  w.DestroyBody(wall);
  EXPECT_TRUE(w.IsEnabled(reuse));
  // Back, ground, crate and the new box. Disabled bodies still count, destroyed ones do not.
  EXPECT_EQ(w.BodyCount(), 4u);
}

TEST(PhysicsBodies, KinematicSwitchedToDynamicTakesImpulseAndFalls) {
  PhysicsWorld w;
  Ground(w);
  const BodyId prop = w.CreateBody(Box({0, 5, 0}, glm::vec3(1), BodyType::Kinematic, 2));
  for (int i = 0; i < 25; ++i) w.Step(kStep);
  EXPECT_FLOAT_EQ(w.GetPose(prop).position.y, 5.0f) << "kinematic ignores gravity";
  w.ApplyImpulse(prop, {5, 0, 0});
  w.Step(kStep);
  EXPECT_FLOAT_EQ(w.GetPose(prop).position.x, 0.0f) << "kinematic ignores impulses";

  w.SetType(prop, BodyType::Dynamic);
  w.ApplyImpulse(prop, {5, 0, 0});  // mass 1: 5 m/s sideways
  // Exactly 5, not 10: the impulse given while kinematic was dropped, not saved up for the switch.
  EXPECT_NEAR(w.GetLinearVelocity(prop).x, 5.0f, 1e-4f);
  for (int i = 0; i < 25; ++i) w.Step(kStep);  // 0.5 s
  const Pose p = w.GetPose(prop);
  EXPECT_NEAR(p.position.x, 2.5f, 0.1f);
  // Half a second of free fall is about 1.23 units. Stepping in 0.02 s pieces falls about 0.05
  // further than the formula, which the tolerance allows for.
  EXPECT_NEAR(p.position.y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  for (int i = 0; i < 200; ++i) w.Step(kStep);
  EXPECT_NEAR(w.GetPose(prop).position.y, 0.5f, 0.05f) << "comes to rest on the ground";
}

TEST(PhysicsBodies, EachStepIsOneFixedStepOfGravity) {
  PhysicsWorld w;
  // Alone in its world, so no contact can disturb the figures.
  const BodyId ball = w.CreateBody([] {
    BodyDesc d;
    d.shape = Shape::Sphere(0.5f);
    d.position = {0, 10, 0};
    d.type = BodyType::Dynamic;
    return d;
  }());
  // Semi-implicit Euler, one step per call: v = g dt, then y += v dt.
  w.Step(kStep);
  EXPECT_NEAR(w.GetLinearVelocity(ball).y, -9.81f * kStep, 1e-5f);
  // The new velocity already moves the ball within the same step, by 0.0039. Had the old velocity
  // been used, it would still be at 10.
  EXPECT_NEAR(w.GetPose(ball).position.y, 10.0f - 9.81f * kStep * kStep, 1e-5f);
  w.Step(0.1f);  // any length is still a single step
  EXPECT_NEAR(w.GetLinearVelocity(ball).y, -9.81f * (kStep + 0.1f), 1e-4f);
  w.Step(0.0f);
  EXPECT_NEAR(w.GetLinearVelocity(ball).y, -9.81f * (kStep + 0.1f), 1e-4f) << "a zero step does nothing";
}

TEST(PhysicsBodies, PosesRoundTripAndKinematicBodiesFollowThem) {
  PhysicsWorld w;
  BodyDesc d;
  d.shape = Shape::Capsule(0.3f, 1.8f, {0, 0.9f, 0});  // a person standing on its origin
  d.type = BodyType::Kinematic;
  const BodyId person = w.CreateBody(d);
  const Pose target{{1, 2, 3}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0)))};
  w.SetPose(person, target);
  w.Step(kStep);
  // The shape's centre lies 0.9 above the origin, so this also checks that the pose returned is
  // the origin's and not the shape centre's.
  const Pose got = w.GetPose(person);
  EXPECT_NEAR(glm::length(got.position - target.position), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(got.rotation, target.rotation)), 1.0f, 1e-5f);

  // A kinematic body moved each step pushes a dynamic one out of its way.
  PhysicsWorld pushWorld;
  Ground(pushWorld);
  const BodyId pusher = pushWorld.CreateBody(Box({-2, 0.5f, 0}, glm::vec3(1), BodyType::Kinematic));
  const BodyId crate = pushWorld.CreateBody(Box({0, 0.5f, 0}, glm::vec3(1), BodyType::Dynamic));
  for (int i = 0; i < 100; ++i) {
    // Set before each Step and worked out from i, so rounding errors do not add up. At 0.04 per
    // 0.02 s the pusher moves at 2 m/s, closes the gap of 1 unit, and ends at x = 2.
    pushWorld.SetPose(pusher, {{-2 + 0.04f * float(i + 1), 0.5f, 0}, glm::quat(1, 0, 0, 0)});
    pushWorld.Step(kStep);
  }
  EXPECT_GT(pushWorld.GetPose(crate).position.x, 1.5f);
  // The crate's resistance must not hold back a kinematic body.
  EXPECT_NEAR(pushWorld.GetPose(pusher).position.x, 2.0f, 1e-5f);
}

TEST(PhysicsContacts, OneNoticePerContact) {
  PhysicsWorld w;
  const BodyId ground = Ground(w);
  const BodyId crate = w.CreateBody(Box({0, 2, 0}, glm::vec3(1), BodyType::Dynamic, 42));
  int notices = 0;
  int firstStep = -1;
  ContactEvent first;
  for (int i = 0; i < 150; ++i) {  // falls for about half a second, then rests
    w.Step(kStep);
    // Read after each step, since the list holds the contacts that began in that step.
    for (const ContactEvent& e : w.NewContacts()) {
      if (notices++ == 0) first = e, firstStep = i;
    }
  }
  ASSERT_EQ(notices, 1);
  // The drop of 1.5 m takes about 0.55 s, near step 27. A notice by step 15 would mean contact was
  // reported while the crate was still well above the ground.
  EXPECT_GT(firstStep, 15);
  // The smaller id comes first, whichever body moved. Code that cares about a particular body has
  // to check which side it is on, as below.
  EXPECT_EQ(first.a, std::min(ground, crate));
  EXPECT_EQ(first.b, std::max(ground, crate));
  EXPECT_EQ(first.a == crate ? first.userA : first.userB, 42u);
  EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
  // Fell 1.5 m: about 5.4 m/s downwards at the impact.
  const glm::vec3 crateRel = first.a == crate ? first.relativeVelocity : -first.relativeVelocity;
  EXPECT_NEAR(crateRel.y, -std::sqrt(2 * 9.81f * 1.5f), 0.5f);
  const glm::vec3 crateNormal = first.a == crate ? first.normal : -first.normal;
  EXPECT_NEAR(crateNormal.y, 1.0f, 1e-3f) << "normal points towards the crate";

  // Lifted off and landing again: a second notice.
  w.ApplyImpulse(crate, {0, 6, 0});
  notices = 0;
  for (int i = 0; i < 150; ++i) {
    w.Step(kStep);
    notices += int(w.NewContacts().size());
  }
  EXPECT_EQ(notices, 1);

  // Disabled and enabled again while touching counts as a new contact.
  w.SetEnabled(crate, false);
  w.SetEnabled(crate, true);
  w.Step(kStep);
  EXPECT_EQ(w.NewContacts().size(), 1u);
}

TEST(PhysicsContacts, OnlyPairsThatCanMoveEachOther) {
  PhysicsWorld w;
  Ground(w);
  // A kinematic prop resting in the ground is no contact until it turns dynamic.
  const BodyId prop = w.CreateBody(Box({0, 0.45f, 0}, glm::vec3(1), BodyType::Kinematic));
  BodyDesc other = Box({5, 2, 0}, glm::vec3(1), BodyType::Dynamic);
  other.layer = 1u << 3;
  other.collidesWith = kAllLayers & ~kLayerDefault;  // falls through the default layer
  const BodyId ghost = w.CreateBody(other);
  int notices = 0;
  for (int i = 0; i < 50; ++i) {
    w.Step(kStep);
    notices += int(w.NewContacts().size());
  }
  EXPECT_EQ(notices, 0);
  // A second of free fall takes it from 2 to about -2.9, straight through the ground.
  EXPECT_LT(w.GetPose(ghost).position.y, -1.0f);

  w.SetType(prop, BodyType::Dynamic);
  // The overlap is not new, yet the change of type must make it count as a contact that has just
  // begun.
  w.Step(kStep);
  ASSERT_EQ(w.NewContacts().size(), 1u);
  EXPECT_TRUE(w.NewContacts()[0].a == prop || w.NewContacts()[0].b == prop);
}

TEST(PhysicsContacts, ImpulseAtAPointSpins) {
  PhysicsWorld w;
  // Without gravity, all motion below comes from the one impulse.
  w.SetGravity({0, 0, 0});
  const BodyId stick = w.CreateBody(Box({0, 0, 0}, {0.2f, 2, 0.2f}, BodyType::Dynamic));
  w.ApplyImpulseAt(stick, {1, 0, 0}, {0, 1, 0});  // strike the top end sideways
  for (int i = 0; i < 10; ++i) w.Step(kStep);
  const Pose p = w.GetPose(stick);
  // An off-centre blow still gives the full 1 m/s, so the stick drifts about 0.2 units in 0.2 s.
  EXPECT_GT(p.position.x, 0.1f);
  // The dot product is the cosine of half the angle turned, so 0.999 asks for a turn of more than
  // about 5 degrees.
  EXPECT_LT(std::abs(glm::dot(p.rotation, glm::quat(1, 0, 0, 0))), 0.999f) << "it turned";
  w.SetLinearVelocity(stick, {0, 0, 0});
  EXPECT_FLOAT_EQ(glm::length(w.GetLinearVelocity(stick)), 0.0f);
}

}  // namespace
}  // namespace engine
