#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/random.h"
#include "engine/base/services.h"
#include "engine/time/time_state.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530717958647692f;
constexpr float kDeg = kTau / 360.0f;

// Cycles per second of the walk at Blend 0.6, of the run at 1, and of the crawl.
constexpr float kWalkRate = 0.9f;
constexpr float kRunRate = 1.4f;
constexpr float kCrawlRate = 0.6f;
constexpr float kBreathRate = 0.25f;
// Hips height when lying: half a torso's thickness above the ground.
constexpr float kLieHeight = 0.15f;

const char* const kPartNames[kBodyPartCount] = {"Hips", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

constexpr int kHips = static_cast<int>(BodyPart::Hips);
constexpr int kBody = static_cast<int>(BodyPart::Body);
constexpr int kHead = static_cast<int>(BodyPart::Head);
constexpr int kArmL = static_cast<int>(BodyPart::ArmL);
constexpr int kArmR = static_cast<int>(BodyPart::ArmR);
constexpr int kLegL = static_cast<int>(BodyPart::LegL);
constexpr int kLegR = static_cast<int>(BodyPart::LegR);

float MoveTowards(float v, float target, float maxStep) {
  if (std::fabs(target - v) <= maxStep) return target;
  return v + (target > v ? maxStep : -maxStep);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

Object* FindBelow(Object* o, std::string_view name) {
  for (size_t i = 0; i < o->childCount(); ++i) {
    Object* c = o->GetChild(i);
    if (c->name() == name) return c;
    if (Object* d = FindBelow(c, name)) return d;
  }
  return nullptr;
}

}  // namespace

const char* BodyPartName(BodyPart p) {
  int i = static_cast<int>(p);
  return i >= 0 && i < kBodyPartCount ? kPartNames[i] : "";
}

// --- parameters ----------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
  SetBool(name, true);
  if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
    pendingTriggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  SetBool(name, false);
  std::erase(pendingTriggers_, name);
}

// --- binding ---------------------------------------------------------------------

void Animator::Awake() {
  SeedPhase();
  Bind();
}

void Animator::Start() {
  // A body built in code after the component was added is complete by now.
  for (auto& p : parts_)
    if (!p) {
      Rebind();
      return;
    }
}

void Animator::SeedPhase() {
  if (seeded_) return;
  seeded_ = true;
  uint64_t bits;
  if (seed != 0) {
    bits = SplitMix(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  } else if (Services::Current()) {
    bits = SplitMix(static_cast<uint64_t>(GlobalRandom().value() * 4294967295.0f));
  } else {
    bits = SplitMix(0);
  }
  phase_ = static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24);
  breath_ = static_cast<float>((bits >> 16) & 0xffffff) / static_cast<float>(1ull << 24);
  headSide_ = (bits & 1) ? 1.0f : -1.0f;
}

void Animator::Rebind() {
  bound_ = false;
  Bind();
}

void Animator::Bind() {
  if (bound_) return;
  bound_ = true;
  fresh_ = true;
  rootCarried_ = Vec3(0);
  Object* self = gameObject();
  for (int i = 0; i < kBodyPartCount; ++i) {
    Object* p = self ? FindBelow(self, kPartNames[i]) : nullptr;
    parts_[i] = p;
    if (p) rest_[i] = {p->transform().localPosition(), p->transform().localRotation()};
  }
}

Animator::PartPose Animator::Rest(BodyPart p, const Vec3& euler) const {
  return {rest_[static_cast<int>(p)].pos, euler};
}

// --- poses -------------------------------------------------------------------------
// Angles are Euler offsets from the rest pose, in degrees, and poses blend by
// mixing them: unlike a slerp, that never flips to the other way round when two
// poses are half a turn apart (a raised arm and an arm stretched along the ground). A positive pitch swings a
// hanging limb backward and tips an upright part forward; a positive roll swings a
// hanging limb toward +X (the right).

