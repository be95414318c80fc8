// People: damage and its threshold, bleeding, death and its one-second verdict,
// fright, the movement animation, shooting and being handed things.
#include "actors_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "game/audio/sound_manager.h"

namespace game {
namespace {

// Start-up is left to each test: those that read the win or loss, or look up an authored person,
// boot mission 1 instead of calling plain Boot().
class People : public ActorsTest {
 protected:
  // Two legs of 10 units at different paces: after a 0.3 s stay the first takes 4 s (2.5 units a
  // second), and after a 1 s stay the second takes 1 s (10 units a second). Tests that read the
  // step depend on the first leg.
  engine::Object* Walk() { return Route("Walk", {{{0, 0, 0}, 0.3f, 4}, {{10, 0, 0}, 1, 1}, {{10, 0, 10}}}); }
  // Asks the sound manager what is sounding on this person's own source. An empty result compares
  // unequal to every sound, so an expectation on a silent person fails rather than crashes.
  std::optional<SOUNDTYPE> Voice(PeopleAction* p) {
    return SoundManager::Instance()->PlayingOn(p->gameObject()->GetComponent<engine::AudioSource>());
  }
  // Looks at direct children only, so it must be given the very object that was hit, not the
  // person above it.
  int NewBloods(engine::Object* o) {
    int n = 0;
    for (size_t i = 0; i < o->childCount(); ++i) n += o->GetChild(i)->name() == "newBlood";
    return n;
  }
};

// The rows fit hits = threshold - gun level + 1, never less than 1. Mission 6 has threshold 3, so
// gun 1 needs 3 hits; in mission 5 the same threshold gives 3, 2 and 1 hits for guns 1, 2 and 3.
TEST_F(People, HitsToKillFollowTheMissionAndTheBestWorkshopGun) {
  Boot();
  struct Case {
    int mission, gun, hits;
  } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {4, 1, 2}, {5, 1, 3}, {5, 2, 2}, {5, 3, 1},
               {6, 1, 3}, {9, 2, 3}, {16, 4, 2}, {16, 8, 1}, {3, 0, 2}};  // a gun level below 1 counts as 1
  engine::Object* r = Walk();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + ", gun " + std::to_string(c.gun));
    gm().MySofarLevel = c.mission;
    SetGunLevel(c.gun);
    // Damage and death stay with a person, so each row shoots a fresh one under its own name.
    PeopleAction* p = Person(Named("P", std::to_string(n++)), r, false, false);
    int hits = 0;
    // The cap of 10 ends the loop if the person never dies; the count then fails the expectation
    // instead of hanging the test.
    while (!p->IsDead() && hits < 10) {
      p->PlayerShoot(&p->transform(), p->transform().position());
      ++hits;
    }
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(p->isblooding, c.hits > 1) << "a person killed outright never bleeds";
  }
}

// Follows the damage count through a whole killing: it reads 2 after the first hit and 3 after the
// second, and the third hit kills.
TEST_F(People, TheFirstWoundBleedsOnceFromACopyOfTheBloodEffect) {
  Boot();
  gm().MySofarLevel = 6;  // threshold 3
  SetGunLevel(1);
  PeopleAction* p = Person("P", Walk(), false, false);
  // The part that is hit is a separate child, so the test can tell where the blood is attached
  // (the chest) from where it is placed (measured from the person).
  engine::Object* chest = h.world().CreateObject("Chest", p->gameObject());
  p->PlayerShoot(&chest->transform(), {});
  EXPECT_EQ(p->getDamage, 2);
  EXPECT_TRUE(h.Logged("伤害：2"));
  EXPECT_TRUE(p->isblooding);
  ASSERT_EQ(NewBloods(chest), 1) << "the copy rides on what was hit";
  engine::Object* blood = chest->FindChild("newBlood");
  EXPECT_LT(glm::distance(blood->transform().position(), p->transform().position() + engine::Vec3(0, 1.5f, 0)), 1e-4f);
  EXPECT_LT(glm::distance(blood->transform().forward(), -p->transform().right()), 1e-4f);
  p->PlayerShoot(&chest->transform(), {});
  EXPECT_EQ(p->getDamage, 3);
  EXPECT_EQ(NewBloods(chest), 1) << "no second copy";
  // The count has reached the threshold of 3, yet the person lives: a hit kills only when the
  // count stood at the threshold before it.
  EXPECT_FALSE(p->IsDead());
  p->PlayerShoot(&chest->transform(), {});
  EXPECT_TRUE(p->IsDead());
}

