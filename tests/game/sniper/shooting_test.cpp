// The shot: who is frightened and hit, the impact, the recoil and hold, the end
// of the shot and the round it uses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/actors/obj_b_shooted.h"
#include "game/actors/people_action.h"
#include "game/audio/sound_manager.h"
#include "sniper_fixture.h"

namespace game {
namespace {

using engine::TouchEvent;

// Follows a shot from the scare and the ray through recoil and hold to the round it costs. The
// handler tests put boxes before the start scene's camera and enter SHOING directly; the handlers
// write to this journal, which is global because components are created by type and get no
// reference to it, so SetUp empties it before each test. The timing tests instead aim and release
// on the practice range. There the shot ends by itself once CountAfterShoot passes kHoldSeconds,
// uses a round and returns to IDLE, unless a win ends it early.
std::vector<std::string> journal;

// Keeps the arguments of the last call besides the journal entry, so a test can check which
// transform and point the ray reported.
struct Person : PeopleAction {
  void PlayerShoot(engine::Transform* hittran, engine::Vec3 hitpos) override {
    journal.push_back("person");
    tran = hittran;
    pos = hitpos;
  }
  engine::Transform* tran = nullptr;
  engine::Vec3 pos{0, 0, 0};
};
struct Prop : ObjBShooted {
  void GetShooted() override { journal.push_back("prop"); }
};
// Writes its object's name, which tells who was frightened and who was passed over.
struct Walker : EventLineBase {
  void SetScare() override { journal.push_back("scare " + gameObject()->name()); }
};

class Shooting : public SniperTest {
 protected:
  void SetUp() override { journal.clear(); }

