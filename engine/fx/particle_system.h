#pragma once
// ParticleSystem: a CPU particle emitter on a scene object (blood, muzzle sparks,
// bursts, celebration effects).
//
// Each cycle of `duration` seconds starts with a burst of `burstCount` particles and
// emits `emissionRate` per second throughout; a looping system starts cycles
// forever, a one-shot system stops emitting after one and stops playing once its
// last particle has died. Particles leave the object's position (from a disc of
// `shapeRadius` across its forward) in a cone of `spreadAngle` degrees around its
// forward (+Z; 180 sprays all around) at `startSpeed`, fall with `gravityModifier`
// times 9.81 m/s², and live `startLifetime` seconds, their colour going from
// `startColor` to `endColor` and their size from `startSize` to `startSize` ×
// `endSizeMultiplier`. With `worldSpace` they stay where they were emitted when the
// object moves; otherwise they move with it.
//
// Play() restarts from nothing at the object's current place; Stop() ends emission
// and lets live particles finish (or clears them). `playOnAwake` plays whenever the
// object becomes active, so a copy made of a template starts by itself; its first
// particles leave at the first step, from wherever the object was put by then. A copy
// (World::Instantiate) carries the configuration only: it has its own particles,
// clock and random stream.
//
// The simulation steps in LateUpdate by the frame's scaled time, in windowed and
// headless runs alike. Random numbers come from a stream per system, seeded by
// `randomSeed` (reseeded at every Play, so a play replays exactly) or, when that is
// 0, from the engine's random stream, once.
//
// What the renderer reads: CollectParticles gathers every active system's particles
// as world-space points (centre, size, colour), to be drawn as camera-facing quads.
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

struct ParticleVertex {
  Vec3 position{0, 0, 0};  // world space, the centre of the quad
  float size = 0;          // width and height in world units
  Color color;
};

struct Particle {
  Vec3 position{0, 0, 0};  // world space, or the object's space without worldSpace
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  // Configuration.
  float duration = 5;            // seconds per cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;          // seconds between Play and the first emission
  float startLifetime = 1;       // seconds
  float lifetimeVariation = 0;   // 0..1: each particle lives up to that much less
  float startSpeed = 5;          // units per second
  float speedVariation = 0;      // 0..1: each particle starts up to that much slower
  float startSize = 0.1f;
  float endSizeMultiplier = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  float gravityModifier = 0;
  float emissionRate = 10;       // particles per second while emitting
  int burstCount = 0;            // particles at the start of each cycle
  float spreadAngle = 25;        // half-angle of the cone, degrees
  float shapeRadius = 0;
  bool worldSpace = true;
  float simulationSpeed = 1;
  int maxParticles = 1000;
  int randomSeed = 0;            // 0: seeded from the engine's random stream

  void Play();
  void Stop(bool clear = false);
  void Clear();
  // Emits count particles now, playing or not.
  void Emit(int count);
  // Steps the system by dt seconds (before simulationSpeed); LateUpdate calls it.
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return elapsed_; }  // since Play, past the delay
  const std::vector<Particle>& particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& p) const;
  // Appends this system's particles as draw data.
  void AppendParticles(std::vector<ParticleVertex>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SeedStream();
  void Restart(bool emitNow);
  void EmitOne(const Vec3& origin, const Quat& rotation, float advance);
  void EmitBetween(float from, float to, const Vec3& fromPos);

  std::vector<Particle> particles_;
  Random rng_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;       // negative while the start delay runs
  float nextBurst_ = 0;
  float rateCarry_ = 0;     // fraction of a particle owed to the next frame
  Vec3 lastPos_{0, 0, 0};   // emitter position at the last step
  bool anchorPending_ = false;  // started on activation: the first step sets the place
};

// Every particle of every active, enabled system in the world, in world space.
void CollectParticles(World& world, std::vector<ParticleVertex>& out);

}  // namespace engine
