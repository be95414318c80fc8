// Scripted events on route points: the hand-over, the escape and the shooter.
#include "actors_fixture.h"
#include "game/actors/guide_give.h"
#include "game/actors/guide_lose.h"
#include "game/actors/guide_shoot.h"

namespace game {
namespace {

// Puts people on short routes whose middle point carries a scripted event, steps the booted game
// until the event fires, then checks the people's flags and the game state. EventRoute builds such
// a route, and Standing gives a person who stays put for the walker to deal with. The Shooter
// tests add a gunman and measure their timings from the moment his aim is seen. Missions are
// booted but not started, so the state stays MENUING until a verdict makes it GAMEOVER or GAMEWIN.
class Guides : public ActorsTest {
 protected:
  // A route whose second point carries G; the last point only ends the walk.
  template <class G>
  std::pair<engine::Object*, G*> EventRoute(const std::string& name, float wait = 1) {
    engine::Object* r = Route(name, {{{0, 0, 0}, 0, 0.2f}, {{1, 0, 0}, wait, 0.5f}, {{1, 0, 2}}});
    // The middle point is rebuilt because Route already gave it a plain guide; adding G to it
    // would leave two guides on one point.
    engine::Object* p = r->GetChild(1);
    h.world().DestroyImmediate(p);
    p = h.world().CreateObject("P1", r);
    p->transform().SetPosition({1, 0, 0});
    // The new point is created after P2, so it has to be moved back between P0 and P2 to be walked
    // second.
    p->SetSiblingIndex(1);
    auto* g = p->AddComponent<G>();
    g->waitTime = wait;
    g->moveTime = 0.5f;
    return {r, g};
  }
  // The first point's wait of 100 far outlasts these tests, so the person never walks on to the
  // second.
  PeopleAction* Standing(const char* name, engine::Vec3 at) {
    return Person(name, Route(name, {{at, 100, 1}, {at + engine::Vec3(0, 0, 1)}}));
  }
};

TEST_F(Guides, TheHandOverMovesTheParcelAndSwapsWhoMayBeShot) {
  BootMission(1);
  PeopleAction* receiver = Standing("Receiver", {2, 0, 0});
  engine::Object* hand = h.world().CreateObject("Hand", receiver->gameObject());
  receiver->TakeObjTransform = hand;
  auto [route, give] = EventRoute<GuideGive>("Courier");
  PeopleAction* courier = Person("Courier", route);
  engine::Object* parcel = h.world().CreateObject("Parcel");
  courier->TakeObj = parcel;
  give->giveto = receiver->gameObject();
  give->ReceiverShouldBeKill = true;
  give->SenderShouldBeKill = false;
  // People start with this flag true, so it is cleared here for the swap to show.
  receiver->ShouldBeKill = false;
  // Both are in the group, so the differing TryShoot results below come from the flags and not
  // from membership.
  Group({receiver->gameObject(), courier->gameObject()});

  ASSERT_TRUE(h.StepUntil([&] { return parcel->parent() == hand; }, 2, dt()));
  EXPECT_EQ(courier->TakeObj.get(), parcel) << "the sender keeps its reference";
  EXPECT_TRUE(receiver->ShouldBeKill);
  EXPECT_FALSE(courier->ShouldBeKill);
  EXPECT_EQ(director().TryShoot(&courier->transform()), -1);
  EXPECT_EQ(director().TryShoot(&receiver->transform()), 0);
}

TEST_F(Guides, AHandOverToSomeoneWhoIsNoPersonDoesNothing) {
  BootMission(1);
  auto [route, give] = EventRoute<GuideGive>("Courier");
  PeopleAction* courier = Person("Courier", route);
  engine::Object* parcel = h.world().CreateObject("Parcel");
  courier->TakeObj = parcel;
  give->giveto = h.world().CreateObject("Postbox");
  // Waits for the stay at the event point, index 1; checked any earlier, the parcel would have no
  // parent anyway.
  ASSERT_TRUE(h.StepUntil([&] { return courier->PointIndex() == 1 && courier->GetStatus() == MS::STAY; }, 2, dt()));
  EXPECT_EQ(parcel->parent(), nullptr);
  EXPECT_TRUE(courier->ShouldBeKill);
}

TEST_F(Guides, ReachingAnEscapePointLosesOnceAndForAll) {
  BootMission(1);
  auto [route, lose] = EventRoute<GuideLose>("Runner");
  PeopleAction* first = Person("First", route);
  PeopleAction* second = Person("Second", route);
  (void)lose;
  ASSERT_TRUE(h.StepUntil([&] { return state() == GAMEPROCESSSTATE::GAMEOVER; }, 2, dt()));
  EXPECT_EQ(first->GetStatus(), MS::STOP);
  EXPECT_EQ(second->GetStatus(), MS::STOP) << "the end of the mission stops the other runner";
  // Leaves time for a second verdict to change the state, if one were still pending.
  h.StepSeconds(2);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER);
}

class Shooter : public Guides {
 protected:
  // The gunman reaches the firing point; the victim waits a few units away.
  void PlaceGunman(float after, bool victimIsTarget = false) {
    BootMission(1);
    victim = Standing("Victim", {1, 0, 4});
    auto [route, guide] = EventRoute<GuideShoot>("Gunman", 3);
    shoot = guide;
    shoot->target = victim->gameObject();
    shoot->TargetDeadAfterSecond = after;
    gunman = Person("Gunman", route);
    std::initializer_list<engine::Object*> group = {gunman->gameObject()};
    if (victimIsTarget)
      Group({gunman->gameObject(), victim->gameObject()});
    else
      Group(group);
    ASSERT_TRUE(h.StepUntil([&] { return gunman->anictl->GetBool("aim"); }, 2, dt()));
    aimed = Now();
  }
  PeopleAction* victim = nullptr;
  PeopleAction* gunman = nullptr;
  GuideShoot* shoot = nullptr;
  double aimed = 0;
};

TEST_F(Shooter, TheGunmanTurnsAimsAndKillsHisVictimOnTime) {
  PlaceGunman(1.5f);
  EXPECT_NEAR(glm::dot(gunman->transform().forward(), engine::Vec3(0, 0, 1)), 1, 1e-4f) << "faces the victim";
  EXPECT_EQ(shoot->peopleAction.get(), gunman);
  // With 1.5 the aim ends after 1.5 - 0.5 = 1.0 s and the death comes at 1.5 s; 1.1 s lies
  // between.
  h.StepSeconds(1.1f);
  EXPECT_FALSE(gunman->anictl->GetBool("aim")) << "the animation runs half a second less";
  EXPECT_FALSE(victim->IsDead());
  ASSERT_TRUE(h.StepUntil([&] { return victim->IsDead(); }, 1));
  EXPECT_NEAR(Now() - aimed, 1.5, 0.05);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEOVER) << "the victim was nobody's target: lost at once";
}

