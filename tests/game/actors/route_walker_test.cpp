// The route machine: arrival, stays and their timer, legs and their steps, the
// ends of a route, gunfire, the end of a mission, and cars.
#include <cmath>

#include "actors_fixture.h"
#include "engine/scene/tween.h"

namespace game {
namespace {

// A plain guide that counts its events.
struct CountingGuide : GuideBase {
  int begun = 0;
  void BeginEvent() override {
    // The base runs first, so a counted point still behaves as an ordinary one and counting does
    // not change the route under test.
    GuideBase::BeginEvent();
    ++begun;
  }
};

class RouteWalker : public ActorsTest {
 protected:
  void SetUp() override { Boot(); }
  // The cast is unchecked, so the route must have been built with Route<CountingGuide>; on a plain
  // route it would be undefined behaviour.
  CountingGuide* Counting(engine::Object* route, int i) {
    return static_cast<CountingGuide*>(route->GetChild(i)->GetComponent<GuideBase>());
  }
};

// Three points give valid indexes 0 to 2. With loop a write is taken modulo 3 (4 becomes 1);
// without it the write is held at 2 (7 becomes 2).
TEST_F(RouteWalker, PointIndexWrapsWithLoopAndStopsAtTheLastPointWithout) {
  engine::Object* r = Route("R", {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}});
  auto* a = Actor("A", r, false, false);
  struct Case {
    bool loop;
    int write, index, read;
  } cases[] = {{false, 1, 1, 1}, {false, 3, 2, 2}, {false, 7, 2, 2}, {true, 3, 0, 0}, {true, 4, 1, 1},
               {true, 2, 2, 2}};
  for (const Case& c : cases) {
    a->loop = c.loop;
    a->SetPointIndex(c.write);
    EXPECT_EQ(a->index, c.index) << "loop " << c.loop << " write " << c.write;
    EXPECT_EQ(a->PointIndex(), c.read) << "loop " << c.loop << " write " << c.write;
  }
  // Written straight to the field, past the setter, with loop still on from the last row. The read
  // gives 2 and not 9 modulo 3, which is 0, so reading clamps even on a loop.
  a->index = 9;
  EXPECT_EQ(a->PointIndex(), 2) << "reads are held to the route";
}

// Walks one whole route and checks each hand-over: arrival, stay, leave, leg, arrival. The stay
// and leg times come from the guide of the point the actor stands on, so a leg takes the time of
// the point it starts from.
TEST_F(RouteWalker, ARouteIsWalkedLegByLegAlongItsLegsInTheGuidesTimes) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0.5f, 1.0f}, {{4, 0, 0}, 0.5f, 2.0f}, {{4, 0, 3}}});
  auto* a = Actor("A", r);
  // Far off the route, to show that start-up puts the actor on point 0 wherever it was.
  a->transform().SetPosition({9, 9, 9});
  const double t0 = Now();
  Steps();  // start-up: on point 0, about to arrive
  EXPECT_EQ(a->transform().position(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(a->GetStatus(), MS::STAY) << "the first step runs the arrival";
  EXPECT_EQ(a->waitTime, 0.5f);
  EXPECT_EQ(a->moveTime, 1.0f);
  EXPECT_EQ(a->guide.get(), GuideAt(r, 0));
  EXPECT_EQ(GuideAt(r, 0)->people.get(), a->gameObject());

  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::MOVING; }, 1, dt()));
  // The two extra steps are the one that runs the arrival and the one that carries out the leave.
  EXPECT_NEAR(Now() - t0, 0.5 + 2 * dt(), 0.03);
  EXPECT_EQ(a->PointIndex(), 1);
  EXPECT_NEAR(a->step, 4.0f / 1.0f * dt(), 1e-5f) << "4 units in 1 s";
  // 1 s of steps covers the leg; the arrival comes within a step of the point.
  Steps(49);
  EXPECT_EQ(a->GetStatus(), MS::MOVING);
  Steps(2);
  EXPECT_EQ(a->transform().position(), engine::Vec3(4, 0, 0)) << "put exactly on the point";
  // Reaching the point only sets ENTER. The guide is read one step later, which is why the new
  // move time of 2 s is checked after another step.
  EXPECT_EQ(a->GetStatus(), MS::ENTER);
  EXPECT_NEAR(glm::dot(a->transform().forward(), engine::Vec3(1, 0, 0)), 1, 1e-4f) << "faces its way";
  Steps();
  EXPECT_EQ(a->moveTime, 2.0f);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::MOVING; }, 1, dt()));
  EXPECT_NEAR(a->step, 3.0f / 2.0f * dt(), 1e-5f);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::STOP; }, 3, dt()));
  EXPECT_EQ(a->transform().position(), engine::Vec3(4, 0, 3)) << "the end of a route without loop";
}

