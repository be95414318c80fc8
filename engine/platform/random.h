#pragma once
// Seeded uniform random numbers (one stream per engine, so a seed replays a run).
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // [0, 1]
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
  // [min, max] for floats; [min, max) for integers, as game code expects.
  float Range(float min, float max) { return min + (max - min) * value(); }
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }

 private:
  std::mt19937_64 gen_;
};

// The current engine's stream.
Random& GlobalRandom();

}  // namespace engine