TEST_F(Shooter, KillingTheGunmanInTimeSavesTheVictim) {
  PlaceGunman(1.0f);
  h.StepSeconds(0.5f);
  gunman->PlayerShoot(&gunman->transform(), {});
  ASSERT_TRUE(gunman->IsDead());
  // Goes to 1.5 s after the aim, past the 1.0 s at which the shot was due.
  h.StepSeconds(1.0f);
  EXPECT_FALSE(victim->IsDead());
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN) << "the gunman was the only target";
}

TEST_F(Shooter, AHalfSecondShotFlashesTheAim) {
  PlaceGunman(0.5f);
  h.Step();
  EXPECT_FALSE(gunman->anictl->GetBool("aim")) << "set and cleared again on the next frame";
  // One frame plus 0.4 s is still short of the 0.5 s delay; the next 0.1 s passes it.
  h.StepSeconds(0.4f);
  EXPECT_FALSE(victim->IsDead());
  h.StepSeconds(0.1f);
  EXPECT_TRUE(victim->IsDead());
}

// The player got to the victim first (an allowed kill): the gunman's shot finds
// a body and must not judge that death a second time.
TEST_F(Shooter, AVictimAlreadyDeadWhenTheShotComesIsNotJudgedAgain) {
  PlaceGunman(1.0f, /*victimIsTarget=*/true);
  victim->ToDead();
  h.StepSeconds(1.05f);
  ASSERT_EQ(living->GetComponent<TargetsGroup>()->targetList.size(), 1u) << "the victim's own verdict counted it";
  ASSERT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  // The shot was due at 1.0 s, so this gives a verdict on it time to appear.
  h.StepSeconds(1.0f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING) << "the shot at a body decides nothing";
  gunman->ToDead();
  h.StepSeconds(1.1f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
}

TEST_F(Shooter, AVictimFromTheTargetGroupIsCountedOnce) {
  PlaceGunman(1.0f, /*victimIsTarget=*/true);
  h.StepSeconds(1.05f);
  ASSERT_TRUE(victim->IsDead());
  // The count drops from two to one as the shot lands, leaving only the gunman.
  EXPECT_EQ(living->GetComponent<TargetsGroup>()->targetList.size(), 1u);
  h.StepSeconds(1.5f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING) << "no second verdict on the same death";
  gunman->ToDead();
  h.StepSeconds(1.1f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMEWIN);
}

}  // namespace
}  // namespace game