Animator::Pose Animator::Locomotion(float blend) const {
  float walk = Clamp01(blend / 0.6f);
  float run = Clamp01((blend - 0.6f) / 0.4f);
  float s = std::sin(phase_ * kTau);
  float legAmp = 28 * walk + 17 * run;
  float armAmp = 22 * walk + 14 * run;
  float lean = 3 * walk + 11 * run;
  float breathe = 1.2f * std::sin(breath_ * kTau) * (1 - walk);

  Pose p;
  p[kHips] = Rest(BodyPart::Hips, {0, 4 * walk * s, 0});
  // Drop the hips as far as the spread legs shorten, so both feet stay on the ground.
  float legLen = rest_[kHips].pos.y;
  if (legLen > 0) p[kHips].pos.y -= legLen * (1 - std::cos(legAmp * s * kDeg));
  p[kBody] = Rest(BodyPart::Body, {lean + breathe, -6 * walk * s, 0});
  p[kHead] = Rest(BodyPart::Head, {-0.6f * lean, 2 * walk * s, 0});
  p[kArmL] = Rest(BodyPart::ArmL, {armAmp * s - 10 * run, 0, -4 * run});
  p[kArmR] = Rest(BodyPart::ArmR, {-armAmp * s - 10 * run, 0, 4 * run});
  p[kLegL] = Rest(BodyPart::LegL, {-legAmp * s, 0, 0});
  p[kLegR] = Rest(BodyPart::LegR, {legAmp * s, 0, 0});

  // Aiming holds both arms forward, hands drawn in toward the rifle.
  p[kArmL].euler = glm::mix(p[kArmL].euler, Vec3(-90, 12, 0), aim_);
  p[kArmR].euler = glm::mix(p[kArmR].euler, Vec3(-90, -12, 0), aim_);
  return p;
}

Animator::Pose Animator::Crawl(float aim) const {
  // Lying face down, head forward: the hips pitch flat, limbs lie on the ground and
  // swing in its plane, arm and opposite leg reaching together.
  float s = std::sin(phase_ * kTau) * (1 - aim);
  Pose p;
  p[kHips] = Rest(BodyPart::Hips, {90, 0, 5 * s});
  p[kHips].pos.y = kLieHeight;
  p[kBody] = Rest(BodyPart::Body, {0, 0, -4 * s});
  p[kHead] = Rest(BodyPart::Head, {-70 - 5 * aim, 0, 0});
  float reach = 30 * (1 - aim);
  float armOut = 135 + 35 * aim;
  p[kArmL] = Rest(BodyPart::ArmL, {0, 0, -armOut + reach * s});
  p[kArmR] = Rest(BodyPart::ArmR, {0, 0, armOut + reach * s});
  p[kLegL] = Rest(BodyPart::LegL, {0, 0, -15 + 15 * s});
  p[kLegR] = Rest(BodyPart::LegR, {0, 0, 15 + 15 * s});
  return p;
}

Animator::Pose Animator::Dead(float e, const Pose& live) const {
  Pose p = live;
  float head = headSide_ * (fellProne_ ? 70.0f : 40.0f);
  const Vec3 limbs[kBodyPartCount] = {{}, {0, 0, 0}, {0, head, 0}, {0, 0, -80}, {0, 0, 85}, {0, 0, -8}, {0, 0, 10}};
  for (int i = kBody; i < kBodyPartCount; ++i) p[i].euler = glm::mix(live[i].euler, limbs[i], e);

  const RestPose& rest = rest_[kHips];
  p[kHips].euler = glm::mix(live[kHips].euler, Vec3(fellProne_ ? 90.0f : -90.0f, 0, 0), e);
  if (fellProne_) {
    p[kHips].pos = glm::mix(live[kHips].pos, Vec3(rest.pos.x, kLieHeight, rest.pos.z), e);
  } else {
    // Toppling backward about the feet: the hips swing down on an arc and the body
    // ends lying behind where it stood.
    Vec3 feet(rest.pos.x, 0, rest.pos.z);
    Vec3 arc = feet + QuatFromEuler({-90 * e, 0, 0}) * (rest.pos - feet);
    arc.y += kLieHeight * e;
    p[kHips].pos = arc + (live[kHips].pos - rest.pos) * (1 - e);
  }
  return p;
}