// The direction of a leg between two points is fixed by those points and is not aimed anew at the
// target, so a displaced actor keeps its sideways offset. From (2, 0, 1) one step adds 10 units a
// second along x and leaves z at 1.
TEST_F(RouteWalker, TheStepFollowsTheLegNotTheActor) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{10, 0, 0}}});
  auto* a = Actor("A", r);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::MOVING; }, 1, dt()));
  a->transform().SetPosition({2, 0, 1});  // pushed off the leg
  Steps();
  const engine::Vec3 p = a->transform().position();
  EXPECT_NEAR(p.z, 1, 1e-5f) << "moves along the leg's direction, parallel to it";
  EXPECT_NEAR(p.x, 2 + 10 * dt(), 1e-4f);
}

// The next index is held at the last point, which here is point 0 itself, so the leg has no
// length. A step of zero is avoided by a fixed pace, and the arrival follows on the next step.
TEST_F(RouteWalker, AOnePointRouteStaysSetsOffTowardItselfAndStops) {
  engine::Object* r = Route<CountingGuide>("R", {{{1, 0, 1}, 0.2f, 1}});
  CountingGuide* g = Counting(r, 0);
  auto* a = Actor("A", r);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::MOVING; }, 1, dt()));
  EXPECT_NEAR(a->step, 0.5f * dt(), 1e-6f) << "no distance to go: half a unit a second";
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::STOP);
  EXPECT_EQ(a->transform().position(), engine::Vec3(1, 0, 1));
  // Long enough for another 0.2 s stay to begin and end, so a repeated event would show in the
  // count.
  Steps(60);
  EXPECT_EQ(a->GetStatus(), MS::STOP);
  EXPECT_EQ(g->begun, 1);
}

// Arriving at the last point goes to STOP before its guide is begun, so anything hung on that
// guide's event does not run unless the route loops.
TEST_F(RouteWalker, TheLastPointOfARouteWithoutLoopEndsItWithoutAnEvent) {
  engine::Object* r = Route<CountingGuide>("R", {{{0, 0, 0}, 0, 0.2f}, {{2, 0, 0}, 0, 0.2f}});
  auto* a = Actor("A", r);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::STOP; }, 1, dt()));
  EXPECT_EQ(Counting(r, 0)->begun, 1);
  EXPECT_EQ(Counting(r, 1)->begun, 0);
}

TEST_F(RouteWalker, AOnePointLoopRunsItsEventAgainAndAgain) {
  engine::Object* r = Route<CountingGuide>("R", {{{1, 0, 1}, 0.2f, 1}});
  CountingGuide* g = Counting(r, 0);
  Actor("A", r, /*loop=*/true);
  // A round is the 0.2 s stay plus a few steps to leave, move and arrive, somewhat over a quarter
  // of a second, so at least four events begin within the second.
  h.StepSeconds(1.0f, dt());
  EXPECT_GE(g->begun, 4);
}

