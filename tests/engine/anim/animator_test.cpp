/*
 * Checks the animator from outside, by setting parameters, stepping frames and measuring the
 * transforms of the body parts. The helpers turn a pose into numbers: limb directions, angles from
 * rest and mesh positions. Most tests let a transition finish before they measure, while the
 * smoothness test watches each frame of the changes themselves. Distances are in world units,
 * angles in degrees, and a spawned person faces along +z.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "engine/scene/render_components.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::BodyPart;
using engine::Object;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;

Animator* Anim(Object* o) { return o->GetComponent<Animator>(); }
Object* Part(Object* o, BodyPart p) { return Anim(o)->part(p); }
// Where a limb points from its joint, in world space.
Vec3 Hang(Object* o, BodyPart p) { return -Part(o, p)->transform().up(); }
// The angle to the identity rotation, so it has no sign: a forward and a backward swing of 20
// degrees both read 20. Where direction matters the tests use Hang instead.
float RestAngle(Object* o, BodyPart p) {
  return engine::AngleBetween(Part(o, p)->transform().localRotation(), engine::Quat(1, 0, 0, 0));
}

// These are the origins of the objects that carry meshes, not the centres of their bounds. Two
// calls on one unchanged hierarchy can be compared index by index.
std::vector<Vec3> MeshCentres(Object* o) {
  std::vector<engine::MeshRenderer*> meshes;
  o->GetComponentsInChildren(meshes);
  std::vector<Vec3> out;
  for (auto* m : meshes) out.push_back(m->transform().position());
  return out;
}

TEST(AnimatorParameters, UnknownNamesReadEmptyAndAreCreatedOnSet) {
  Animator a;
  EXPECT_EQ(a.GetFloat("Blend"), 0.0f);
  EXPECT_FALSE(a.GetBool("dead"));
  EXPECT_FALSE(a.HasFloat("Blend"));

  a.SetFloat("Blend", 0.6f);
  a.SetBool("crawl", true);
  EXPECT_FLOAT_EQ(a.GetFloat("Blend"), 0.6f);
  EXPECT_TRUE(a.GetBool("crawl"));
  EXPECT_TRUE(a.HasFloat("Blend"));
  // Floats and bools are separate parameters, even under one name.
  EXPECT_FALSE(a.HasBool("Blend"));
  EXPECT_FALSE(a.GetBool("Blend"));
  EXPECT_EQ(a.GetFloat("crawl"), 0.0f);

  a.SetFloat("Blend", 1);
  a.SetBool("crawl", false);
  EXPECT_FLOAT_EQ(a.GetFloat("Blend"), 1);
  EXPECT_FALSE(a.GetBool("crawl"));
  EXPECT_TRUE(a.HasBool("crawl"));
}

TEST_F(AnimTest, TriggerClearsAfterTheNextPose) {
  Object* p = Spawn();
  Animator* a = Anim(p);
  a->SetTrigger("wave");
  EXPECT_TRUE(a->GetBool("wave"));
  eng_->Frame(kDt);
  EXPECT_FALSE(a->GetBool("wave"));

  // Reset must also drop the pending clear; otherwise the plain SetBool that follows would be
  // wiped by the next frame.
  a->SetTrigger("wave");
  a->ResetTrigger("wave");
  EXPECT_FALSE(a->GetBool("wave"));
  a->SetBool("wave", true);  // a plain set after a reset stays set
  eng_->Frame(kDt);
  EXPECT_TRUE(a->GetBool("wave"));
}

TEST_F(AnimTest, FindsEveryPartOfThePersonPrefab) {
  Object* p = Spawn();
  for (int i = 0; i < engine::kBodyPartCount; ++i) {
    auto part = static_cast<BodyPart>(i);
    // ASSERT rather than EXPECT, because the next line dereferences the part.
    ASSERT_NE(Anim(p)->part(part), nullptr) << engine::BodyPartName(part);
    EXPECT_EQ(Anim(p)->part(part)->name(), engine::BodyPartName(part));
  }
}

// Results of one measuring window. Amplitudes are peak angles from rest, and the foot heights
// start at opposite extremes so that the first frame replaces them.
struct Gait {
  float legAmp = 0, armAmp = 0;
  int steps = 0;        // times the left leg passed the vertical
  float lean = 0;       // mean forward tilt of the torso, degrees
  bool armsOppose = true;
  float lowestFoot = 1e9f, highestGroundFoot = -1e9f;
};

// Sets the blend and leaves it set, so successive calls on one person go from gait to gait. One
// second settles the change, then 240 frames, or 4 seconds, are measured.
Gait Measure(engine::Engine& eng, Object* p, float blend) {
  Anim(p)->SetFloat("Blend", blend);
  for (int i = 0; i < 60; ++i) eng.Frame(kDt);  // past the transition
  Gait g;
  float prev = Hang(p, BodyPart::LegL).z;
  const int frames = 240;
  Object* shoeL = p->Find("Hips/LegL/Shoe");
  Object* shoeR = p->Find("Hips/LegR/Shoe");
  for (int i = 0; i < frames; ++i) {
    eng.Frame(kDt);
    g.legAmp = std::max(g.legAmp, RestAngle(p, BodyPart::LegL));
    g.armAmp = std::max(g.armAmp, RestAngle(p, BodyPart::ArmL));
    Vec3 leg = Hang(p, BodyPart::LegL), arm = Hang(p, BodyPart::ArmL);
    // A step is a change of sign in the leg's forward component, so a full stride, forward and
    // back, counts two.
    if ((prev < 0) != (leg.z < 0)) ++g.steps;
    prev = leg.z;
    // Judged only when the left leg is clearly forward, 0.2 being about 11.5 degrees; near the
    // vertical the signs would be too sensitive. A standing person never gets there, so the flag
    // stays true.
    if (leg.z > 0.2f && arm.z > 0) g.armsOppose = false;
    Vec3 up = Part(p, BodyPart::Body)->transform().up();
    // Each frame adds its share of the mean. The clamp keeps asin from returning NaN when rounding
    // pushes up.z just past 1.
    g.lean += std::asin(std::clamp(up.z, -1.0f, 1.0f)) * 57.2958f / frames;
    float yl = shoeL->transform().position().y, yr = shoeR->transform().position().y;
    g.lowestFoot = std::min({g.lowestFoot, yl, yr});
    // Takes the lower shoe in each frame, then the highest such value. Shoes at 0.05 and 0.3
    // contribute 0.05, so only a moment with both feet raised makes this large.
    g.highestGroundFoot = std::max(g.highestGroundFoot, std::min(yl, yr));
  }
  return g;
}

TEST_F(AnimTest, StrideCadenceAndLeanFollowTheBlend) {
  Object* p = Spawn();
  Gait stand = Measure(*eng_, p, 0);
  Gait walk = Measure(*eng_, p, 0.6f);
  Gait run = Measure(*eng_, p, 1);

  EXPECT_LT(stand.legAmp, 0.5f);
  EXPECT_LT(stand.armAmp, 0.5f);
  EXPECT_EQ(stand.steps, 0);

  EXPECT_GT(walk.legAmp, 20);
  EXPECT_LT(walk.legAmp, 35);
  EXPECT_GT(walk.armAmp, 12);
  // Margins are relative to the walk, so the run must be visibly bigger, not just different.
  EXPECT_GT(run.legAmp, walk.legAmp + 8);
  EXPECT_GT(run.armAmp, walk.armAmp + 5);
  EXPECT_GT(walk.steps, 4);
  EXPECT_GT(run.steps, walk.steps);

  EXPECT_GT(run.lean, walk.lean + 5);
  EXPECT_GT(walk.lean, stand.lean);
  for (const Gait* g : {&stand, &walk, &run}) {
    EXPECT_TRUE(g->armsOppose);
    // Feet never sink through the ground (a trailing toe may touch it), and one is
    // always down on it.
    EXPECT_GT(g->lowestFoot, -0.015f);
    EXPECT_LT(g->highestGroundFoot, 0.12f);
  }
}

TEST_F(AnimTest, DeadBodyLiesOnTheGroundAndStaysWhateverElseIsSet) {
  struct Case {
    const char* name;
    bool crawling;
    float faceUpDown;  // sign of the hips' up along the person's forward when lying
  };
  const Case cases[] = {{"from a run, falls on its back", false, -1}, {"from a crawl, stays face down", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* p = Spawn();
    Animator* a = Anim(p);
    Object* hips = Part(p, BodyPart::Hips);
    a->SetFloat("Blend", 1);
    a->SetBool("crawl", c.crawling);
    Run(1);
    // Only the blend is cleared; "crawl" keeps its value, as it decides which way the body ends up
    // lying.
    a->SetFloat("Blend", 0);
    a->SetBool("dead", true);
    Run(0.1f);
    if (!c.crawling) {
      EXPECT_GT(hips->transform().position().y, 0.6f) << "the fall takes time";
    }
    // With the 0.1 s above, the body has 0.65 s from death to lie flat.
    Run(0.55f);
    EXPECT_LT(hips->transform().position().y, 0.3f);
    EXPECT_NEAR(hips->transform().up().y, 0, 0.1f);
    // The sign lets one check serve both cases: for -1 the dot product must be below -0.9, for 1
    // above 0.9.
    EXPECT_GT(c.faceUpDown * glm::dot(hips->transform().up(), p->transform().forward()), 0.9f);

    // The reference pose. Four seconds of changed blend, inverted crawl and toggled aim must leave
    // each mesh within 1e-3 of it.
    std::vector<Vec3> lying = MeshCentres(p);
    const float blends[] = {1, 0.6f, 0, 1};
    for (float b : blends) {
      a->SetFloat("Blend", b);
      a->SetBool("crawl", !c.crawling);
      a->SetBool("aim", b > 0.5f);
      Run(1);
    }
    std::vector<Vec3> later = MeshCentres(p);
    ASSERT_EQ(later.size(), lying.size());
    for (size_t i = 0; i < lying.size(); ++i) {
      EXPECT_NEAR(glm::distance(later[i], lying[i]), 0, 1e-3f) << "mesh " << i;
      EXPECT_GT(later[i].y, 0) << "mesh " << i << " below the ground";
      EXPECT_LT(later[i].y, 0.6f) << "mesh " << i << " not lying";
    }
    eng_->world().DestroyImmediate(p);
  }
}

TEST_F(AnimTest, RootMotionMovesTheObjectToWhereTheBodyLies) {
  // Equal seeds give both people the same motion, so they differ only in the 5-unit offset and the
  // root motion flag.
  Object* still = Spawn("people/Person", 11);
  Object* moved = Spawn("people/Person", 11);
  moved->transform().SetPosition({5, 0, 0});
  Anim(moved)->applyRootMotion = true;
  Run(0.1f);
  for (Object* p : {still, moved}) Anim(p)->SetBool("dead", true);
  Run(1);

  EXPECT_NEAR(glm::distance(still->transform().position(), Vec3(0, 0, 0)), 0, 1e-5f);
  Vec3 travel = moved->transform().position() - Vec3(5, 0, 0);
  EXPECT_LT(travel.z, -0.8f) << "fell backwards, carrying the object";
  EXPECT_NEAR(travel.x, 0, 1e-3f);
  Vec3 hipsStill = Part(still, BodyPart::Hips)->transform().position();
  Vec3 hipsMoved = Part(moved, BodyPart::Hips)->transform().position();
  // Taking out the offset leaves the difference between the two hips, which must be almost
  // nothing: root motion changes which transform holds the travel, not where the body is seen.
  EXPECT_NEAR(glm::distance(hipsMoved - hipsStill, Vec3(5, 0, 0)), 0, 0.02f) << "the body lies in the same place";
  // The travel now belongs to the object, so the hips must not hold it too, or it would count
  // twice.
  Vec3 local = Part(moved, BodyPart::Hips)->transform().localPosition();
  EXPECT_NEAR(local.z, 0, 1e-3f);
}

TEST_F(AnimTest, AimRaisesBothArmsForward) {
  struct Case {
    const char* name;
    const char* flag;
    bool crawl;
    float blend;
  };
  const Case cases[] = {{"standing", "aim", false, 0},
                        {"walking: legs keep going", "aim", false, 0.6f},
                        {"lying: arms along the ground", "crawlAim", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* p = Spawn();
    Animator* a = Anim(p);
    a->SetFloat("Blend", c.blend);
    a->SetBool("crawl", c.crawl);
    Run(1);
    a->SetBool(c.flag, true);
    // Time for the arms to come up; after it the pose must hold in each of the next 60 frames,
    // with both arms within about 26 degrees of forward.
    Run(0.4f);
    float legAmp = 0;
    for (int i = 0; i < 60; ++i) {
      eng_->Frame(kDt);
      for (BodyPart arm : {BodyPart::ArmL, BodyPart::ArmR})
        EXPECT_GT(glm::dot(Hang(p, arm), p->transform().forward()), 0.9f);
      legAmp = std::max(legAmp, RestAngle(p, BodyPart::LegL));
    }
    if (c.blend > 0) {
      EXPECT_GT(legAmp, 15);
    }
    if (c.crawl) {
      for (const char* hand : {"Hips/Body/ArmL/Hand", "Hips/Body/ArmR/Hand"})
        EXPECT_LT(p->Find(hand)->transform().position().y, 0.35f) << hand;
    }

    a->SetBool(c.flag, false);
    Run(0.5f);
    // Only the standing case has a fixed arm pose to return to; walking swings the arms and
    // crawling keeps them off the vertical.
    if (!c.crawl && c.blend == 0) {
      for (BodyPart arm : {BodyPart::ArmL, BodyPart::ArmR}) EXPECT_LT(Hang(p, arm).y, -0.99f);
    }
    eng_->world().DestroyImmediate(p);
  }
}

TEST_F(AnimTest, CrawlLiesFlatAndKeepsMovingUntilCleared) {
  Object* p = Spawn();
  Animator* a = Anim(p);
  Object* hips = Part(p, BodyPart::Hips);
  Run(0.1f);
  a->SetBool("crawl", true);
  // One frame in, the hips must still be near their standing height of 0.95, so a snap to the
  // ground fails here.
  eng_->Frame(kDt);
  EXPECT_GT(hips->transform().position().y, 0.8f) << "lying down is a transition";
  Run(1);
  EXPECT_LT(hips->transform().position().y, 0.3f);
  EXPECT_GT(glm::dot(hips->transform().up(), p->transform().forward()), 0.9f) << "head first";

  // Standing still does not stop the crawl, and "Blend" does not stand it up.
  for (float blend : {0.0f, 1.0f}) {
    a->SetFloat("Blend", blend);
    Run(0.5f);
    // Compared with the pose at the start of the window, the leg must turn more than 10 degrees at
    // some point within 2 seconds.
    engine::Quat before = Part(p, BodyPart::LegL)->transform().localRotation();
    float moved = 0;
    for (int i = 0; i < 120; ++i) {
      eng_->Frame(kDt);
      moved = std::max(moved, engine::AngleBetween(before, Part(p, BodyPart::LegL)->transform().localRotation()));
    }
    EXPECT_GT(moved, 10) << "blend " << blend;
    EXPECT_LT(hips->transform().position().y, 0.3f);
    for (const Vec3& m : MeshCentres(p)) EXPECT_GT(m.y, 0);
  }

  a->SetFloat("Blend", 0);
  a->SetBool("crawl", false);
  Run(1);
  EXPECT_NEAR(hips->transform().position().y, 0.95f, 1e-3f);
  EXPECT_GT(hips->transform().up().y, 0.999f);
}

TEST_F(AnimTest, PostureChangesAreSmooth) {
  Object* p = Spawn();
  Animator* a = Anim(p);
  Run(0.1f);
  struct Step {
    float at;
    void (*apply)(Animator*);
  };
  // Entries must be in time order, since the loop below walks them with one index. Some changes
  // come before the previous one can settle: aim is cleared 0.1 s after crawl.
  const Step script[] = {
      {0.0f, [](Animator* x) { x->SetFloat("Blend", 1); }},
      {1.0f, [](Animator* x) { x->SetBool("aim", true); }},
      {1.5f, [](Animator* x) { x->SetFloat("Blend", 0); }},
      {2.0f, [](Animator* x) { x->SetBool("crawl", true); }},
      {3.0f, [](Animator* x) { x->SetBool("crawl", false); }},
      {3.1f, [](Animator* x) { x->SetBool("aim", false); }},
      {4.0f, [](Animator* x) { x->SetBool("dead", true); }},
  };
  std::vector<engine::Quat> prevRot(engine::kBodyPartCount);
  auto capture = [&] {
    // World rotations, so a jump in a parent shows up in its children as well.
    for (int i = 0; i < engine::kBodyPartCount; ++i)
      prevRot[i] = Part(p, static_cast<BodyPart>(i))->transform().rotation();
  };
  capture();
  Vec3 prevHips = Part(p, BodyPart::Hips)->transform().position();
  size_t next = 0;
  // Six seconds, which leaves two after the last change at 4.0.
  for (int f = 0; f < 6 * 60; ++f) {
    float t = f * kDt;
    while (next < std::size(script) && script[next].at <= t + 1e-4f) script[next++].apply(a);
    eng_->Frame(kDt);
    for (int i = 0; i < engine::kBodyPartCount; ++i) {
      engine::Quat now = Part(p, static_cast<BodyPart>(i))->transform().rotation();
      // 12 degrees per frame is 720 degrees per second at this step: quick falls pass, a pose that
      // switches in one frame does not.
      ASSERT_LT(engine::AngleBetween(prevRot[i], now), 12) << engine::BodyPartName(static_cast<BodyPart>(i)) << " at " << t;
    }
    Vec3 hips = Part(p, BodyPart::Hips)->transform().position();
    ASSERT_LT(glm::distance(hips, prevHips), 0.1f) << "at " << t;
    prevHips = hips;
    capture();
  }
}

TEST_F(AnimTest, PhaseIsPerAnimatorAndSeedable) {
  Object* a1 = Spawn("people/Person", 3);
  Object* a2 = Spawn("people/Person", 3);
  Object* b = Spawn("people/Person", 4);
  // Spawned without a seed, so each animator draws its own phase and the two must differ.
  Object* drawn1 = Spawn();
  Object* drawn2 = Spawn();
  for (Object* p : {a1, a2, b, drawn1, drawn2}) Anim(p)->SetFloat("Blend", 0.6f);
  Run(1.5f);
  auto leg = [](Object* p) { return Part(p, BodyPart::LegL)->transform().localRotation(); };
  EXPECT_LT(engine::AngleBetween(leg(a1), leg(a2)), 1e-3f);
  EXPECT_EQ(Anim(a1)->phase(), Anim(a2)->phase());
  EXPECT_NE(Anim(a1)->phase(), Anim(b)->phase());
  EXPECT_NE(Anim(drawn1)->phase(), Anim(drawn2)->phase());
}

// Uses plain TEST and builds its own engine, because the fixture's is headless; the registrations
// that SetUp does are therefore repeated here.
TEST(AnimatorRunModes, PosesAlsoRunInAWindowedEngine) {
  engine::RegisterCoreComponents();
  engine::RegisterAnimComponents();
  auto dir = std::filesystem::temp_directory_path() / "sf-anim-windowed";
  engine::Engine eng({.dataDir = dir.string(), .assetsDir = AssetsDir(), .seed = 5, .headless = false});
  auto templ = engine::BuildPrefab("people/Person", AssetsDir());
  ASSERT_TRUE(templ) << templ.error().message;
  Object* p = eng.world().Instantiate(templ->get());
  Anim(p)->SetFloat("Blend", 1);
  float amp = 0;
  for (int i = 0; i < 120; ++i) {
    eng.Frame(kDt);
    amp = std::max(amp, RestAngle(p, BodyPart::LegR));
  }
  // Above the 35-degree ceiling set for walking, so only the full run swing passes.
  EXPECT_GT(amp, 35);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace animtest
