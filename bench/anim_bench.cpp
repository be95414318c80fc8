// Pose driving cost: one animator's step, and whole frames of a walking crowd built
// from the person prefab.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/register.h"
#include "engine/root/engine.h"
#include "engine/scene/register_core.h"
#include "engine/scene/scene_loader.h"

namespace {

// Builds one template from the prefab and instantiates it n times, so the prefab is read once
// whatever the crowd size. The pointers in people are borrowed from objects living in eng's world.
// Members are destroyed in reverse order, so templ goes before the engine.
struct Crowd {
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<engine::Object> templ;
  std::vector<engine::Animator*> people;

  explicit Crowd(int n) {
    engine::RegisterCoreComponents();
    engine::RegisterAnimComponents();
    std::string assets = std::string(SF_SOURCE_DIR) + "/assets";
    auto dir = std::filesystem::temp_directory_path() / "sf-anim-bench";
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{.dataDir = dir.string(), .assetsDir = assets, .seed = 1});
    auto built = engine::BuildPrefab("people/Person", assets);
    if (built) templ = std::move(built).value();
    for (int i = 0; i < n; ++i) {
      auto* o = eng->world().Instantiate(templ.get());
      // Rows of 20 along x, further rows along z: person 45 stands at x 5, z 2.
      o->transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
      auto* a = o->GetComponent<engine::Animator>();
      // Blend cycles through 0, 0.5 and 1, and every seventh person aims, so the crowd mixes
      // several poses.
      a->SetFloat("Blend", (i % 3) * 0.5f);
      a->SetBool("aim", i % 7 == 0);
      people.push_back(a);
    }
    // One frame runs here, outside the timed loops.
    eng->Frame(1.0f / 60);
  }
};

void BM_AnimatorAdvance(benchmark::State& state) {
  Crowd c(1);
  for (auto _ : state) c.people[0]->Advance(1.0f / 60);
}
BENCHMARK(BM_AnimatorAdvance);

void BM_CrowdFrame(benchmark::State& state) {
  Crowd c(static_cast<int>(state.range(0)));
  for (auto _ : state) c.eng->Frame(1.0f / 60);
  // Counting people rather than frames gives a rate that compares between 50 and 200.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdFrame)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