TEST_F(RouteWalker, ALoopWrapsAndHeadsFromWhereTheActorIsToPointZero) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 0.5f}, {{5, 0, 0}, 0, 1}});
  auto* a = Actor("A", r, /*loop=*/true);
  // The index names the point being walked to, so MOVING with index 0 can only be the way back;
  // the first leg is MOVING with index 1.
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::MOVING && a->PointIndex() == 0; }, 3, dt()));
  EXPECT_EQ(a->index, 0);
  a->transform().SetPosition({5, 0, 5});  // the way back is taken from here
  // Unlike a leg between two neighbouring points, the way back is aimed from the actor's present
  // position, so after the push it heads diagonally for point 0 and still arrives exactly on it.
  Steps();
  const engine::Vec3 d = glm::normalize(engine::Vec3(0, 0, 0) - engine::Vec3(5, 0, 5));
  EXPECT_LT(glm::distance(a->transform().position(), engine::Vec3(5, 0, 5) + d * a->step), 1e-4f);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::STAY; }, 3, dt()));
  EXPECT_EQ(a->transform().position(), engine::Vec3(0, 0, 0));
}

// Steps through the states one at a time, as a zero wait and a zero move time still take their
// turns: STAY, LEAVE, MOVING, ENTER, with one step between each.
TEST_F(RouteWalker, ZeroWaitLeavesTheFrameAfterArrivalAndZeroMoveTimeSnaps) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 0}, {{30, 0, 0}, 5, 1}, {{30, 0, 5}}});
  auto* a = Actor("A", r);
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::STAY);
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::LEAVE) << "the timer of 0 s ends at the next frame";
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::MOVING);
  // 30 units in 0 s divides to infinity. The arrival test must come before the step is applied to
  // the position, or the actor would end up at no usable place.
  EXPECT_TRUE(std::isinf(a->step));
  Steps();
  EXPECT_EQ(a->transform().position(), engine::Vec3(30, 0, 0)) << "snapped on at the first moving step";
  EXPECT_EQ(a->GetStatus(), MS::ENTER);
}

TEST_F(RouteWalker, AGuideThatEndsItselfHoldsTheActorUntilItsActionEndsOrLeaveNow) {
  engine::Object* r =
      Route("R", {{{0, 0, 0}, 0.1f, 1, /*endByMyself=*/true}, {{3, 0, 0}, 0.1f, 1, true}, {{3, 0, 3}}});
  auto* a = Actor("A", r);
  // Far beyond the 0.1 s wait of the guide, which is not used when the point ends itself.
  h.StepSeconds(2, dt());
  EXPECT_EQ(a->GetStatus(), MS::STAY) << "no timer";
  GuideAt(r, 0)->EndEvent();
  // Ending the event is noticed by the actor on its next step, which sets LEAVE. LeaveNow() below
  // sets LEAVE at once, so there a single step already brings MOVING.
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::LEAVE);
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::STAY && a->PointIndex() == 1; }, 3, dt()));
  h.StepSeconds(1, dt());
  EXPECT_EQ(a->GetStatus(), MS::STAY);
  a->LeaveNow();
  Steps();
  EXPECT_EQ(a->GetStatus(), MS::MOVING);
}

// The timer belongs to the actor's stay and is not cancelled by LeaveNow(). Started at about 0 s
// for 1 s, it is still running when the actor reaches point 1 at about 0.5 s, and ends that stay
// at about 1 s. A change that cancels it would alter the timing of authored routes.
TEST_F(RouteWalker, AnEarlyLeaveLeavesItsTimerToEndTheNextStay) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 1.0f, 0.2f}, {{1, 0, 0}, 5.0f, 1}, {{1, 0, 1}}});
  auto* a = Actor("A", r);
  const double t0 = Now();
  h.StepSeconds(0.2f, dt());
  a->LeaveNow();
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() == MS::STAY && a->PointIndex() == 1; }, 1, dt()));
  ASSERT_TRUE(h.StepUntil([&] { return a->GetStatus() != MS::STAY; }, 6, dt()));
  EXPECT_NEAR(Now() - t0, 1.0, 0.05) << "the first point's timer, not the second's 5 s";
}

