// Cold start of the game, headless: a new engine, the start scene loaded, and its
// first frame run (every Awake and Start: save read or created, settings, level
// table, state machine, menus). A first start of a fresh installation writes the
// save and the settings; a later start reads them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/boot.h"
#include "bench/temp_dir.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/game_boot.h"

namespace {

using benchdir::MakeTempDir;

void BootToFirstFrame(const std::string& dataDir) {
  game::ResetGameForTests();
  engine::EngineConfig cfg;
  cfg.dataDir = dataDir;
  cfg.seed = 1;
  cfg.headless = true;
  engine::Engine eng(cfg);
  app::InstallSubsystems(eng, true, 1080, 1920);
  if (!eng.world().LoadScene("StartMenu")) std::abort();
  eng.Frame(1.0f / 60.0f);
  benchmark::DoNotOptimize(eng.world().roots().size());
}

void Setup() {
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  app::RegisterAllComponents();
}

void BM_ColdStartFreshInstall(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir = MakeTempDir();
    state.ResumeTiming();
    BootToFirstFrame(dir);
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColdStartFreshInstall)->Unit(benchmark::kMillisecond);

void BM_ColdStartLaterLaunch(benchmark::State& state) {
  Setup();
  std::string dir = MakeTempDir();
  BootToFirstFrame(dir);  // the installation's first start leaves its save and settings
  for (auto _ : state) BootToFirstFrame(dir);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStartLaterLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
