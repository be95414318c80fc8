// Particle simulation cost in steady state, and gathering the draw data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/root/engine.h"

namespace {

// Brings one particle system to a steady population before any timing starts. The benchmarks then
// either step that system directly, without the rest of the engine frame, or gather vertices from
// the whole world that holds it.
struct Fountain {
  std::unique_ptr<engine::Engine> eng;
  engine::ParticleSystem* ps = nullptr;

  explicit Fountain(int alive) {
    auto dir = std::filesystem::temp_directory_path() / "sf-fx-bench";
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{.dataDir = dir.string(), .assetsDir = "", .seed = 1, .headless = true});
    auto* o = eng->world().CreateObject("Fountain");
    ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 2;
    // For alive = 1000 this emits 500 a second, and with a 2 s lifetime 1000 live at once.
    ps->emissionRate = alive / 2.0f;  // rate x lifetime particles alive at once
    ps->maxParticles = alive * 2;
    ps->gravityModifier = 1;
    ps->spreadAngle = 30;
    ps->Play();
    // 150 frames are 2.5 s, past the 2 s lifetime, so deaths already balance births.
    for (int i = 0; i < 150; ++i) eng->Frame(1.0f / 60);
  }
};

void BM_Simulate(benchmark::State& state) {
  Fountain f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.ps->Simulate(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * f.ps->particleCount());
}
BENCHMARK(BM_Simulate)->Arg(1000)->Arg(10000);

void BM_CollectParticles(benchmark::State& state) {
  Fountain f(static_cast<int>(state.range(0)));
  std::vector<engine::ParticleVertex> out;
  for (auto _ : state) {
    // Clearing keeps the capacity, so later passes reuse the first one's storage.
    out.clear();
    engine::CollectParticles(f.eng->world(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * f.ps->particleCount());
}
BENCHMARK(BM_CollectParticles)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