// Start-up still places the actor on point 0 and leaves it in ENTER, but without StartAction no
// step runs the arrival, so neither the guide's event nor its timer begins.
TEST_F(RouteWalker, WithoutStartActionTheActorWaitsOnPointZeroForever) {
  engine::Object* r = Route<CountingGuide>("R", {{{2, 0, 2}, 0, 1}, {{5, 0, 0}}});
  CountingGuide* g = Counting(r, 0);
  auto* a = Actor("A", r, false, /*start=*/false);
  h.StepSeconds(1, dt());
  EXPECT_EQ(a->transform().position(), engine::Vec3(2, 0, 2));
  EXPECT_EQ(a->GetStatus(), MS::ENTER);
  EXPECT_EQ(g->begun, 0);
}

// A plain actor has no reaction of its own to SCARE, so nothing takes it out of that state; people
// differ in that their next step resumes the walk. ScareGun decides who is frightened at all.
TEST_F(RouteWalker, GunfireFrightensWhoeverItStartlesAndAPlainActorThenStandsForGood) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{30, 0, 0}}});
  auto* jumpy = Actor("Jumpy", r);
  auto* calm = Actor("Calm", r);
  calm->ScareGun = false;
  h.world().CreateObject("Lamp", living);  // no walker: skipped
  ASSERT_TRUE(h.StepUntil([&] { return jumpy->GetStatus() == MS::MOVING; }, 1, dt()));
  director().ScareAll();
  EXPECT_EQ(jumpy->GetStatus(), MS::SCARE);
  // The interrupted state is kept, so a kind of actor that does recover can tell what it was
  // doing.
  EXPECT_EQ(jumpy->last_state, MS::MOVING);
  EXPECT_EQ(calm->GetStatus(), MS::MOVING);
  const engine::Vec3 at = jumpy->transform().position();
  h.StepSeconds(1, dt());
  EXPECT_EQ(jumpy->GetStatus(), MS::SCARE);
  EXPECT_EQ(jumpy->transform().position(), at);
}

TEST_F(RouteWalker, TheEndOfAMissionStopsEveryActorDeadOrAlive) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{30, 0, 0}}});
  auto* walker = Actor("Walker", r);
  PeopleAction* body = Person("Body", r);
  Steps(3);
  body->ToDead();
  // Set by hand because this test builds its own actors; the director stops the actors under this
  // object.
  director().livingObj = living;
  director().ToGameOver();
  EXPECT_EQ(walker->GetStatus(), MS::STOP);
  EXPECT_EQ(body->GetStatus(), MS::STOP);
  const engine::Vec3 at = walker->transform().position();
  // Stays under the one-second delay of the body's death verdict, so only the stop itself is being
  // observed.
  h.StepSeconds(0.5f, dt());
  EXPECT_EQ(walker->transform().position(), at);
  EXPECT_EQ(walker->GetStatus(), MS::STOP);
  EXPECT_TRUE(body->anictl->GetBool("dead")) << "a dead body keeps its pose";
  EXPECT_EQ(body->anictl->GetFloat("Blend"), 0);
}

// --- cars -------------------------------------------------------------------

class Cars : public RouteWalker {
 protected:
  CarAction* Car(engine::Object* route, bool moveAfterBegin) {
    engine::Object* o = h.world().CreateObject("Car", living);
    // The creation order matters: the wheels become children 0 to 3 and the shell child 4, and the
    // tests below address them by these numbers.
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "Body"}) h.world().CreateObject(w, o);
    auto* c = o->AddComponent<CarAction>();
    c->ActionPoints = route;
    c->MoveAfterBegin = moveAfterBegin;
    return c;
  }
  // Takes the whole rotation angle out of the quaternion, in degrees and without a sign. It tells
  // how far a wheel has turned but not about which axis.
  float WheelAngle(CarAction* c, int i) {
    engine::Quat q = c->gameObject()->GetChild(i)->transform().localRotation();
    return glm::degrees(2 * std::atan2(glm::length(engine::Vec3(q.x, q.y, q.z)), q.w));
  }
};