  // The start scene's camera stands at (0, 1.6, -10) looking along +z, with nothing in front.
  engine::Object* Box(const char* name, float frontAt) {
    engine::Object* o = h.world().CreateObject(name);
    o->transform().SetPosition(cam().position() + engine::Vec3(0, 0, frontAt + 0.5f));
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  engine::Vec3 Effect(const char* name) { return h.world().Find("ParticalSet")->FindChild(name)->transform().position(); }
  void Fire() {
    fsm().ChangeState(OPERATESTATE::SHOING);
    h.Step();
  }
  // A shot as a player takes it: the scope raised mid-screen, held, released.
  void ShootOnTheRange() {
    BootRange();
    AimAt(W() / 2, H() / 2);
    h.StepSeconds(0.3f);
    Touch(TouchEvent::Up, W() / 2, H() / 2);
  }
};

TEST_F(Shooting, EverybodyStartledIsFrightenedBeforeTheRayAndBothHandlersRunPersonFirst) {
  BootStartScene();
  engine::Object* living = h.world().FindWithTag("LivingObj");
  // Calm opts out through ScareGun and must be absent from the journal; Jumpy keeps the default
  // and must come first, before the ray's handlers.
  h.world().CreateObject("Calm", living)->AddComponent<Walker>()->ScareGun = false;
  h.world().CreateObject("Jumpy", living)->AddComponent<Walker>();
  engine::Object* target = Box("Target", 20);
  auto* person = target->AddComponent<Person>();
  target->AddComponent<Prop>();
  // Raised first so that the shot lowering it can be seen.
  gm().IsNewComer = true;
  const engine::Vec3 sparks = Effect("QiangHuo");
  h.Step();

  Fire();
  EXPECT_EQ(journal, (std::vector<std::string>{"scare Jumpy", "person", "prop"}));
  EXPECT_EQ(person->tran, &target->transform());
  // For a root the local position equals the world position, so afterShootCamPos can serve as the
  // ray's origin.
  const engine::Vec3 hit = shot().afterShootCamPos + engine::Vec3(0, 0, 20);  // the camera is a root
  EXPECT_LT(glm::distance(person->pos, hit), 1e-3f);
  EXPECT_LT(glm::distance(Effect("XueYe"), hit), 1e-3f) << "blood on a person";
  EXPECT_LT(glm::distance(Effect("Boom"), hit + engine::Vec3(0, 1, 0)), 1e-3f);
  EXPECT_EQ(Effect("QiangHuo"), sparks) << "no sparks on a person";
  EXPECT_FALSE(gm().IsNewComer);
  EXPECT_EQ(SoundManager::Instance()->PlayingOn(SoundManager::Instance()->GunAudioSource.get()), SOUNDTYPE::SHOOT);
}

TEST_F(Shooting, AnythingElseGetsSparksFacingTheCamera) {
  BootStartScene();
  engine::Object* crate = Box("Crate", 30);
  crate->AddComponent<Prop>();
  h.Step();
  Fire();
  EXPECT_EQ(journal, (std::vector<std::string>{"prop"}));
  engine::Transform& sparks = h.world().Find("ParticalSet")->FindChild("QiangHuo")->transform();
  EXPECT_LT(glm::distance(sparks.position(), shot().afterShootCamPos + engine::Vec3(0, 0, 30)), 1e-3f);
  // A dot product above 0.999 allows the sparks to be turned about 2.5 degrees off the line to the
  // camera.
  EXPECT_GT(glm::dot(sparks.forward(), glm::normalize(shot().afterShootCamPos - sparks.position())), 0.999f);
}

// What was hit decides the effect: blood and a burst on a person; sparks facing
// the camera on a prop and on plain scenery alike (a wall that takes no hit
// still shows where the round went). Each effect is played, not only moved.
TEST_F(Shooting, TheImpactEffectPlaysAtTheHitForPeopleAndEverythingElse) {
  BootStartScene();
  struct Case {
    const char* what;
    bool person, prop;
    float at;  // a new spot each time, so a stale effect shows
  } cases[] = {{"person", true, false, 20}, {"prop", false, true, 25}, {"bare wall", false, false, 30}};
  engine::Object* set = h.world().Find("ParticalSet");
  auto fx = [&](const char* name) { return set->FindChild(name)->GetComponent<engine::ParticleSystem>(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"XueYe", "Boom", "QiangHuo"}) fx(name)->Stop(true);
    const engine::Vec3 sparksWere = Effect("QiangHuo");
    engine::Object* hitThing = Box("Thing", c.at);
    if (c.person) hitThing->AddComponent<Person>();
    if (c.prop) hitThing->AddComponent<Prop>();
    h.Step();
    Fire();
    const engine::Vec3 hit = shot().afterShootCamPos + engine::Vec3(0, 0, c.at);
    EXPECT_EQ(fx("XueYe")->isPlaying(), c.person);
    EXPECT_EQ(fx("Boom")->isPlaying(), c.person);
    EXPECT_EQ(fx("QiangHuo")->isPlaying(), !c.person);
    if (c.person) {
      EXPECT_LT(glm::distance(Effect("XueYe"), hit), 1e-3f);
      EXPECT_LT(glm::distance(Effect("Boom"), hit + engine::Vec3(0, 1, 0)), 1e-3f);
      EXPECT_EQ(Effect("QiangHuo"), sparksWere);
    } else {
      engine::Transform& sparks = set->FindChild("QiangHuo")->transform();
      EXPECT_LT(glm::distance(sparks.position(), hit), 1e-3f);
      EXPECT_GT(glm::dot(sparks.forward(), glm::normalize(shot().afterShootCamPos - sparks.position())), 0.999f);
    }
    shooter().ResetOperateState();
    h.world().DestroyImmediate(hitThing);
    h.StepSeconds(1.1f);  // the camera is home again
  }
}

TEST_F(Shooting, TheRayReachesAHundredUnits) {
  BootStartScene();
  // Half a unit on either side of the ray's length.
  struct Case {
    float surfaceAt;
    bool hit;
  } cases[] = {{99.5f, true}, {100.5f, false}};
  for (const Case& c : cases) {
    journal.clear();
    engine::Object* box = Box("Far", c.surfaceAt);
    box->AddComponent<Prop>();
    h.Step();
    Fire();
    EXPECT_EQ(journal.size(), c.hit ? 1u : 0u) << c.surfaceAt;
    // Leaves SHOING so the next Fire enters it again. The box goes too, because the one at 99.5
    // would stand in front of the one at 100.5.
    shooter().ResetOperateState();
    h.world().DestroyImmediate(box);
    h.Step();
  }
}

TEST_F(Shooting, RecoilIsOneHalfSineThenTheViewHoldsThenTheCameraGoesHome) {
  ShootOnTheRange();
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  const engine::Vec3 at = shot().afterShootCamPos;
  const engine::Vec3 up = cam().up();
  auto height = [&] { return glm::dot(cam().localPosition() - at, up); };

  h.StepSeconds(0.2f - 1.0f / 60);
  EXPECT_NEAR(height(), 2.0f, 0.01f) << "the peak at 0.2 s";
  h.StepSeconds(0.2f);
  EXPECT_LT(std::fabs(height()), 0.55f) << "back within a frame's worth";
  const engine::Vec3 held = cam().localPosition();
  h.StepSeconds(0.9f);
  EXPECT_EQ(op(), OPERATESTATE::SHOING);
  EXPECT_EQ(cam().localPosition(), held) << "the view holds on the result";
  EXPECT_TRUE(shooter().gunSight->activeSelf());

  ASSERT_TRUE(h.StepUntil([&] { return op() == OPERATESTATE::IDLE; }, 0.2f));
  EXPECT_GT(shot().CountAfterShoot, ShootingState::kHoldSeconds);
  EXPECT_FALSE(shooter().gunSight->activeSelf());
  EXPECT_EQ(gm().AmmoRemain(), 2);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING) << "the reload pause";
  h.Step();
  EXPECT_TRUE(Visible("GamingMenu"));
  EXPECT_TRUE(Visible("ReloadMenu"));
  EXPECT_FALSE(Visible("AimingMenu"));
  // The glide home starts at the shot position and takes a second.
  h.StepSeconds(0.5f);
  EXPECT_GT(glm::distance(cam().localPosition(), fsm().CameraOriPos), 1.0f);
  h.StepSeconds(0.55f);
  EXPECT_LT(glm::distance(cam().localPosition(), fsm().CameraOriPos), 1e-3f);
}

// The last recoil frame leaves the camera a little above the shot position; the
// glide home must start from the shot position itself, so the whole way home lies
// on the line from there to the rest position.
TEST_F(Shooting, TheGlideHomeStartsAtTheShotPositionNotWhereTheRecoilLeftIt) {
  ShootOnTheRange();
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  const engine::Vec3 at = shot().afterShootCamPos;
  const engine::Vec3 rest = fsm().CameraOriPos;
  ASSERT_TRUE(h.StepUntil([&] { return shot().CountAfterShoot > ShootingState::kRecoilSeconds; }, 1));
  ASSERT_GT(glm::distance(cam().localPosition(), at), 0.1f) << "the recoil's last frame is off the shot position";
  ASSERT_TRUE(h.StepUntil([&] { return op() == OPERATESTATE::IDLE; }, 1.5f));
  auto offTheLine = [&](const engine::Vec3& p) {
    const engine::Vec3 way = rest - at;
    const float along = std::clamp(glm::dot(p - at, way) / glm::dot(way, way), 0.0f, 1.0f);
    return glm::distance(p, at + along * way);
  };
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_LT(offTheLine(cam().localPosition()), 1e-3f) << "frame " << frame << " of the glide";
    h.Step();
  }
  h.StepSeconds(1);
  EXPECT_LT(glm::distance(cam().localPosition(), rest), 1e-3f);
}

