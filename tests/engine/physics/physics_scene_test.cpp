// Colliders and rigidbodies on scene objects, driven by the engine's frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the notices it hears and keeps the last one.
struct Hits : Component {
  int count = 0;
  Collision last;
  // Kept as a Handle so that it can outlive the object: a Handle tests false once its object has
  // been destroyed.
  Handle<Object> lastOther;
  void OnCollisionEnter(const Collision& c) override {
    ++count;
    last = c;
    lastOther = c.other;
  }
};

// Destroys whatever it runs into, at once, from inside the notice.
struct Crusher : Component {
  // DestroyImmediate removes the other object before this call returns, while physics is still
  // handing out notices.
  void OnCollisionEnter(const Collision& c) override { world()->DestroyImmediate(c.other); }
};

// Gives each test its own engine, world and temporary directory, so bodies and files do not leak
// between tests. SetUp creates the directories before the engine that is configured with them, and
// TearDown destroys the engine before it deletes them. Tests place objects through the helpers,
// advance time with Run and look at the result with rays or transforms.
class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes running at the same time out of each other's
    // directories.
    dir_ = std::filesystem::temp_directory_path() / ("sf-physics-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "assets" / "scenes");
    EngineConfig cfg;
    cfg.dataDir = (dir_ / "data").string();
    cfg.assetsDir = (dir_ / "assets").string();
    cfg.seed = 1;
    eng_ = std::make_unique<Engine>(cfg);
    // The engine owns the subsystem; physics_ is a plain pointer into it and is valid until eng_
    // is reset.
    physics_ = static_cast<PhysicsSystem*>(eng_->AddSubsystem(std::make_unique<PhysicsSystem>()));
  }
  void TearDown() override {
    eng_.reset();
    std::filesystem::remove_all(dir_);
  }

  World& world() { return eng_->world(); }
  void Run(float seconds) {
    // Rounds to the nearest whole frame because the division may land just below it: 0.5 seconds
    // must give 30 frames, not 29.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) eng_->Frame(kFrame);
  }
  Object* Box(const char* name, Vec3 pos, Vec3 size = Vec3(1), Object* parent = nullptr) {
    // The size is set after the component has been added to an active object, so the collider
    // exists with its default size for a moment. The sync below lets a test cast rays at the box
    // without running a frame.
    Object* o = world().CreateObject(name, parent);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    // Sizes are read when the body is made, at once or at the next sync.
    Physics::SyncTransforms();
    return o;
  }
  // The centre is half the height below zero, so the top face lies at y = 0. Resting heights
  // follow from that: a ball of radius 0.5 settles with its centre at 0.5.
  Object* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  // A dynamic ball whose fields are set before it joins the world.
  Object* Ball(Vec3 pos, float radius = 0.5f) {
    Object* o = world().CreateObject("Ball");
    // Inactive while it is being put together, so collider, radius and Rigidbody are in place when
    // SetActive(true) brings it into physics.
    o->SetActive(false);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<Rigidbody>();
    o->SetActive(true);
    return o;
  }
  bool Ray(Vec3 origin, Vec3 dir, float length, RaycastHit& hit) { return Physics::Raycast(origin, dir, length, hit); }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> eng_;
  PhysicsSystem* physics_ = nullptr;
};