// MoveAfterBegin is turned into StartAction at start-up: true holds the car on point 0, false lets
// it go. The driver covers 20 units in 2 s, so it is well past 1 after half a second.
TEST_F(Cars, ACarThatMovesAfterBeginWaitsForPlayOthersDriveAtOnce) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 2}, {{0, 0, 20}, 0, 2}});
  CarAction* waiting = Car(r, true);
  CarAction* driving = Car(r, false);
  Steps();
  EXPECT_FALSE(waiting->StartAction);
  EXPECT_TRUE(driving->StartAction);
  h.StepSeconds(0.5f, dt());
  EXPECT_EQ(waiting->transform().position(), engine::Vec3(0, 0, 0));
  EXPECT_GT(driving->transform().position().z, 1);
}

TEST_F(Cars, WheelsTurnTenDegreesAStepWhileDrivingAndTheCarSwingsRoundInAFifthOfASecond) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{10, 0, 0}, 0, 1}});
  CarAction* car = Car(r, false);
  ASSERT_TRUE(h.StepUntil([&] { return car->GetStatus() == MS::MOVING; }, 1, dt()));
  const float before = WheelAngle(car, 0);
  Steps(3);
  // Three steps of 10 degrees each; the turn goes by steps and not by the distance covered.
  EXPECT_NEAR(WheelAngle(car, 0) - before, 30, 0.01f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(WheelAngle(car, i), WheelAngle(car, 0), 1e-3f);
  EXPECT_EQ(WheelAngle(car, 4), 0) << "the shell stays level";
  // The turn toward the leg is a tween over 0.2 s.
  car->movestate = MS::LEAVE;
  // Back at point 0, so the leave that follows picks point 1 as the target again and has to turn
  // the car from +z to +x.
  car->index = 0;
  car->transform().SetRotation(engine::QuatFromEuler({0, 0, 0}));
  Steps();  // Leave(): to point 1 again, facing +x from +z
  EXPECT_GT(h.engine().tweens().count(), 0u);
  // Slightly longer than the 0.2 s tween, so the turn is complete when the heading is checked.
  h.StepSeconds(0.25f, dt());
  EXPECT_NEAR(glm::dot(car->transform().forward(), engine::Vec3(1, 0, 0)), 1, 1e-3f);
}

// A wheel turns about its own axle whichever way the car faces and however the
// wheel itself is mounted (a right-hand wheel is often turned half round).
TEST_F(Cars, WheelsRollAboutTheirOwnAxle) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{10, 0, 10}, 0, 1}});
  CarAction* car = Car(r, false);
  engine::Transform& mirrored = car->gameObject()->GetChild(1)->transform();
  // The second wheel is mounted half round, so a roll about a car or world axis would differ from
  // a roll about the wheel's own.
  mirrored.SetLocalRotation(engine::QuatFromEuler({0, 180, 0}));
  ASSERT_TRUE(h.StepUntil([&] { return car->GetStatus() == MS::MOVING; }, 1, dt()));
  Steps(20);  // the swing round is over
  ASSERT_GT(std::abs(glm::dot(car->transform().forward(), engine::Vec3(1, 0, 1) / std::sqrt(2.0f))), 0.99f)
      << "the car drives diagonally, so its axes are not the world's";
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    engine::Transform& wheel = car->gameObject()->GetChild(i)->transform();
    const engine::Quat before = wheel.localRotation();
    Steps(2);
    // With the inverse on the left, the difference is expressed in the wheel's own frame; the
    // other order would give it in the frame of the car and hide a wrong axis on the mirrored
    // wheel.
    const engine::Quat turn = glm::inverse(before) * wheel.localRotation();  // in the wheel's own frame
    const engine::Vec3 axis = glm::normalize(engine::Vec3(turn.x, turn.y, turn.z));
    // The sign is ignored because a quaternion and its negative are the same rotation, with
    // opposite axes.
    EXPECT_GT(std::abs(axis.x), 0.9999f) << "axis " << axis.x << " " << axis.y << " " << axis.z;
    // Two steps make 20 degrees. The limit of 1 keeps a rounding error in w from turning acos into
    // not-a-number.
    EXPECT_NEAR(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(turn.w)))), 20, 0.01f);
  }
}

