/*
 * Runs particle systems inside a real engine and checks the particles they hold and the vertices
 * they give for drawing. The fixture makes systems that stay silent until a test has set their
 * fields and called Play. Time then moves only through engine frames of a fixed length, after
 * which a test reads counts, positions or draw data. Expected numbers come from simple arithmetic
 * on rate, speed, gravity and lifetime, with tolerances where frame steps or random directions
 * make exact values impossible.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/fx/register.h"
#include "engine/root/engine.h"
#include "engine/scene/registry.h"

namespace {

using engine::Object;
using engine::ParticleSystem;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;

class FxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterFxComponents();
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("sf-fx-" + std::to_string(rd()));
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.string();
    // A fixed seed makes systems without a seed of their own behave the same on each run of a
    // test.
    cfg.seed = 99;
    eng_ = std::make_unique<engine::Engine>(cfg);
  }
  void TearDown() override {
    eng_.reset();
    std::error_code ec;
    // The error_code form does not throw, so a folder that is absent or cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(dir_, ec);
  }

  // A system that does not start by itself, configured by the caller.
  ParticleSystem* Make(const char* name = "Fx", Vec3 at = {0, 0, 0}) {
    Object* o = eng_->world().CreateObject(name);
    o->transform().SetPosition(at);
    // Kept inactive while the component is added, so that it cannot wake and start before
    // playOnAwake is cleared.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // With no steady emission, particles come only from a burst unless a test sets a rate, which
    // keeps counts exact.
    ps->emissionRate = 0;
    o->SetActive(true);
    return ps;
  }

  void Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) eng_->Frame(kDt);
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
};

TEST_F(FxTest, BurstGivesItsCountAndLifetimeEndsThem) {
  ParticleSystem* ps = Make();
  ps->burstCount = 20;
  ps->startLifetime = 0.5f;
  ps->duration = 1;
  ps->looping = false;
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // No frame has run yet: Play itself emits the first burst when there is no start delay.
  EXPECT_EQ(ps->particleCount(), 20);
  Run(0.4f);
  EXPECT_EQ(ps->particleCount(), 20);
  Run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  // At 0.6 s the particles, which live 0.5 s, are gone, but the system's own duration is 1 s.
  // Playing and having particles are separate states.
  EXPECT_TRUE(ps->isPlaying()) << "a one-shot plays out its duration";
  Run(0.5f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(FxTest, EmissionFollowsRateBurstsAndLooping) {
  struct Case {
    const char* name;
    float rate;
    int burst;
    float duration;
    bool looping;
    float run;
    int expected;
  };
  // Looping bursts come at the start of each cycle: with a 0.5 s cycle, 1.01 s covers the starts
  // at 0, 0.5 and 1, giving 3 x 5 = 15. In the last case emission stops after 1 s although the run
  // lasts 1.5 s, giving 3 + 10 = 13.
  const Case cases[] = {
      {"rate over one cycle", 50, 0, 1, false, 2, 50},
      {"rate keeps going when looping", 50, 0, 1, true, 2, 100},
      {"a burst at every cycle start", 0, 5, 0.5f, true, 1.01f, 15},
      {"one burst when not looping", 0, 5, 0.5f, false, 1.01f, 5},
      {"burst and rate together", 10, 3, 1, false, 1.5f, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = Make();
    ps->emissionRate = c.rate;
    ps->burstCount = c.burst;
    ps->duration = c.duration;
    ps->looping = c.looping;
    // Far longer than any run here, so no particle dies and the live count equals the number
    // emitted.
    ps->startLifetime = 100;
    ps->Play();
    Run(c.run);
    // One particle of slack, since emission adds up fractions of a particle frame by frame and may
    // land on either side of a whole number.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    eng_->world().DestroyImmediate(ps->gameObject());
  }
}

TEST_F(FxTest, ParticlesFlyAlongForwardWithinTheConeAndFall) {
  ParticleSystem* ps = Make("Fx", {1, 2, 3});
  ps->gameObject()->transform().SetEulerAngles({0, 90, 0});  // forward is +X
  ps->burstCount = 200;
  ps->startSpeed = 4;
  ps->spreadAngle = 30;
  ps->startLifetime = 10;
  ps->Play();
  Run(0.5f);
  Vec3 fwd = ps->transform().forward();
  for (const engine::Particle& p : ps->particles()) {
    Vec3 d = p.position - Vec3(1, 2, 3);
    // Speed 4 for 0.5 s is 2 units from the start point, whatever the direction.
    ASSERT_NEAR(glm::length(d), 2, 0.05f);
    // The spread is measured from forward to the edge of the cone, so 30 allows 30 degrees to each
    // side; the extra half degree absorbs rounding.
    ASSERT_GT(glm::dot(glm::normalize(d), fwd), std::cos(glm::radians(30.5f)));
  }

  struct Case {
    float gravity;
    float drop;  // after one second from rest
  };
  // The drop from rest is half of 9.81 times the modifier after one second: 4.905 at 1 and about
  // 2.45 at 0.5.
  for (Case c : {Case{0, 0}, Case{1, 4.905f}, Case{0.5f, 2.45f}}) {
    ParticleSystem* g = Make("Falling", {0, 10, 0});
    g->burstCount = 1;
    g->startSpeed = 0;
    g->gravityModifier = c.gravity;
    g->startLifetime = 5;
    g->Play();
    Run(1);
    ASSERT_EQ(g->particleCount(), 1);
    // Stepping velocity and position once a frame can be off by about half of 9.81 / 60, or 0.08,
    // hence the 0.1.
    EXPECT_NEAR(10 - g->particles()[0].position.y, c.drop, 0.1f) << "gravity " << c.gravity;
  }
}

TEST_F(FxTest, WorldSpaceParticlesStayBehindAndLocalOnesFollow) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world space" : "local space");
    ParticleSystem* ps = Make();
    ps->worldSpace = world;
    ps->burstCount = 10;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->Play();
    Run(0.1f);
    // Moved only after the burst, with speed 0, so any change in position comes from the object
    // and not from flight.
    ps->gameObject()->transform().SetPosition({5, 0, 0});
    Run(0.1f);
    std::vector<engine::ParticleVertex> verts;
    ps->AppendParticles(verts);
    ASSERT_EQ(verts.size(), 10u);
    // The vertices are in world space in both modes, so a local particle at 0 comes out at 5 once
    // its object has moved.
    for (auto& v : verts) EXPECT_NEAR(v.position.x, world ? 0 : 5, 1e-4f);
    eng_->world().DestroyImmediate(ps->gameObject());
  }
}

TEST_F(FxTest, PlayRestartsWhereTheObjectIsAndStopLetsParticlesFinish) {
  ParticleSystem* ps = Make();
  ps->burstCount = 8;
  ps->emissionRate = 20;
  ps->startSpeed = 0;
  ps->startLifetime = 0.5f;
  ps->Play();
  // By now about five emitted particles have joined the burst of eight at the old place; the
  // second Play must drop them all.
  Run(0.25f);
  ps->gameObject()->transform().SetPosition({0, 0, 7});
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 8) << "a restart drops what was there";
  for (auto& p : ps->particles()) EXPECT_NEAR(glm::distance(p.position, Vec3(0, 0, 7)), 0, 1e-4f);

  Run(0.25f);
  int before = ps->particleCount();
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Run(0.1f);
  EXPECT_LE(ps->particleCount(), before) << "nothing new after Stop";
  // The youngest particle was emitted no later than Stop and lives 0.5 s, so 0.6 s afterwards none
  // can remain.
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  // Passing true also removes the live particles at once, where a plain Stop lets them finish.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(FxTest, StartDelayHoldsTheFirstBurst) {
  ParticleSystem* ps = Make();
  ps->burstCount = 4;
  ps->startDelay = 0.5f;
  ps->startLifetime = 10;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 0);
  // 27 frames reach 0.45 s, just short of the delay; the six after them reach 0.55 s, just past
  // it.
  Run(0.45f);
  EXPECT_EQ(ps->particleCount(), 0);
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(FxTest, ACopyOfATemplateHasItsConfigurationButNotItsState) {
  ParticleSystem* templ = Make("Blooding");
  templ->burstCount = 12;
  templ->startColor = {1, 0, 0, 1};
  templ->endColor = {0.3f, 0, 0, 0};
  templ->gravityModifier = 0.7f;
  templ->spreadAngle = 40;
  templ->looping = false;
  templ->startLifetime = 3;
  // A seed of its own makes the template and its copies draw the same random numbers, which the
  // exact comparison at the end needs.
  templ->randomSeed = 5;

  Object* copyObj = eng_->world().Instantiate(templ->gameObject());
  auto* copy = copyObj->GetComponent<ParticleSystem>();
  ASSERT_NE(copy, templ);
  const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("ParticleSystem");
  ASSERT_NE(type, nullptr);
  // Goes through the registered fields, so a field registered later is covered without changing
  // this test.
  for (auto& f : type->fields) EXPECT_EQ(f.toJson(*copy), f.toJson(*templ)) << f.name;

  copy->Play();
  EXPECT_EQ(copy->particleCount(), 12);
  EXPECT_FALSE(templ->isPlaying());
  EXPECT_EQ(templ->particleCount(), 0);
  Run(0.2f);
  EXPECT_EQ(templ->particleCount(), 0);

  // A template set to play on awake: each copy starts by itself, the template's own
  // particles are not copied.
  templ->playOnAwake = true;
  // The template has live particles when it is copied next, so a copy that took them along would
  // show too many.
  templ->Play();
  Run(0.1f);
  // As the game does with a blood copy: made, then placed.
  Object* second = eng_->world().Instantiate(templ->gameObject());
  second->transform().SetPosition({0, 3, 0});
  auto* ps2 = second->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps2->isPlaying());
  // A system started by waking holds its burst until its first frame, unlike a direct Play. That
  // leaves the caller time to place the copy after Instantiate.
  eng_->Frame(kDt);
  EXPECT_EQ(ps2->particleCount(), 12);
  for (auto& p : ps2->particles()) EXPECT_NEAR(p.position.y, 3, 0.2f) << "emitted where the copy was put";
  // Same seed, same config: the copy replays the template exactly.
  templ->Play();
  // Back to the template's position, as world positions can only match if both systems emit from
  // the same place.
  ps2->gameObject()->transform().SetPosition({0, 0, 0});
  ps2->Play();
  Run(0.3f);
  // Must stop the test on a mismatch, because the loop indexes both particle lists by the
  // template's count.
  ASSERT_EQ(templ->particleCount(), ps2->particleCount());
  for (int i = 0; i < templ->particleCount(); ++i)
    EXPECT_EQ(templ->particles()[i].position, ps2->particles()[i].position);
}

TEST_F(FxTest, DrawDataCarriesColourAndSizeOverLifeFromActiveSystemsOnly) {
  ParticleSystem* a = Make("A");
  a->burstCount = 3;
  a->startLifetime = 1;
  a->startSpeed = 0;
  a->startColor = {1, 0, 0, 1};
  a->endColor = {0, 0, 1, 0};
  a->startSize = 0.2f;
  a->endSizeMultiplier = 2;
  a->looping = false;
  ParticleSystem* b = Make("B");
  b->burstCount = 5;
  b->startLifetime = 10;
  ParticleSystem* hidden = Make("Hidden");
  hidden->burstCount = 7;
  hidden->startLifetime = 10;
  for (ParticleSystem* ps : {a, b, hidden}) ps->Play();
  // Switched off after Play, so its seven particles are left out for being inactive and not for
  // never having started.
  hidden->gameObject()->SetActive(false);
  Run(0.5f);

  std::vector<engine::ParticleVertex> all;
  engine::CollectParticles(eng_->world(), all);
  // 3 from A and 5 from B.
  EXPECT_EQ(all.size(), 8u);

  std::vector<engine::ParticleVertex> mine;
  a->AppendParticles(mine);
  ASSERT_EQ(mine.size(), 3u);
  // Half of the 1 s life has passed: red to blue and opaque to clear are each midway at 0.5, and
  // the size, going from 0.2 to 0.4, is 0.3.
  for (auto& v : mine) {
    EXPECT_NEAR(v.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(v.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(v.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(v.size, 0.3f, 0.01f);
  }
}

TEST_F(FxTest, UnseededSystemsDrawDifferentStreamsFromTheEngine) {
  auto positions = [&](ParticleSystem* ps) {
    ps->burstCount = 5;
    ps->spreadAngle = 90;
    ps->startLifetime = 10;
    ps->Play();
    eng_->Frame(kDt);
    std::vector<Vec3> out;
    for (auto& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  // Both systems sit at the origin with equal settings and no seed set, so only their random
  // streams can make the positions differ.
  EXPECT_NE(positions(Make("One")), positions(Make("Two")));
}

}  // namespace
