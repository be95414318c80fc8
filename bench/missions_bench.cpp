// The sixteen missions, headless: the game's per-frame work plus the physics step on
// each mission while everyone walks (to find the busiest), the load of each mission
// scene, and the campaign bot playing a fresh install to the end (missions and
// workshop visits), as real time against simulated time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/boot.h"
#include "bench/headless_game.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/game_boot.h"

namespace {

using namespace benchgame;

// One frame of mission N with everyone under way; the mission starts again every 30 s.
void BM_MissionFrame(benchmark::State& state) {
  Setup();
  const std::string scene = "Level" + std::to_string(state.range(0));
  const std::string dir = MakeTempDir();
  {
    Game g(dir);
    game::GameManagerSig& gm = game::GameManagerSig::Instance();
    auto start = [&] {
      gm.LoadLevel(scene);
      for (int i = 0; i < 200 && gm.CurrentState() != game::GAMEPROCESSSTATE::MENUING; ++i) g.eng->Frame(kFrame);
      gm.GAMINGFSM->ChangeState(game::GAMEPROCESSSTATE::GAMING);
      for (int i = 0; i < 50; ++i) g.eng->Frame(kFrame);
    };
    start();
    int frames = 0;
    for (auto _ : state) {
      g.eng->Frame(kFrame);
      if (++frames % 1500 == 0) {
        state.PauseTiming();
        start();
        state.ResumeTiming();
      }
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MissionFrame)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);

// Reading and building a mission scene, prefabs included, as the loading state does.
void BM_MissionSceneLoad(benchmark::State& state) {
  Setup();
  const std::string scene = "Level" + std::to_string(state.range(0));
  const std::string dir = MakeTempDir();
  {
    Game g(dir);
    for (auto _ : state)
      if (!g.eng->world().LoadScene(scene)) state.SkipWithError("the scene did not load");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MissionSceneLoad)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

// The launcher's loop without a window: the bot before each frame, then the frame.
void BM_AutoplayCampaign(benchmark::State& state) {
  Setup();
  double simulated = 0;
  for (auto _ : state) {
    const std::string dir = MakeTempDir();
    {
      Game g(dir);
      std::ostringstream out;
      app::AutoplayOptions opt;
      opt.first = 1;
      opt.last = 16;
      opt.campaign = true;
      app::Autoplay bot(opt, [](const std::string&) {}, out);
      const double start = g.eng->time().time;
      while (!bot.finished()) {
        bot.BeforeFrame(*g.eng);
        g.eng->Frame(1.0f / 60.0f);
      }
      if (bot.exitCode() != 0) state.SkipWithError(("the campaign failed: " + out.str()).c_str());
      simulated += g.eng->time().time - start;
    }
    std::filesystem::remove_all(dir);
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayCampaign)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
