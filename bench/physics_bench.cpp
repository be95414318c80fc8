// Ray casts in a street-sized scene and the step cost of a crowd of falling bodies,
// on the raw world and through scene components.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/root/engine.h"
#include "engine/scene/world.h"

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

// The same street as scene objects: 200 collider components, a quarter of them on
// walkers (kinematic, under a parent), a quarter on parked cars.
struct StreetObjects {
  std::unique_ptr<engine::Engine> eng;
  std::vector<engine::Object*> walkers;

  StreetObjects() {
    engine::EngineConfig cfg;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "sf-bench-physics").string();
    cfg.seed = 1;
    eng = std::make_unique<engine::Engine>(cfg);
    eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    engine::World& w = eng->world();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.5f, 6.0f);
    engine::Object* ground = w.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {120, 1, 120};
    engine::Object* living = w.CreateObject("LivingObj");
    for (int i = 1; i < 200; ++i) {
      engine::Object* o = w.CreateObject("Thing", i % 4 == 2 ? living : nullptr);
      o->SetActive(false);
      o->transform().SetPosition({xz(rng), 0, xz(rng)});
      switch (i % 4) {
        case 0: o->AddComponent<engine::BoxCollider>()->size = {size(rng), size(rng) * 2, size(rng)}; break;
        case 1: o->AddComponent<engine::SphereCollider>()->radius = size(rng) * 0.3f; break;
        case 2: {
          auto* c = o->AddComponent<engine::CapsuleCollider>();
          c->radius = 0.3f;
          c->height = 1.8f;
          c->center = {0, 0.9f, 0};
          o->AddComponent<engine::Rigidbody>()->isKinematic = true;
          walkers.push_back(o);
          break;
        }
        default: {
          auto* c = o->AddComponent<engine::BoxCollider>();
          c->size = {2, 1.5f, 4.5f};
          c->center = {0, 0.75f, 0};
          break;
        }
      }
      o->SetActive(true);
    }
    eng->Frame(0.02f);
  }
};

void BM_SceneRaycast200Colliders(benchmark::State& state) {
  StreetObjects street;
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
      engine::RaycastHit hit;
      hits += engine::Physics::Raycast(eye, d, 100.0f, hit);
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(dirs.size()));
  state.counters["per_ray"] = benchmark::Counter(double(state.iterations()) * double(dirs.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = double(hits) / (double(state.iterations()) * double(dirs.size()));
}
BENCHMARK(BM_SceneRaycast200Colliders)->Unit(benchmark::kMicrosecond);

// The raw counterpart of the frame below: the street's 50 walkers moved by hand
// every step.
void BM_StreetStepRaw(benchmark::State& state) {
  auto w = StreetScene();
  std::vector<engine::BodyId> walkers;
  std::vector<glm::vec3> at;
  for (int i = 1; i < 200; ++i)
    if (i % 4 == 2) walkers.push_back(engine::BodyId((1ull << 32) | std::uint64_t(i)));
  for (auto id : walkers) at.push_back(w->GetPose(id).position);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      at[i] += glm::vec3(0.02f * std::sin(t + float(i)), 0, 0.02f);
      w->SetPose(walkers[i], {at[i], glm::quat(1, 0, 0, 0)});
    }
    w->Step(0.02f);
  }
}
BENCHMARK(BM_StreetStepRaw)->Unit(benchmark::kMicrosecond);

// What the scene glue adds to a frame: the frame-start and pre-step syncs of 200
// colliders (50 walkers moving every frame) around one physics step.
void BM_SceneFrame200Colliders(benchmark::State& state) {
  StreetObjects street;
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < street.walkers.size(); ++i)
      street.walkers[i]->transform().Translate({0.02f * std::sin(t + float(i)), 0, 0.02f});
    street.eng->Frame(0.02f);
  }
}
BENCHMARK(BM_SceneFrame200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
