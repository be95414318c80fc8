// Level actors, headless: the game's per-frame work (route machines, people,
// animators, the scene director, the menus) plus the physics step, on the busiest
// of missions 1-4 and on the 100-walker stress street; and the autoplay bot
// playing missions 1-4 from the start control, as simulated minutes per real second.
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

// Mission 2 has the most actors of missions 1-4: six people and two cars.
void BM_BusiestMissionFrame(benchmark::State& state) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Game g(dir);
    game::GameManagerSig& gm = game::GameManagerSig::Instance();
    gm.LoadLevel("Level2");
    for (int i = 0; i < 200 && gm.CurrentState() != game::GAMEPROCESSSTATE::MENUING; ++i) g.eng->Frame(kFrame);
    gm.GAMINGFSM->ChangeState(game::GAMEPROCESSSTATE::GAMING);
    for (int i = 0; i < 50; ++i) g.eng->Frame(kFrame);  // everyone under way
    int frames = 0;
    for (auto _ : state) {
      g.eng->Frame(kFrame);
      // The mission is short: walk it again from the start when it ends.
      if (++frames % 1500 == 0) {
        state.PauseTiming();
        (void)g.eng->world().LoadScene("Level2");
        gm.GAMINGFSM->ChangeState(game::GAMEPROCESSSTATE::MENUING);
        gm.GAMINGFSM->ChangeState(game::GAMEPROCESSSTATE::GAMING);
        state.ResumeTiming();
      }
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BusiestMissionFrame)->Unit(benchmark::kMicrosecond);

void BM_StressStreetFrame(benchmark::State& state) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Game g(dir);
    if (!g.eng->world().LoadScene("Stress100")) std::abort();
    for (int i = 0; i < 100; ++i) g.eng->Frame(kFrame);
    for (auto _ : state) g.eng->Frame(kFrame);
    state.counters["walkers"] = 100;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StressStreetFrame)->Unit(benchmark::kMicrosecond);

// The launcher's loop without a window: the bot before each frame, then the frame.
void BM_AutoplayMissions1to4(benchmark::State& state) {
  Setup();
  double simulated = 0;
  for (auto _ : state) {
    const std::string dir = MakeTempDir();
    {
      Game g(dir);
      std::ostringstream out;
      app::AutoplayOptions opt;
      opt.first = 1;
      opt.last = 4;
      app::Autoplay bot(opt, [](const std::string&) {}, out);
      const double start = g.eng->time().time;
      while (!bot.finished()) {
        bot.BeforeFrame(*g.eng);
        g.eng->Frame(1.0f / 60.0f);
      }
      if (bot.exitCode() != 0) state.SkipWithError(("the bot lost: " + out.str()).c_str());
      simulated += g.eng->time().time - start;
    }
    std::filesystem::remove_all(dir);
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayMissions1to4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