// The clock is read on both sides of the one-second mark, at 0.95 s and at 1.05 s after the first
// death, so a verdict that comes early or late is caught.
TEST_F(People, ADeathIsJudgedOneSecondLaterAndOnlyOnce) {
  BootMission(1);
  PeopleAction* target = Person("Target", Walk());
  PeopleAction* bystander = Person("Bystander", Walk());
  Group({target->gameObject()});
  // The reward is checked as a difference, so the balance the player starts with does not matter.
  const int money = gm().MyMoney();
  target->ToDead();
  EXPECT_EQ(target->GetStatus(), MS::DEAD);
  EXPECT_TRUE(target->anictl->GetBool("dead"));
  EXPECT_TRUE(target->anictl->applyRootMotion);
  EXPECT_EQ(Voice(target), SOUNDTYPE::MANDEAD);
  h.StepSeconds(0.95f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING) << "not yet";
  // Falls at 0.95 s, just before the verdict is due. If it restarted the delay, the win expected
  // at 1.05 s would not have come yet.
  target->ToDead();  // a second death: no sound, no second verdict
  h.StepSeconds(0.1f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
  // Runs well past one second after the second death, when a second verdict would have fallen due
  // and changed the money.
  h.StepSeconds(2);
  EXPECT_EQ(gm().MyMoney(), money + 100) << "paid once";

  // After the win the list is empty: any later death loses, a second later.
  bystander->ToDead();
  h.StepSeconds(0.9f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
  h.StepSeconds(0.2f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER);
}

// Two people in different states get the same fright: one is in a 5 s stay, the other already on a
// leg. The stay is cut short, while the leg goes on at twice the step.
TEST_F(People, AFrightSetsAWaitingPersonOffAtOnceAndSpeedsAWalkingOneOnce) {
  Boot();
  PeopleAction* waiting = Person("Waiting", Route("Stay", {{{0, 0, 0}, 5, 4}, {{10, 0, 0}}, {{10, 0, 10}}}));
  PeopleAction* walking = Person("Walking", Walk());
  ASSERT_TRUE(h.StepUntil([&] { return walking->GetStatus() == MS::MOVING; }, 1, dt()));
  ASSERT_EQ(waiting->GetStatus(), MS::STAY);
  // Taken before the fright, as the doubled step overwrites it.
  const float pace = walking->step;
  EXPECT_EQ(walking->anictl->GetFloat("Blend"), 1) << "10 units in 4 s is a run (more than 0.03 a step)";

  director().ScareAll();
  // The fright only marks the actors; it is the next step that turns it into LEAVE for the waiting
  // person and back into MOVING for the walking one.
  Steps();
  EXPECT_EQ(waiting->GetStatus(), MS::LEAVE) << "sets off at once";
  EXPECT_EQ(walking->GetStatus(), MS::MOVING);
  EXPECT_FLOAT_EQ(walking->step, 2 * pace);
  EXPECT_TRUE(walking->isscaring);
  const auto scream = Voice(walking);
  EXPECT_TRUE(scream == SOUNDTYPE::MANSCREEN || scream == SOUNDTYPE::WEMENSCREEN);
  // This step carries out the leave and works out the waiting person's step from the leg: 10 units
  // in 4 s, times the step length.
  Steps();
  EXPECT_EQ(waiting->GetStatus(), MS::MOVING);
  EXPECT_NEAR(waiting->step, glm::distance(engine::Vec3(0, 0, 0), engine::Vec3(10, 0, 0)) / 4 * dt(), 1e-4f)
      << "a fresh leg: not doubled";

  director().ScareAll();
  Steps();
  EXPECT_FLOAT_EQ(walking->step, 2 * pace) << "a second fright does not speed up again";
}

// A draw above one half is a man's scream, the rest a woman's: replay the engine's
// stream to know each draw, and see both sides come up.
TEST_F(People, TheScreamIsAMansAboveHalfAWomansOtherwise) {
  Boot();
  PeopleAction* p = Person("P", Walk(), false, false);
  int men = 0, women = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    // A second generator with the same seed gives the same first value, so the draw is known
    // without touching the engine's own stream.
    engine::Random replay(seed);
    const float draw = replay.value();
    // Seeded right before the fright, so that the scream takes the first draw. Any other draw from
    // the engine's stream in between would put the replay out of step.
    h.engine().random().Seed(seed);
    p->Scare();
    const SOUNDTYPE want = draw > 0.5f ? SOUNDTYPE::MANSCREEN : SOUNDTYPE::WEMENSCREEN;
    EXPECT_EQ(Voice(p), want) << "seed " << seed << " draws " << draw;
    (want == SOUNDTYPE::MANSCREEN ? men : women)++;
  }
  // Without these two counts, 24 draws on one side of one half would pass and leave the other
  // sound untried.
  EXPECT_GT(men, 0);
  EXPECT_GT(women, 0);
}

// Gunfire briefly overwrites DEAD with SCARE, and the next step puts DEAD back. The scream
// replaces the death sound on the same source, while the "dead" flag is untouched throughout.
TEST_F(People, ADeadBodyScreamsAtGunfireAndStaysDead) {
  BootMission(1);
  PeopleAction* p = Person("P", Walk());
  Group({p->gameObject()});
  Steps(3);
  p->ToDead();
  director().ScareAll();
  EXPECT_EQ(p->GetStatus(), MS::SCARE);
  Steps();
  EXPECT_EQ(p->GetStatus(), MS::DEAD);
  const auto scream = Voice(p);
  EXPECT_TRUE(scream == SOUNDTYPE::MANSCREEN || scream == SOUNDTYPE::WEMENSCREEN);
  EXPECT_TRUE(p->anictl->GetBool("dead"));
}

TEST_F(People, WalkingPaceCrawlingAndShooting) {
  Boot();
  engine::Object* slow = Route("Slow", {{{0, 0, 0}, 0, 10}, {{5, 0, 0}}, {{5, 0, 5}}});
  PeopleAction* walker = Person("Walker", slow);
  PeopleAction* crawler = Person("Crawler", slow);
  // Set before the first step, so the crawler's very first leg already picks the crawl flag and
  // never writes Blend, which is checked below.
  crawler->moveani = MoveTypeAni::crawl;
  ASSERT_TRUE(h.StepUntil([&] { return walker->GetStatus() == MS::MOVING; }, 1, dt()));
  EXPECT_FLOAT_EQ(walker->anictl->GetFloat("Blend"), 0.6f) << "5 units in 10 s is a walk";
  EXPECT_TRUE(crawler->anictl->GetBool("crawl"));
  crawler->Stop();
  EXPECT_TRUE(crawler->anictl->GetBool("crawl")) << "a crawler never stands up";
  EXPECT_FALSE(crawler->anictl->HasFloat("Blend"));

  walker->Shoot(0.3f);
  EXPECT_TRUE(walker->anictl->GetBool("aim"));
  // 0.25 s and then 0.35 s in all lie on either side of the 0.3 s given to Shoot, so the flag is
  // seen both held and dropped.
  h.StepSeconds(0.25f);
  EXPECT_TRUE(walker->anictl->GetBool("aim"));
  h.StepSeconds(0.1f);
  EXPECT_FALSE(walker->anictl->GetBool("aim"));
  // The kind of shooting decides which flag is raised: "crawlAim" here, where the walker raised
  // "aim".
  crawler->shootani = ShootTypeAni::crawlAim;
  crawler->Shoot(0);
  EXPECT_TRUE(crawler->anictl->GetBool("crawlAim"));
  h.Step();
  EXPECT_FALSE(crawler->anictl->GetBool("crawlAim")) << "cleared again on the next frame";
}

// A walker stands still at every stop and at the end of the route, whatever pace
// the leg before it was.
TEST_F(People, APersonStandsOnArrivalAndAtTheRoutesEnd) {
  Boot();
  struct Case {
    const char* pace;
    float legSeconds;
    float blend;
  } cases[] = {{"walk", 10, 0.6f}, {"run", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pace);
    // Three units take 10 s or 1 s, that is 0.3 or 3 units a second, which lands the two rows on
    // either side of the walk and run limit.
    engine::Object* r = Route(Named("Legs", c.pace), {{{0, 0, 0}, 0, c.legSeconds}, {{3, 0, 0}, 0.5f, c.legSeconds}, {{3, 0, 3}}});
    PeopleAction* p = Person(Named("P", c.pace), r);
    ASSERT_TRUE(h.StepUntil([&] { return p->GetStatus() == MS::MOVING; }, 1, dt()));
    EXPECT_FLOAT_EQ(p->anictl->GetFloat("Blend"), c.blend);
    // The point index is part of the condition because the person also passes through STAY at
    // point 0, before any leg.
    ASSERT_TRUE(h.StepUntil([&] { return p->GetStatus() == MS::STAY && p->PointIndex() == 1; }, c.legSeconds + 1, dt()));
    EXPECT_EQ(p->anictl->GetFloat("Blend"), 0) << "standing at the stop";
    ASSERT_TRUE(h.StepUntil([&] { return p->GetStatus() == MS::MOVING; }, 1, dt()));
    EXPECT_FLOAT_EQ(p->anictl->GetFloat("Blend"), c.blend);
    ASSERT_TRUE(h.StepUntil([&] { return p->GetStatus() == MS::STOP; }, c.legSeconds + 1, dt()));
    EXPECT_EQ(p->anictl->GetFloat("Blend"), 0) << "standing at the end";
  }
}

TEST_F(People, CarriedThingsSitInTheHand) {
  Boot();
  engine::Object* parcel = h.world().CreateObject("Parcel");
  parcel->transform().SetPosition({3, 3, 3});
  engine::Object* o = h.world().CreateObject("Courier", living);
  // Kept inactive while the fields are filled in, because the component takes hold of its parcel
  // at start-up and would otherwise find neither parcel nor hand.
  o->SetActive(false);
  engine::Object* hand = h.world().CreateObject("Hand", o);
  hand->transform().SetLocalPosition({0.3f, 0.9f, 0});
  auto* p = o->AddComponent<PeopleAction>();
  p->TakeObj = parcel;
  p->TakeObjTransform = hand;
  p->ActionPoints = Walk();
  o->SetActive(true);  // created now: the parcel moves into the hand
  EXPECT_EQ(parcel->parent(), hand);
  // The parcel's old world position (3, 3, 3) is dropped: it sits at the hand's origin instead of
  // keeping its place in the world.
  EXPECT_EQ(parcel->transform().localPosition(), engine::Vec3(0));

  engine::Object* other = h.world().CreateObject("Other");
  other->transform().SetLocalRotation(engine::QuatFromEuler({0, 90, 0}));
  p->GetStuff(other);
  EXPECT_EQ(other->parent(), hand);
  // The quarter turn the object came with is reset to no rotation, so a thing in the hand is
  // aligned with the hand.
  EXPECT_EQ(other->transform().localRotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(People, APersonWithoutCollidersGetsAHitBoxThatLiesDownWithTheBody) {
  BootMission(1);
  engine::Object* pickpocket = living->FindChild("Pickpocket");
  ASSERT_NE(pickpocket, nullptr);
  h.Step();
  // The rays test collider poses, so these must match the moved transforms before casting; the
  // same is done again after the death.
  engine::Physics::SyncTransforms();
  for (const char* part : {"Hips/Body/Torso", "Hips/Body/Head/Face"}) {
    SCOPED_TRACE(part);
    // The ray starts 4 units to the +X side and runs back 10 units along -X, so it passes right
    // through the body part.
    const engine::Vec3 at = pickpocket->Find(part)->transform().position();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(at + engine::Vec3(4, 0, 0), {-1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, pickpocket) << "the hit box answers for the whole person";
  }
  // Remembered while the person still stands, so the second ray goes where the head used to be,
  // not where it lies after the fall.
  const engine::Vec3 head = pickpocket->Find("Hips/Body/Head/Face")->transform().position();
  pickpocket->GetComponent<PeopleAction>()->ToDead();
  h.Step();
  engine::Physics::SyncTransforms();
  engine::RaycastHit hit;
  const bool blocked = engine::Physics::Raycast(head + engine::Vec3(4, 0, 0), {-1, 0, 0}, 10, hit);
  EXPECT_FALSE(blocked && hit.gameObject == pickpocket) << "a body on the ground hides nobody behind it";
}

}  // namespace
}  // namespace game