TEST_F(Shooting, WithHalfSecondFramesTheRecoilIsSkippedAndTheShotEndsInTheThirdFrame) {
  BootRange();
  h.engine().time().maximumDeltaTime = 1;
  h.engine().time().maximumFixedSteps = 0;
  AimAt(W() / 2, H() / 2);
  h.StepSeconds(0.3f);
  Touch(TouchEvent::Up, W() / 2, H() / 2, 0, 0.5f);
  EXPECT_EQ(op(), OPERATESTATE::SHOING);
  EXPECT_EQ(shot().CountAfterShoot, 0.5f) << "Execute ran in the frame of the shot";
  EXPECT_EQ(shot().shakeGunPos, 0) << "no recoil";
  h.Step(1, 0.5f);
  EXPECT_EQ(op(), OPERATESTATE::SHOING);
  h.Step(1, 0.5f);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
}

TEST_F(Shooting, AWinDuringTheHoldEndsTheShotEarlyWithoutUsingARound) {
  BootRange();
  AimAt(W() / 2, H() / 2);
  Touch(TouchEvent::Up, W() / 2, H() / 2);
  h.StepSeconds(1.0f);
  ASSERT_EQ(op(), OPERATESTATE::SHOING);
  // No frame is stepped before the checks: the win must end the shot inside the change itself.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMEWIN);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  EXPECT_FALSE(shooter().gunSight->activeSelf());
  EXPECT_EQ(gm().AmmoRemain(), 3);
  // Goes past the moment the shot would have ended by itself, to show that no round is taken late.
  h.StepSeconds(0.6f);
  EXPECT_EQ(op(), OPERATESTATE::IDLE);
  EXPECT_EQ(gm().AmmoRemain(), 3);
}

// The third round fired without a result: lost at the end of the shot, unless a
// pushed prop still holds the end.
class LastRound : public Shooting {
 protected:
  // Fires with one round left and returns the game state once the shot is over. ReadyToEnd is
  // false while a pushed prop may still decide the mission. Checks in this body use EXPECT, since
  // ASSERT cannot be used in a function that returns a value.
  GAMEPROCESSSTATE FireTheLastRound(bool propInFlight) {
    BootRange();
    gm().SetAmmoRemain(1);
    gm().ReadyToEnd = !propInFlight;
    AimAt(W() / 2, H() / 2);
    Touch(TouchEvent::Up, W() / 2, H() / 2);
    EXPECT_TRUE(h.StepUntil([&] { return op() == OPERATESTATE::IDLE; }, 2));
    EXPECT_EQ(gm().AmmoRemain(), 0);
    return state();
  }
};

TEST_F(LastRound, LosesTheMission) { EXPECT_EQ(FireTheLastRound(false), GAMEPROCESSSTATE::GAMEOVER); }

// With the end held back, the empty gun leads to the same MENUING state as an ordinary shot.
TEST_F(LastRound, WaitsForAPushedPropInFlight) { EXPECT_EQ(FireTheLastRound(true), GAMEPROCESSSTATE::MENUING); }

}  // namespace
}  // namespace game