// Position and wheel angle are taken after the fright, so any later movement of either shows, even
// though the leg was under way.
TEST_F(Cars, AFrightenedCarStandsStillWheelsAndAll) {
  engine::Object* r = Route("R", {{{0, 0, 0}, 0, 1}, {{10, 0, 0}, 0, 1}});
  CarAction* car = Car(r, false);
  ASSERT_TRUE(h.StepUntil([&] { return car->GetStatus() == MS::MOVING; }, 1, dt()));
  director().ScareAll();
  const engine::Vec3 at = car->transform().position();
  const float wheel = WheelAngle(car, 0);
  h.StepSeconds(0.5f, dt());
  EXPECT_EQ(car->GetStatus(), MS::SCARE);
  EXPECT_EQ(car->transform().position(), at);
  EXPECT_EQ(WheelAngle(car, 0), wheel);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A fast car behind a slow one on the same lane holds 2.5 m off its bumper and
// follows it; a car in the next lane or coming the other way is no reason to stop.
TEST_F(Cars, ACarKeepsItsDistanceBehindAnotherOnItsLaneOnly) {
  struct Case {
    const char* what;
    engine::Vec3 slowFrom, slowTo;
    bool held;
  };
  const Case cases[] = {
      {"same lane, same way", {0, 0, 10}, {0, 0, 60}, true},
      {"next lane", {3, 0, 10}, {3, 0, 60}, false},
      {"oncoming", {0, 0, 60}, {0, 0, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The slow car does 50 units in 20 s (2.5 a second) and the fast one 60 in 2 s (30 a second).
    // From 10 units behind, the fast car would catch up in under half a second, well within the
    // 120 steps.
    engine::Object* slowRoute = Route("Slow", {{c.slowFrom, 0, 20}, {c.slowTo, 0, 20}});
    engine::Object* fastRoute = Route("Fast", {{{0, 0, 0}, 0, 2}, {{0, 0, 60}, 0, 2}});
    CarAction* slow = Car(slowRoute, false);
    CarAction* fast = Car(fastRoute, false);
    float closest = 1e9f;
    bool wasHeld = false;
    for (int i = 0; i < 120; ++i) {
      Steps();
      const engine::Vec3 d = slow->transform().position() - fast->transform().position();
      // Counts only while the other car is within 1 unit sideways and still in front; a car
      // already passed or in the next lane says nothing about the gap.
      if (std::abs(d.x) < 1 && d.z > 0) closest = std::min(closest, d.z);
      // Collected over the whole run, as the fast car may be held at one step and free at the
      // next.
      wasHeld = wasHeld || fast->CarAhead();
    }
    EXPECT_EQ(wasHeld, c.held);
    if (c.held) {
      // One unit of slack is allowed below the car length plus the gap.
      EXPECT_GE(closest, CarAction::kLength + CarAction::kGap - 1.0f) << "never into the gap";
      EXPECT_GT(fast->transform().position().z, 5) << "it follows on";
    } else {
      EXPECT_GT(fast->transform().position().z, 40) << "drove on past";
    }
    // All rows share one world, so cars left over from one row could stand in the way of the next
    // row's fast car.
    for (CarAction* car : {slow, fast}) h.world().Destroy(car->gameObject());
    h.world().Destroy(slowRoute);
    h.world().Destroy(fastRoute);
    Steps();
  }
}

}  // namespace
}  // namespace game
