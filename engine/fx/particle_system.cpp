/*
 * Simulates particles on the CPU and turns them into vertices for drawing. Each LateUpdate,
 * Simulate moves the living particles, drops the expired ones, then has EmitBetween add those due
 * within the step. The timeline is elapsed_, negative during the start delay, with nextBurst_ and
 * rateCarry_ holding what is still to come; Restart resets all three. Particles are stored in
 * world space or in the emitter's own frame, by worldSpace, and WorldPosition gives
 * AppendParticles world space from either.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/services.h"
#include "engine/platform/random.h"
#include "engine/time/time_state.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kTau = 6.28318530717958647692f;
constexpr float kDeg = kTau / 360.0f;
constexpr float kNever = std::numeric_limits<float>::infinity();
}  // namespace

// A zero randomSeed takes its seed from the global generator, once; a fixed one is also set again
// by Restart, so each run repeats the same draws.
void ParticleSystem::SeedStream() {
  if (seeded_) return;
  seeded_ = true;
  if (randomSeed != 0)
    rng_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)));
  else if (Services::Current())
    rng_.Seed(static_cast<uint64_t>(GlobalRandom().Range(1, INT_MAX)));
}

void ParticleSystem::Awake() { SeedStream(); }

void ParticleSystem::OnEnable() {
  // Whoever made the object places it after creating it: start emitting at the
  // first step, where it stands by then.
  if (playOnAwake) Restart(false);
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::LateUpdate() { Simulate(Time().deltaTime); }

void ParticleSystem::Play() { Restart(true); }

void ParticleSystem::Restart(bool emitNow) {
  SeedStream();
  if (randomSeed != 0) rng_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)));
  particles_.clear();
  playing_ = true;
  emitting_ = true;
  // A delay of 2 starts the clock at -2, and the burst due at 0 waits for it.
  elapsed_ = -std::max(0.0f, startDelay);
  nextBurst_ = 0;
  rateCarry_ = 0;
  lastPos_ = gameObject() ? transform().position() : Vec3(0);
  anchorPending_ = !emitNow;
  if (emitNow && elapsed_ >= 0) {
    Emit(burstCount);
    // The burst at 0 has just been emitted; EmitBetween would repeat it if nextBurst_ stayed 0.
    nextBurst_ = (looping && duration > 0) ? duration : kNever;
  }
}

// Without clear, the living particles go on moving in Simulate until they expire.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (!gameObject()) return;
  Vec3 pos = transform().position();
  Quat rot = transform().rotation();
  for (int i = 0; i < count; ++i) EmitOne(pos, rot, 0);
}

void ParticleSystem::EmitOne(const Vec3& origin, const Quat& rotation, float advance) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Uniform over the cap of the cone, not bunched at its axis.
  float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg;
  // Area on a sphere grows evenly with the cosine, so that is what is drawn: at 60 degrees, cos is
  // 0.5 and a draw of 0.5 gives cosT 0.75.
  float cosT = 1 - rng_.value() * (1 - std::cos(spread));
  float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  float phi = rng_.value() * kTau;
  Vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  float speed = startSpeed * (1 - std::clamp(speedVariation, 0.0f, 1.0f) * rng_.value());
  float life = startLifetime * (1 - std::clamp(lifetimeVariation, 0.0f, 1.0f) * rng_.value());
  Vec3 offset(0);
  if (shapeRadius > 0) {
    // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = shapeRadius * std::sqrt(rng_.value());
    float a = rng_.value() * kTau;
    offset = Vec3(r * std::cos(a), r * std::sin(a), 0);
  }
  if (advance >= life) return;

  Particle p;
  p.position = origin + rotation * offset;
  p.velocity = rotation * dir * speed;
  p.lifetime = life;
  Vec3 g(0, -kGravity * gravityModifier, 0);
  if (!worldSpace) {
    Quat inv = glm::inverse(transform().rotation());
    p.position = inv * (p.position - transform().position());
    p.velocity = inv * p.velocity;
    g = inv * g;
  }
  // Emitted part-way through the step: catch up on the rest of it.
  p.age = advance;
  // Must come before the velocity changes, since the formula takes the velocity at birth.
  p.position += p.velocity * advance + 0.5f * g * advance * advance;
  p.velocity += g * advance;
  particles_.push_back(p);
}

void ParticleSystem::EmitBetween(float from, float to, const Vec3& fromPos) {
  Quat rot = transform().rotation();
  Vec3 cur = transform().position();
  // A moving emitter leaves its particles along the way it went this step.
  auto at = [&](float t) {
    if (!worldSpace || to <= from) return cur;
    return glm::mix(fromPos, cur, (t - from) / (to - from));
  };
  float end = looping ? to : std::min(to, duration);

  // With duration 1, a step from 0.9 to 2.1 bursts at 1 and 2, aged 1.1 and 0.1. kNever ends the
  // loop when no burst follows.
  while (nextBurst_ <= to) {
    for (int i = 0; i < burstCount; ++i) EmitOne(at(nextBurst_), rot, to - nextBurst_);
    nextBurst_ = (looping && duration > 0) ? nextBurst_ + duration : kNever;
  }

  float start = std::max(from, 0.0f);
  if (emissionRate > 0 && end > start) {
    // At rate 10, a step from 0 to 0.25 owes 2.5: two are emitted, at 0.1 and 0.2, and 0.5 is
    // carried, so the next falls at 0.3.
    float owed = rateCarry_ + emissionRate * (end - start);
    int n = static_cast<int>(std::floor(owed));
    for (int k = 1; k <= n; ++k) {
      float t = start + (static_cast<float>(k) - rateCarry_) / emissionRate;
      EmitOne(at(t), rot, to - t);
    }
    rateCarry_ = owed - static_cast<float>(n);
  }
  if (!looping && to >= duration) emitting_ = false;
}

void ParticleSystem::Simulate(float dtIn) {
  float dt = std::max(0.0f, dtIn) * std::max(0.0f, simulationSpeed);
  if (dt <= 0 || !gameObject()) return;

  Vec3 g(0, -kGravity * gravityModifier, 0);
  if (!worldSpace) g = glm::inverse(transform().rotation()) * g;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Done before emitting, so the expired leave room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (anchorPending_) {
    anchorPending_ = false;
    // First step after OnEnable: without this, particles could trail from where the object stood
    // when created.
    lastPos_ = transform().position();
  }
  Vec3 fromPos = lastPos_;
  lastPos_ = transform().position();
  if (emitting_) {
    EmitBetween(elapsed_, elapsed_ + dt, fromPos);
  }
  if (playing_) elapsed_ += dt;
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (worldSpace) return p.position;
  return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::AppendParticles(std::vector<ParticleVertex>& out) const {
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    ParticleVertex v;
    v.position = WorldPosition(p);
    // Size 2 with multiplier 0.5 is 1.5 at half life and 1 at the end.
    v.size = startSize * (1 + (endSizeMultiplier - 1) * t);
    v.color = Color::Lerp(startColor, endColor, t);
    out.push_back(v);
  }
}

// Adds to what out already holds; disabled systems are skipped.
void CollectParticles(World& world, std::vector<ParticleVertex>& out) {
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>())
    if (ps->enabled()) ps->AppendParticles(out);
}

}  // namespace engine
