// Mission scenes loaded into a running game, headless: the file read and parsed,
// its prefabs instanced, the objects built, committed and woken (Awake, OnEnable).
// Each mission is loaded again and again over the same booted game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/boot.h"
#include "bench/temp_dir.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "game/game_boot.h"

namespace {

struct Booted {
  Booted() {
    engine::SetConsoleLogLevel(engine::LogLevel::Error);
    app::RegisterAllComponents();
    game::ResetGameForTests();
    dir = benchdir::MakeTempDir();
    engine::EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.seed = 1;
    eng = std::make_unique<engine::Engine>(cfg);
    app::InstallSubsystems(*eng, true, 1080, 1920);
    if (!eng->world().LoadScene("StartMenu")) std::abort();
    eng->Frame(1.0f / 60.0f);
  }
  ~Booted() {
    eng.reset();
    game::ResetGameForTests();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<engine::Engine> eng;
};

void BM_MissionSceneLoad(benchmark::State& state) {
  Booted g;
  const std::string scene = "Level" + std::to_string(state.range(0));
  for (auto _ : state) {
    if (!g.eng->world().LoadScene(scene)) state.SkipWithError("the scene did not load");
    state.PauseTiming();
    g.eng->Frame(1.0f / 60.0f);  // the old scene's objects go at the end of a frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MissionSceneLoad)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

// The build alone (no world): file, parse, prefabs, objects and fields.
void BM_MissionSceneBuild(benchmark::State& state) {
  Booted g;
  const std::string scene = "Level" + std::to_string(state.range(0));
  for (auto _ : state) {
    auto built = engine::BuildSceneFile(scene, g.eng->assetsDir());
    if (!built) {
      state.SkipWithError(built.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(built->roots.size());
  }
}
BENCHMARK(BM_MissionSceneBuild)->Arg(1)->Arg(2)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