void Animator::Apply(const Pose& pose) {
  for (int i = 0; i < kBodyPartCount; ++i) {
    Object* o = parts_[i].get();
    if (!o) continue;
    o->transform().SetLocalRotation(rest_[i].rot * QuatFromEuler(pose[i].euler));
  }
  Object* hips = parts_[kHips].get();
  if (!hips) return;
  Vec3 pos = pose[kHips].pos;
  if (applyRootMotion) {
    // Hand the body's travel over the ground to the object; the hips keep the rest.
    Vec3 travel(pos.x - rest_[kHips].pos.x, 0, pos.z - rest_[kHips].pos.z);
    Vec3 delta = travel - rootCarried_;
    if (delta != Vec3(0)) {
      Transform* frame = hips->transform().parent();
      Vec3 world = frame ? frame->TransformVector(delta) : delta;
      transform().Translate(world);
      rootCarried_ = travel;
    }
  }
  hips->transform().SetLocalPosition(pos - rootCarried_);
}

void Animator::Advance(float dt) {
  Bind();
  SeedPhase();
  dt = std::max(0.0f, dt) * std::max(0.0f, speed);

  float blendTarget = Clamp01(GetFloat(kBlend));
  float crawlTarget = GetBool(kCrawl) ? 1.0f : 0.0f;
  float aimTarget = (GetBool(kAim) || GetBool(kCrawlAim)) ? 1.0f : 0.0f;
  bool dead = GetBool(kDead);

  if (fresh_) {
    fresh_ = false;
    blend_ = blendTarget;
    crawl_ = crawlTarget;
    aim_ = aimTarget;
    fellProne_ = crawl_ > 0.5f;
    fall_ = dead ? 1.0f : 0.0f;
  } else {
    float step = transitionTime > 0 ? dt / transitionTime : 1.0f;
    blend_ = MoveTowards(blend_, blendTarget, step);
    crawl_ = MoveTowards(crawl_, crawlTarget, step * 0.5f);
    aim_ = MoveTowards(aim_, aimTarget, step);
    // The posture at the moment of death decides which way the body goes down.
    if (dead && fall_ == 0) fellProne_ = crawl_ > 0.5f;
    fall_ = MoveTowards(fall_, dead ? 1.0f : 0.0f, fallTime > 0 ? dt / fallTime : 1.0f);
  }
  float fallen = fall_ * fall_;  // a topple speeds up as it goes

  float walk = Clamp01(blend_ / 0.6f);
  float run = Clamp01((blend_ - 0.6f) / 0.4f);
  float stepRate = kWalkRate * walk + (kRunRate - kWalkRate) * run;
  float rate = stepRate + (kCrawlRate - stepRate) * crawl_;
  phase_ = std::fmod(phase_ + dt * rate * (1 - fallen), 1.0f);
  breath_ = std::fmod(breath_ + dt * kBreathRate, 1.0f);

  Pose standing = Locomotion(blend_);
  Pose lying = Crawl(aim_);
  Pose live;
  for (int i = 0; i < kBodyPartCount; ++i) {
    live[i].pos = glm::mix(standing[i].pos, lying[i].pos, crawl_);
    live[i].euler = glm::mix(standing[i].euler, lying[i].euler, crawl_);
  }
  Apply(fallen > 0 ? Dead(fallen, live) : live);

  for (auto& t : pendingTriggers_) SetBool(t, false);
  pendingTriggers_.clear();
}

void Animator::LateUpdate() { Advance(Time().deltaTime); }

}  // namespace engine
