// Ray casts in a street-sized scene and the step cost of a crowd of falling bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using engine::BodyDesc;
using engine::BodyType;
using engine::PhysicsWorld;
using engine::Shape;

// 200 colliders spread over a 100 x 100 street: houses, props, people, cars.
std::unique_ptr<PhysicsWorld> StreetScene() {
  auto w = std::make_unique<PhysicsWorld>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> xz(-50.0f, 50.0f);
  std::uniform_real_distribution<float> size(0.5f, 6.0f);
  BodyDesc ground;
  ground.shape = Shape::Box({120, 1, 120});
  ground.position = {0, -0.5f, 0};
  w->CreateBody(ground);
  for (int i = 1; i < 200; ++i) {
    BodyDesc d;
    d.user = std::uint64_t(i);
    d.position = {xz(rng), 0, xz(rng)};
    switch (i % 4) {
      case 0: d.shape = Shape::Box({size(rng), size(rng) * 2, size(rng)}); break;
      case 1: d.shape = Shape::Sphere(size(rng) * 0.3f); break;
      case 2: d.shape = Shape::Capsule(0.3f, 1.8f, {0, 0.9f, 0}); d.type = BodyType::Kinematic; break;
      default: d.shape = Shape::Box({2, 1.5f, 4.5f}, {0, 0.75f, 0}); d.type = BodyType::Kinematic; break;
    }
    w->CreateBody(d);
  }
  return w;
}

void BM_RayCast200Colliders(benchmark::State& state) {
  auto w = StreetScene();
  // A sniper's view: from a roof at one side, rays fanned over the street.
  std::vector<glm::vec3> dirs;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> yaw(-0.8f, 0.8f), pitch(-0.5f, -0.05f);
  for (int i = 0; i < 200; ++i) {
    const float a = yaw(rng), b = pitch(rng);
    dirs.push_back({std::sin(a) * std::cos(b), std::sin(b), std::cos(a) * std::cos(b)});
  }
  const glm::vec3 eye(0, 12, -55);
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const glm::vec3& d : dirs) {
      auto hit = w->RayCast(eye, d, 100.0f);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(dirs.size()));
  // Shown as seconds per ray (e.g. "1.2u" for 1.2 microseconds).
  state.counters["per_ray"] = benchmark::Counter(double(state.iterations()) * double(dirs.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = double(hits) / (double(state.iterations()) * double(dirs.size()));
}
BENCHMARK(BM_RayCast200Colliders)->Unit(benchmark::kMicrosecond);

// 500 boxes and spheres dropped in a loose pile: each iteration is one 0.02 s step
// of the busy phase (falling, landing, stacking); the world is rebuilt every 3 s.
std::unique_ptr<PhysicsWorld> Crowd() {
  auto w = std::make_unique<PhysicsWorld>();
  BodyDesc ground;
  ground.shape = Shape::Box({100, 1, 100});
  ground.position = {0, -0.5f, 0};
  w->CreateBody(ground);
  for (int i = 0; i < 500; ++i) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.position = {float(i % 10) * 1.5f - 7.0f, 1.0f + float(i / 100) * 1.5f, float((i / 10) % 10) * 1.5f - 7.0f};
    d.shape = (i % 2) ? Shape::Box(glm::vec3(1)) : Shape::Sphere(0.5f);
    w->CreateBody(d);
  }
  return w;
}

void BM_Step500Dynamic(benchmark::State& state) {
  auto w = Crowd();
  int steps = 0;
  for (auto _ : state) {
    if (steps == 150) {
      state.PauseTiming();
      w = Crowd();
      steps = 0;
      state.ResumeTiming();
    }
    w->Step(0.02f);
    ++steps;
    benchmark::DoNotOptimize(w->NewContacts().size());
  }
}
BENCHMARK(BM_Step500Dynamic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