// Surfaces along +Z: A's near face is at 5 - 0.5 = 4.5 and B's at 9.5. C is 1 * 2 * 1.5 = 3 units
// wide, so its face is at 20 - 1.5 = 18.5. The distances in the table are these minus the ray's
// starting z, for example 18.5 - 12 = 6.5 for C.
TEST_F(PhysicsScene, RaycastLengthScaleAndOrder) {
  Object* a = Box("A", {0, 0, 5});
  Object* b = Box("B", {0, 0, 10});
  // A box of size 1 on an object scaled by 2 under a parent scaled by 1.5: 3 units wide.
  Object* holder = world().CreateObject("Holder");
  holder->transform().SetLocalScale(Vec3(1.5f));
  Object* c = world().CreateObject("C", holder);
  c->transform().SetLocalScale(Vec3(2));
  c->transform().SetPosition({0, 0, 20});
  c->AddComponent<BoxCollider>();
  eng_->Frame(kFrame);

  struct Case {
    const char* name;
    Vec3 origin;
    float length;
    Object* expect;
    float distance;
  };
  const Case cases[] = {
      {"short of the first surface", {0, 0, 0}, 4.49f, nullptr, 0},
      {"just reaches it", {0, 0, 0}, 4.51f, a, 4.5f},
      {"no end", {0, 0, 0}, Physics::kInfinity, a, 4.5f},
      {"between A and B", {0, 0, 6}, 100, b, 3.5f},
      {"scaled box is wider", {0, 0, 12}, 100, c, 6.5f},
      {"scaled box out of reach", {0, 0, 12}, 6.4f, nullptr, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RaycastHit hit;
    const bool got = Ray(k.origin, {0, 0, 1}, k.length, hit);
    ASSERT_EQ(got, k.expect != nullptr);
    // A miss leaves nothing to compare, so the fields of hit are looked at only after a hit.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject, k.expect);
    EXPECT_EQ(hit.transform, &k.expect->transform());
    // Asking for the base type Collider finds the BoxCollider, so the check need not know the
    // shape.
    EXPECT_EQ(hit.collider, k.expect->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, k.origin.z + k.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }

  // Hits come back nearest first.
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 18);
  ASSERT_EQ(all.size(), 2u) << "C's surface at 18.5 is out of reach";
  EXPECT_EQ(all[0].gameObject, a);
  EXPECT_EQ(all[1].gameObject, b);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
}

TEST_F(PhysicsScene, MovedCollidersAreHitWhereTheirObjectsNowAre) {
  struct Case {
    const char* name;
    bool rigidbody;  // kinematic Rigidbody, or none (static scenery that moves)
  };
  // No physics step at all: the frame start alone brings colliders up to date.
  eng_->time().fixedDeltaTime = 1000;
  for (const Case& k : {Case{"kinematic", true}, Case{"static", false}}) {
    SCOPED_TRACE(k.name);
    Object* o = Box("Mover", {0, 0, 5});
    if (k.rigidbody) o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    eng_->Frame(kFrame);
    RaycastHit hit;
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 100, hit));

    o->transform().SetPosition({10, 0, 5});
    eng_->Frame(kFrame);
    EXPECT_FALSE(Ray({0, 0, 0}, {0, 0, 1}, 100, hit)) << "the old place is empty";
    ASSERT_TRUE(Ray({10, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.gameObject, o);

    // Within a frame a move shows after SyncTransforms, and a turn moves the faces.
    o->transform().SetPosition({20, 0, 5});
    o->transform().SetEulerAngles({0, 45, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Ray({20, 0, 0}, {0, 0, 1}, 100, hit));
    // After a 45 degree turn the ray meets an edge, not a face. The edge is half the square's
    // diagonal from the centre, sqrt(0.5) or about 0.707, which leaves about 4.293.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-3f);
    // Holds for both cases: a collider without a Rigidbody that has been moved also ends up with a
    // kinematic body.
    EXPECT_EQ(physics_->world().GetType(o->GetComponent<Collider>()->bodyId()), BodyType::Kinematic);
    // The next case starts at the same place, so a box left over from this one could answer its
    // rays.
    world().DestroyImmediate(o);
  }
}

TEST_F(PhysicsScene, DynamicBodyFallsAndDrivesItsObject) {
  Ground();
  Object* ball = Ball({0, 5, 0});
  Object* child = world().CreateObject("Marker", ball);
  child->transform().SetLocalPosition({0, 1, 0});
  Object* floating = Ball({5, 5, 0});
  // Set after the ball has joined the world, so this also covers a field changed on a live body.
  floating->GetComponent<Rigidbody>()->useGravity = false;

  // Half a second gives a drop of 0.5 * 9.81 * 0.25 = 1.23 units and a speed of 4.9, so the ball
  // should be near y = 3.77. The bounds are loose because a stepped simulation differs a little
  // from the formula.
  Run(0.5f);
  const float y = ball->transform().position().y;
  EXPECT_LT(y, 4.0f) << "a free fall covers 1.2 units in half a second";
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().y, -6.0f);
  EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -4.0f);
  EXPECT_NEAR(child->transform().position().y, y + 1, 1e-4f) << "children ride along";

  // The remaining fall ends about 0.96 seconds after the start, which leaves two seconds for the
  // ball to settle.
  Run(2.5f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "resting on the ground";
  EXPECT_NEAR(floating->transform().position().y, 5.0f, 1e-3f) << "no gravity, no fall";
  RaycastHit hit;
  ASSERT_TRUE(Ray({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.gameObject, ball);
  EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());

  // Moving a dynamic body's object from code puts the body there.
  ball->transform().SetPosition({-5, 3, 0});
  Run(0.1f);
  EXPECT_NEAR(ball->transform().position().x, -5, 1e-3f);
  // Being below 3 shows that the body stayed dynamic and went on falling from its new place.
  EXPECT_LT(ball->transform().position().y, 3.0f);
}

TEST_F(PhysicsScene, ColliderBelowARigidbodyGivesItsBody) {
  Ground();
  Object* prop = world().CreateObject("Prop");
  // Inactive until both children and the Rigidbody exist, so the parts enter the world as one body
  // rather than as separate colliders.
  prop->SetActive(false);
  prop->transform().SetPosition({0, 5, 0});
  Object* mesh = world().CreateObject("Mesh", prop);
  mesh->transform().SetLocalPosition({2, 0, 0});
  mesh->AddComponent<BoxCollider>();
  Object* handle = world().CreateObject("Handle", prop);
  handle->transform().SetLocalPosition({-2, 0, 0});
  handle->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* rb = prop->AddComponent<Rigidbody>();
  prop->SetActive(true);
  EXPECT_EQ(rb->mainCollider(), mesh->GetComponent<Collider>());

  Run(3);
  // The box sits at the prop's own height and only to the side, so its half size of 0.5 sets the
  // height at which the prop rests.
  EXPECT_NEAR(prop->transform().position().y, 0.5f, 0.05f) << "the offset box rests on the ground";
  EXPECT_NEAR(mesh->transform().position().x, 2, 0.05f);
  RaycastHit hit;
  for (Object* part : {mesh, handle}) {
    SCOPED_TRACE(part->name());
    ASSERT_TRUE(Ray(part->transform().position() + Vec3(0, 5, 0), {0, -1, 0}, 100, hit));
    // The collider still tells the two parts apart, while gameObject is the same for both.
    EXPECT_EQ(hit.collider, part->GetComponent<Collider>());
    EXPECT_EQ(hit.gameObject, prop) << "a hit names the Rigidbody's object";
  }
}

TEST_F(PhysicsScene, KinematicTurnedDynamicTakesAnImpulseAndFalls) {
  Ground();
  struct Case {
    const char* name;
    bool setter;
  };
  // The two ways of changing isKinematic must act alike. Nothing runs between the change and the
  // next AddForce, so a plain field assignment has to be noticed by that call itself.
  for (const Case& k : {Case{"SetIsKinematic", true}, Case{"field", false}}) {
    SCOPED_TRACE(k.name);
    Object* prop = Box("Prop", {0, 3, 0});
    auto* rb = prop->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->SetIsKinematic(true);
    // Were this large impulse kept and applied later, the velocity check after the switch would
    // fail.
    rb->AddForce({0, 0, 100}, ForceMode::Impulse);
    Run(0.5f);
    EXPECT_EQ(prop->transform().position(), Vec3(0, 3, 0)) << "kinematic: it neither falls nor takes impulses";

    if (k.setter)
      rb->SetIsKinematic(false);
    else
      rb->isKinematic = false;
    // 10 divided by the mass of 2 gives a speed of 5. Half a second later z is about 2.5, and the
    // fall of 1.23 units leaves y at about 1.77, both within the bounds below.
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 5, 1e-4f) << "an impulse divides by the mass, at once";
    Run(0.5f);
    const Vec3 p = prop->transform().position();
    EXPECT_GT(p.z, 1.5f);
    EXPECT_LT(p.y, 2.0f);
    world().DestroyImmediate(prop);
  }
}

TEST_F(PhysicsScene, CollisionEnterReachesBothObjectsOncePerContact) {
  Object* ground = Ground();
  auto* groundHits = ground->AddComponent<Hits>();
  Object* ball = Ball({0, 2, 0});
  auto* ballHits = ball->AddComponent<Hits>();
  auto* ballHits2 = ball->AddComponent<Hits>();
  ballHits2->SetEnabled(false);  // disabled components hear collisions too

  Run(2);
  // The ball lands after about 0.55 seconds and then lies on the ground for the rest of the run,
  // so a count of 1 shows that lasting contact is not reported again.
  for (Hits* h : {groundHits, ballHits, ballHits2}) EXPECT_EQ(h->count, 1);
  EXPECT_EQ(ballHits->lastOther.get(), ground);
  EXPECT_EQ(ballHits->last.otherCollider, ground->GetComponent<Collider>());
  EXPECT_EQ(groundHits->lastOther.get(), ball);
  EXPECT_NEAR(ballHits->last.point.y, 0, 0.05f);
  EXPECT_NEAR(ballHits->last.point.x, 0, 0.05f);
  // The normal is given from the receiver's side, so the two objects get opposite signs for the
  // same contact, and the same goes for relativeVelocity.
  EXPECT_GT(ballHits->last.normal.y, 0.99f) << "points from the ground at the ball";
  EXPECT_LT(groundHits->last.normal.y, -0.99f);
  // A 1.5 m fall: the ground comes up at the ball at about 5.4 m/s.
  EXPECT_NEAR(ballHits->last.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
  EXPECT_NEAR(groundHits->last.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f);

  // Lifted and dropped again: a second contact, a second notice.
  ball->transform().SetPosition({0, 2, 0});
  Run(2);
  EXPECT_EQ(groundHits->count, 2);
  EXPECT_EQ(ballHits->count, 2);
}

TEST_F(PhysicsScene, NoticesSurviveAnObjectDestroyedByAnEarlierNotice) {
  // Whichever side hears first destroys the other, from inside the notice.
  for (bool crusherOnGround : {true, false}) {
    SCOPED_TRACE(crusherOnGround ? "ground crushes" : "ball crushes");
    Object* ground = Ground();
    Object* ball = Ball({0, 1, 0});
    // Taken as a Handle before the run, because a raw pointer could not be tested after the object
    // is destroyed.
    Handle<Object> victim = crusherOnGround ? ball : ground;
    (crusherOnGround ? ground : ball)->AddComponent<Crusher>();
    // Gives the victim a listener of its own, so a notice meant for it may be pending when it is
    // destroyed.
    victim->AddComponent<Hits>();
    Run(1);
    EXPECT_FALSE(victim);
    // Destroy is followed by a frame to take effect. The world must then hold no bodies, neither
    // from the survivor nor from the victim that vanished in the middle of a notice.
    for (auto& r : world().roots()) world().Destroy(r.get());
    eng_->Frame(kFrame);
    EXPECT_EQ(physics_->world().BodyCount(), 0u);
  }
}

TEST_F(PhysicsScene, DisabledOrDestroyedCollidersLeaveTheWorld) {
  Object* o = Box("Target", {0, 0, 5});
  auto* box = o->GetComponent<BoxCollider>();
  RaycastHit hit;
  // Runs no frame and no sync, so each switch below has to take effect in the physics world at
  // once.
  auto hits = [&] { return Ray({0, 0, 0}, {0, 0, 1}, 100, hit); };
  ASSERT_TRUE(hits());

  box->SetEnabled(false);
  EXPECT_FALSE(hits());
  box->SetEnabled(true);
  EXPECT_TRUE(hits());
  o->SetActive(false);
  EXPECT_FALSE(hits());
  // The body is really removed, not just skipped by rays.
  EXPECT_EQ(physics_->world().BodyCount(), 0u);
  o->SetActive(true);
  EXPECT_TRUE(hits());

  world().Destroy(o);
  eng_->Frame(kFrame);
  EXPECT_FALSE(hits());
  EXPECT_EQ(physics_->world().BodyCount(), 0u);
  EXPECT_EQ(physics_->colliderCount(), 0u);
}

TEST_F(PhysicsScene, SceneFilesSetColliderAndRigidbodyFields) {
  // The scene file names component types as text, so they have to be registered before LoadScene
  // meets them.
  RegisterPhysicsComponents();
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before LoadScene opens it.
  std::ofstream(dir_ / "assets" / "scenes" / "Props.json") << R"({"objects": [
    {"name": "Crate", "position": [0, 0, 8], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 1, 0], "isTrigger": true},
      {"type": "Rigidbody", "mass": 3, "drag": 0.5, "useGravity": false, "isKinematic": true}]},
    {"name": "Person", "position": [0, 0, 20], "components": [
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"name": "Ball", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.25}]}]})";
  auto loaded = world().LoadScene("Props");
  ASSERT_TRUE(loaded) << loaded.error().message;
  eng_->Frame(kFrame);

  Object* crate = world().Find("Crate");
  ASSERT_TRUE(crate);
  auto* box = crate->GetComponent<BoxCollider>();
  auto* rb = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(box->size, Vec3(2));
  EXPECT_EQ(box->center, Vec3(0, 1, 0));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(rb->mass, 3);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(box->attachedRigidbody(), rb);

  RaycastHit hit;
  ASSERT_TRUE(Ray({0, 1, 0}, {0, 0, 1}, 100, hit)) << "triggers answer rays";
  // The crate is centred at z = 8 with half size 1, so its near face is at 7. The ray runs at y =
  // 1 because the collider's centre is raised by that much.
  EXPECT_NEAR(hit.distance, 7, 1e-3f);
  // Starts at z = 10, behind the crate's far face at 9. The capsule is 0.3 in radius around z =
  // 20, which gives 20 - 0.3 - 10 = 9.7.
  ASSERT_TRUE(Ray({0, 1.0f, 10}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.gameObject, world().Find("Person"));
  EXPECT_NEAR(hit.distance, 9.7f, 1e-3f);
  // With its centre at 0.9 and a height of 1.8, the capsule reaches from 0 to 1.8, just below this
  // ray.
  EXPECT_FALSE(Ray({0, 1.85f, 10}, {0, 0, 1}, 100, hit)) << "above the capsule's top";
  ASSERT_TRUE(Ray({3, 5, 0}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

// Builds its own engine, because the PhysicsScene fixture adds the system before a test can create
// a collider.
TEST(PhysicsSystemLate, CollidersEnabledBeforeTheSystemJoinAtItsFirstFrame) {
  const auto dir = std::filesystem::temp_directory_path() / ("sf-physics-late-" + std::to_string(std::random_device()()));
  {
    // The inner block ends the engine's life before its data directory is removed.
    EngineConfig cfg;
    cfg.dataDir = dir.string();
    Engine eng(cfg);
    Object* o = eng.world().CreateObject("Early");
    o->transform().SetPosition({0, 0, 5});
    o->AddComponent<BoxCollider>();
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    // The collider was enabled when there was no system to join, so this first frame has to pick
    // it up.
    eng.Frame(kFrame);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.gameObject, o);
  }
  std::filesystem::remove_all(dir);
}

// The sync passes over colliders nothing happened to; each way a collider can
// change while it sits still must still reach the world by the next step.
TEST_F(PhysicsScene, ChangesToSettledCollidersReachTheWorld) {
  struct Case {
    const char* name;
    // Gets the holder at the origin and the box 10 units along +Z below it. Unchanged, the box's
    // near face is at 9.5, so each other row must give a different result to show that its change
    // arrived.
    std::function<void(Object* holder, Object* box)> change;
    float hitAt;  // where a ray along +Z from the origin meets the box, 0: no hit
  };
  const Case cases[] = {
      {"nothing changed", [](Object*, Object*) {}, 9.5f},
      {"size field assigned", [](Object*, Object* b) { b->GetComponent<BoxCollider>()->size = Vec3(3); }, 8.5f},
      {"centre field assigned", [](Object*, Object* b) { b->GetComponent<BoxCollider>()->center = {0, 0, -2}; }, 7.5f},
      {"holder scaled", [](Object* h, Object*) { h->transform().SetLocalScale(Vec3(2)); }, 19.0f},
      {"holder moved", [](Object* h, Object*) { h->transform().SetPosition({0, 0, -4}); }, 5.5f},
      {"box moved from code", [](Object*, Object* b) { b->transform().SetLocalPosition({0, 0, 6}); }, 5.5f},
      {"box moved out of the ray", [](Object*, Object* b) { b->transform().SetLocalPosition({5, 0, 10}); }, 0},
      {"box handed to another parent", [](Object*, Object* b) {
         Object* other = b->world()->CreateObject("Other");
         other->transform().SetPosition({0, 0, 2});
         // Passing false keeps the local position, so the box moves to 2 + 10 = 12 and is hit at
         // 11.5. Keeping the world position would leave it at 9.5, and the row would show nothing.
         b->SetParent(other, false);
       }, 11.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Object* holder = world().CreateObject("Holder");
    Object* box = world().CreateObject("Box", holder);
    box->transform().SetLocalPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    Run(0.2f);  // settled: several steps in which nothing changed
    k.change(holder, box);
    // Three frames are enough for the change to reach the physics world.
    Run(0.05f);
    RaycastHit hit;
    const bool got = Ray({0, 0, 0}, {0, 0, 1}, 100, hit);
    EXPECT_EQ(got, k.hitAt > 0);
    if (got) {
      EXPECT_NEAR(hit.distance, k.hitAt, 1e-3f);
    }
    world().DestroyImmediate(holder);
    // In the last row the box hangs under Other and no longer under the holder, so destroying the
    // holder alone would leave it behind.
    if (Object* other = world().Find("Other")) world().DestroyImmediate(other);
  }
}

// A collider moved under a Rigidbody belongs to it from the next step, though
// nothing else about it changed.
TEST_F(PhysicsScene, AColliderHandedToARigidbodyJoinsIt) {
  Object* carrier = world().CreateObject("Carrier");
  carrier->AddComponent<BoxCollider>();
  auto* rb = carrier->AddComponent<Rigidbody>();
  // Kinematic, so the carrier stays where it is and the test is about ownership alone.
  rb->isKinematic = true;
  Object* loose = Box("Loose", {5, 0, 0});
  Run(0.2f);
  ASSERT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  loose->SetParent(carrier);
  Run(0.05f);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The way back counts too: once it has no parent, the collider must let go of the Rigidbody.
  loose->SetParent(nullptr);
  Run(0.05f);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine
