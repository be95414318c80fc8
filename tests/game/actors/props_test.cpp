// Shootable props: holding, giving way, the push, the landing and what it hits,
// and the test mover.
#include <string>
#include <vector>

#include "actors_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/rig_b_shooted.h"
#include "game/actors/tranmove.h"
#include "game/sniper/operation_fsm.h"
#include "game/sniper/shooter.h"

namespace game {
namespace {

class Props : public ActorsTest {
 protected:
  // The body is kinematic, so the prop hangs in the air until a hit lets it go. By default it is
  // pushed along its up axis reversed, which is straight down. Direction and sense are set before
  // the frame that runs at the end.
  RigBShooted* Prop(engine::Vec3 at, ForceDirection dir = ForceDirection::up, bool reverse = true) {
    engine::Object* o = h.world().CreateObject("Crate");
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    o->AddComponent<engine::BoxCollider>();
    auto* p = o->AddComponent<RigBShooted>();
    p->fdir = dir;
    p->reverse = reverse;
    h.Step();
    return p;
  }
  engine::Rigidbody& Body(RigBShooted* p) { return *p->rb; }
};

TEST_F(Props, ThePushDirectionIsOneOfThePropsOwnAxes) {
  Boot();
  RigBShooted* p = Prop({0, 5, 0});
  // A quarter turn about the vertical tells own axes from world axes: right becomes (0,0,-1),
  // forward becomes (1,0,0), and up stays as it is. The last row, with a value outside the enum,
  // gives forward.
  p->transform().SetRotation(engine::QuatFromEuler({0, 90, 0}));
  struct Case {
    ForceDirection dir;
    bool reverse;
    engine::Vec3 want;
  } cases[] = {{ForceDirection::up, false, {0, 1, 0}},   {ForceDirection::up, true, {0, -1, 0}},
               {ForceDirection::right, false, {0, 0, -1}}, {ForceDirection::forward, false, {1, 0, 0}},
               {ForceDirection::forward, true, {-1, 0, 0}}, {static_cast<ForceDirection>(7), false, {1, 0, 0}}};
  for (const Case& c : cases) {
    p->fdir = c.dir;
    p->reverse = c.reverse;
    // The argument is up in every row while the expected result changes, so the direction comes
    // from the prop's own field and not from what is passed.
    EXPECT_LT(glm::distance(p->getDir(ForceDirection::up), c.want), 1e-5f)
        << engine::EnumName(c.dir) << (c.reverse ? " reversed" : "");
  }
}

TEST_F(Props, AStrongPropOnlyShakesAndHoldsNothingUp) {
  BootMission(1);
  gm().MySofarLevel = 6;  // threshold 3: a first hit of gun level 1 holds
  RigBShooted* p = Prop({0, 5, 0}, ForceDirection::forward, false);
  p->GetShooted();
  EXPECT_EQ(p->getDamage, 2);
  // Nothing falls after a hit that holds, so the mission has nothing to wait for.
  EXPECT_TRUE(gm().ReadyToEnd);
  EXPECT_TRUE(Body(p).isKinematic);
  // Looked at during the shake (0.3 s) and well after it (1.3 s).
  h.StepSeconds(0.3f);
  EXPECT_GT(engine::AngleBetween(p->transform().rotation(), engine::Quat(1, 0, 0, 0)), 0.5f) << "shaking";
  h.StepSeconds(1.0f);
  EXPECT_LT(engine::AngleBetween(p->transform().rotation(), engine::Quat(1, 0, 0, 0)), 0.5f) << "settled again";
  EXPECT_EQ(p->transform().position(), engine::Vec3(0, 5, 0));
}

TEST_F(Props, APushedPropHoldsOffTheEndUntilItLands) {
  BootMission(1);  // threshold 1: the first hit pushes
  RigBShooted* p = Prop({0, 5, 30});
  p->GetShooted();
  EXPECT_EQ(p->hasBeShooted, 1);
  // While the prop is in the air the end is held back, so that a death caused by the fall can
  // still count.
  EXPECT_FALSE(gm().ReadyToEnd);
  EXPECT_FALSE(Body(p).isKinematic);
  Steps();
  // Just under the 5 of the push, to allow for rounding and damping; gravity only adds to it.
  EXPECT_LT(Body(p).velocity().y, -4.9f) << "kicked down at 5 units a second";
  // With a push of 5 a fall from height 5 takes about 0.6 s, so 3 s is ample.
  ASSERT_TRUE(h.StepUntil([&] { return gm().ReadyToEnd; }, 3, dt())) << "lands on the ground";
  EXPECT_LT(p->transform().position().y, 1.0f);

  // Every later hit pushes again, but only the first CanBeShootedTimes hold the end.
  p->GetShooted();
  EXPECT_EQ(p->hasBeShooted, 2);
  // The second hit is counted but no longer holds the end: the limit in force here is one hit.
  EXPECT_TRUE(gm().ReadyToEnd);
}

// A prop good for several pushes holds the end off for each of them and no more.
TEST_F(Props, EachOfTheFirstCanBeShootedTimesPushesHoldsTheEnd) {
  BootMission(1);
  struct Case {
    int times;
    std::vector<bool> holds;  // push by push
  } cases[] = {{0, {false, false}}, {1, {true, false, false}}, {2, {true, true, false}}, {3, {true, true, true, false}}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("CanBeShootedTimes " + std::to_string(c.times));
    RigBShooted* p = Prop({x += 5, 5, 30});
    p->CanBeShootedTimes = c.times;
    for (size_t i = 0; i < c.holds.size(); ++i) {
      gm().ReadyToEnd = true;
      p->GetShooted();
      EXPECT_EQ(p->hasBeShooted, static_cast<int>(i) + 1);
      EXPECT_EQ(!gm().ReadyToEnd, c.holds[i]) << "push " << i + 1;
    }
  }
}

TEST_F(Props, AnEmptyClipLosesOnceThePushedPropHasLanded) {
  BootMission(1);
  RigBShooted* p = Prop({0, 2, 30});
  // Emptied before the hit, so the clip is already empty while the prop falls and only the fall
  // delays the defeat.
  gm().SetAmmoRemain(0);
  p->GetShooted();
  ASSERT_TRUE(h.StepUntil([&] { return gm().ReadyToEnd; }, 3, dt()));
  const double landed = Now();
  ASSERT_TRUE(h.StepUntil([&] { return state() == GAMEPROCESSSTATE::GAMEOVER; }, 3));
  // Slightly more than the one second a death takes to be judged. With a shorter delay the empty
  // clip would lose a mission that the falling prop had just won.
  EXPECT_NEAR(Now() - landed, 1.05, 0.05) << "after any death the fall caused has been judged";
}

TEST_F(Props, AFallingPropKillsWhomeverItLandsOn) {
  BootMission(1);
  engine::Object* stand = Route("Stand", {{{0, 0, 30}, 100, 1}, {{0, 0, 31}}});
  PeopleAction* target = Person("Target", stand);
  // This flag alone would make the death a defeat. The next one allows the accident, and the
  // landing then sets this one to true before the death is judged.
  target->ShouldBeKill = false;
  target->ShouldBeHit = true;  // a fall counts as an accident
  Group({target->gameObject()});
  // People start at the origin; these steps put the target on its point at z = 30 before the prop
  // appears above it.
  Steps(2);
  RigBShooted* p = Prop({0, 3, 30});
  p->GetShooted();
  ASSERT_TRUE(h.StepUntil([&] { return target->IsDead(); }, 2, dt()));
  EXPECT_TRUE(target->ShouldBeKill);
  h.StepSeconds(1.1f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
}

// A falling prop rarely meets one thing only: it hits the ground, one person,
// bounces onto another, and back onto the first. Each person it meets dies once,
// and the clip's verdict waits for the last of those deaths: pushed by the last
// round, the prop still wins when its second kill comes half a second later.
TEST_F(Props, APropThatBouncesOntoASecondPersonKillsThemToo) {
  for (int rounds : {3, 0}) {
    SCOPED_TRACE(std::to_string(rounds) + " rounds left");
    BootMission(1);
    PeopleAction* first = Person("First", Route("A", {{{0, 0, 30}, 100, 1}, {{0, 0, 31}}}));
    PeopleAction* second = Person("Second", Route("B", {{{2, 0, 30}, 100, 1}, {{2, 0, 31}}}));
    Group({first->gameObject(), second->gameObject()});
    Steps(2);
    gm().SetAmmoRemain(rounds);
    RigBShooted* p = Prop({1, 3, 30});
    p->GetShooted();
    engine::Object* ground = h.world().CreateObject("Ground");
    auto meet = [&](engine::Object* met) {
      engine::Collision c;
      c.other = met;
      p->OnCollisionEnter(c);
    };
    meet(ground);
    EXPECT_TRUE(gm().ReadyToEnd) << "the ground ends the hold";
    meet(first->gameObject());
    EXPECT_TRUE(first->IsDead());
    EXPECT_FALSE(gm().ReadyToEnd) << "held until the death is judged";
    h.StepSeconds(0.5f);
    meet(second->gameObject());
    meet(first->gameObject());
    EXPECT_TRUE(second->IsDead());
    bool lost = false;
    for (const double until = Now() + 1.1; Now() < until;) {
      Steps();
      lost = lost || state() == GAMEPROCESSSTATE::GAMEOVER;
    }
    EXPECT_FALSE(lost) << "lost on the way, cause " << static_cast<int>(gm().loseCause);
    EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN) << "both targets, each judged once";
    EXPECT_TRUE(gm().ReadyToEnd);
    h.StepSeconds(1.0f);
    EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
  }
}

// The last round of the clip knocks a prop down onto the last target. However
// long the fall, the kill wins: the empty clip never turns it into a loss, neither
// at the end of the shot (1.4 s) nor once the prop has landed.
class LastRoundProp : public Props {
 protected:
  // Fires the last round at a prop `height` above the target and plays on for 6 s;
  // the seconds from the shot to the landing.
  double DropOntoTheLastTarget(float height) {
    BootMission(1);
    PeopleAction* target = Person("Target", Route("Stand", {{{0, 0, 30}, 100, 1}, {{0, 0, 31}}}));
    target->ScareGun = false;
    Group({target->gameObject()});
    gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
    gm().SetAmmoRemain(1);
    RigBShooted* prop = Prop({0, height, 30});
    Shooter* shooter = Shooter::OfMainCamera();
    shooter->transform().SetPosition({0, height, 0});
    shooter->transform().LookAt({0, height, 30});
    const double shot = Now();
    shooter->operatestate->ChangeState(OPERATESTATE::SHOING);
    EXPECT_EQ(prop->hasBeShooted, 1) << "the shot pushed the prop";
    double landed = -1;
    while (Now() - shot < 6) {
      Steps();
      if (landed < 0 && target->IsDead()) landed = Now() - shot;
      lostOnTheWay = lostOnTheWay || state() == GAMEPROCESSSTATE::GAMEOVER;
    }
    EXPECT_GE(landed, 0) << "the prop never fell on the target";
    return landed;
  }
  void ExpectTheWinStands() {
    EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
    EXPECT_FALSE(lostOnTheWay) << "lost first, cause " << static_cast<int>(gm().loseCause);
    EXPECT_EQ(gm().AmmoRemain(), 0);
    h.Step();
    EXPECT_FALSE(h.world().Find("Canvas")->FindChild("LoseMenu")->activeSelf());
    EXPECT_TRUE(h.world().Find("Canvas")->FindChild("WinMenu")->activeSelf());
  }
  bool lostOnTheWay = false;
};

TEST_F(LastRoundProp, LandingDuringTheShotWins) {
  const double landed = DropOntoTheLastTarget(6);
  EXPECT_GT(landed, 0.4) << "judged after the shot has ended";
  EXPECT_LT(landed, 1.4);
  ExpectTheWinStands();
}

TEST_F(LastRoundProp, LandingAfterTheShotWins) {
  const double landed = DropOntoTheLastTarget(22);
  EXPECT_GT(landed, 1.4);
  EXPECT_LT(landed, 3);
  ExpectTheWinStands();
}

// The same fall without ShouldBeHit: the flag stays false and the same death loses.
TEST_F(Props, APropFallingOnSomeoneWhoMayNotBeKilledLoses) {
  BootMission(1);
  engine::Object* stand = Route("Stand", {{{0, 0, 30}, 100, 1}, {{0, 0, 31}}});
  PeopleAction* target = Person("Target", stand);
  target->ShouldBeKill = false;
  Group({target->gameObject()});
  Steps(2);
  Prop({0, 3, 30})->GetShooted();
  ASSERT_TRUE(h.StepUntil([&] { return target->IsDead(); }, 2, dt()));
  EXPECT_FALSE(target->ShouldBeKill);
  h.StepSeconds(1.1f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER);
}

TEST_F(Props, TheTestMoverPassesItsDestinationAndGoesOn) {
  Boot();
  engine::Object* goal = h.world().CreateObject("Goal");
  goal->transform().SetPosition({0, 0, 1});
  engine::Object* o = h.world().CreateObject("Mover");
  auto* m = o->AddComponent<Tranmove>();
  m->destination = goal;
  h.Step();
  EXPECT_LT(glm::distance(m->dir, engine::Vec3(0, 0, 0.1f)), 1e-6f);
  // Fifteen moves of 0.1 make 1.5, so the limit of 1.2 lies beyond the goal at 1 and still leaves
  // some slack. A mover that stopped on arrival would fail it.
  h.Step(15);
  EXPECT_GE(h.CountLogged("reach"), 1);
  EXPECT_GT(o->transform().position().z, 1.2f);
}

// The step is worked out toward the destination but taken along the mover's own
// axes: a mover turned a quarter round heads off sideways.
TEST_F(Props, TheTestMoverStepsAlongItsOwnAxes) {
  Boot();
  engine::Object* goal = h.world().CreateObject("Goal");
  goal->transform().SetPosition({0, 0, 5});
  engine::Object* o = h.world().CreateObject("Mover");
  o->transform().SetRotation(engine::QuatFromEuler({0, 90, 0}));
  auto* m = o->AddComponent<Tranmove>();
  m->destination = goal;
  h.Step();
  ASSERT_LT(glm::distance(m->dir, engine::Vec3(0, 0, 0.1f)), 1e-6f);
  const engine::Vec3 each = o->transform().TransformDirection(m->dir);
  ASSERT_GT(glm::distance(each, m->dir), 0.1f) << "the mover's axes differ from the world's";
  const engine::Vec3 from = o->transform().position();
  h.Step(10);
  EXPECT_LT(glm::distance(o->transform().position(), from + 10.0f * each), 1e-4f);
  EXPECT_EQ(h.CountLogged("reach"), 0) << "it never comes near the destination";
}

}  // namespace
}  // namespace game
