// Advertisements and labels: a frame with a house advert on screen, a frame of the
// start scene with its bound labels, and the labels' refresh when the money or the
// mission changes. Each case reports heap allocations per frame or per change (a
// counting operator new, on the game's thread) beside the time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/boot.h"
#include "bench/headless_game.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"
#include "game/game_boot.h"

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<uint64_t> g_allocs{0};
// Only the game's thread counts: the audio and the network's worker are not a frame's cost.
thread_local bool t_counted = false;
}
void* operator new(std::size_t n) {
  if (t_counted) g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game headless in the start scene, in a data folder of its own.
struct Game {
  Game() {
    t_counted = true;
    engine::SetConsoleLogLevel(engine::LogLevel::Error);
    app::RegisterAllComponents();
    dir = benchdir::MakeTempDir("sf_bench_ads_");
    eng = benchgame::StartHeadless(dir);
    for (int i = 0; i < 60; ++i) eng->Frame(kDt);  // the rewarded advert has loaded
  }
  ~Game() {
    eng.reset();
    game::ResetGameForTests();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<engine::Engine> eng;
};

// Frames with allocations counted after a warm-up.
void RunFrames(benchmark::State& state, Game& g) {
  for (int i = 0; i < 120; ++i) g.eng->Frame(kDt);
  const uint64_t before = g_allocs.load();
  int64_t frames = 0;
  for (auto _ : state) {
    g.eng->Frame(kDt);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}

void BM_FrameStartSceneWithLabels(benchmark::State& state) {
  Game g;
  RunFrames(state, g);
}
BENCHMARK(BM_FrameStartSceneWithLabels)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAdvertShown(benchmark::State& state) {
  Game g;
  game::UIManagerSig& ads = game::UIManagerSig::Instance();
  if (!ads.RewardedLoaded()) std::abort();
  ads.RouteReward("Bench.Reward", [] {});
  ads.ShowRewardedAd();
  if (!ads.AdShowing()) std::abort();
  // The countdown runs out during the run and the close control appears: both
  // halves are steady frames of an advert on screen.
  RunFrames(state, g);
  if (!ads.AdShowing()) std::abort();
}
BENCHMARK(BM_FrameWithAdvertShown)->Unit(benchmark::kMicrosecond);

void BM_MoneyChangeRefreshesEveryMoneyLabel(benchmark::State& state) {
  Game g;
  game::GameManagerSig& gm = game::GameManagerSig::Instance();
  int64_t n = 0;
  const uint64_t before = g_allocs.load();
  for (auto _ : state) {
    // Values of every range of the format; each assignment raises the event.
    static constexpr std::int32_t kValues[] = {999, 1250, 15500, 1250000, 1500000000};
    gm.SetMyMoney(kValues[n % 5]);
    ++n;
  }
  state.counters["allocs/change"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(n);
}
BENCHMARK(BM_MoneyChangeRefreshesEveryMoneyLabel)->Unit(benchmark::kMicrosecond);

void BM_LevelChangeRefreshesEveryLevelLabel(benchmark::State& state) {
  Game g;
  game::GameManagerSig& gm = game::GameManagerSig::Instance();
  int64_t n = 0;
  for (auto _ : state) {
    gm.MySofarLevel = 1 + static_cast<int>(n++ % 16);
    gm.LevelChangeEvent.Raise();
  }
}
BENCHMARK(BM_LevelChangeRefreshesEveryLevelLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
