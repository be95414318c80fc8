// Heap allocations of a steady headless frame: mission 2 in play, the scope raised
// and swept across the street by a held finger, the walkers on their routes; and
// the demo street. Every operator new inside the measured frames is counted; a
// steady frame of our own code should make none. SF_ALLOC_TRACE=1 prints a stack
// for each one counted.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/boot.h"
#include "bench/temp_dir.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/game_boot.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
bool g_trace = false;
thread_local bool t_inTrace = false;

void Count() {
  if (!g_counting.load(std::memory_order_relaxed)) return;
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_trace && !t_inTrace) {
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
  }
}

// Out of line, so the compiler never pairs a free() with an inlined new.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  Count();
  const std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Mission 2 played to the raised scope (aim), or a scene that just runs.
struct Mission {
  Mission(const char* scene, bool aim) : aiming(aim) {
    engine::SetConsoleLogLevel(engine::LogLevel::Error);
    app::RegisterAllComponents();
    game::ResetGameForTests();
    dir = benchdir::MakeTempDir("sf_alloc_");
    engine::EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.seed = 1;
    eng = std::make_unique<engine::Engine>(cfg);
    app::InstallSubsystems(*eng, true, 1080, 1920);
    game::InstallGameSections();
    if (!eng->world().LoadScene(aiming ? "StartMenu" : scene)) std::abort();
    eng->Frame(kFrame);
    if (!aiming) {
      for (int i = 0; i < 120; ++i) eng->Frame(kFrame);
      return;
    }
    game::GameManagerSig& gm = game::GameManagerSig::Instance();
    gm.LoadLevel(scene);
    for (int i = 0; i < 300 && gm.CurrentState() != game::GAMEPROCESSSTATE::MENUING; ++i) eng->Frame(kFrame);
    gm.GAMINGFSM->ChangeState(game::GAMEPROCESSSTATE::GAMING);
    for (int i = 0; i < 30; ++i) eng->Frame(kFrame);
    // A finger down in the middle band raises the scope; it stays down.
    engine::Input::Get()->Inject(0, engine::TouchEvent::Down, At(0));
    for (int i = 0; i < 60; ++i) Sweep();
  }
  ~Mission() {
    eng.reset();
    game::ResetGameForTests();
    std::filesystem::remove_all(dir);
  }
  static engine::Vec2 At(int frame) {
    const float x = 540 + 300 * std::sin(static_cast<float>(frame) * 0.02f);
    return {x, 960 + 150 * std::sin(static_cast<float>(frame) * 0.013f)};
  }
  // One frame, the held finger moved a little along the sweep while aiming.
  void Sweep() {
    if (aiming) engine::Input::Get()->Inject(0, engine::TouchEvent::Move, At(++frame));
    eng->Frame(kFrame);
  }
  bool aiming;
  std::string dir;
  std::unique_ptr<engine::Engine> eng;
  int frame = 0;
};

void BM_SteadyFrameAllocations(benchmark::State& state, const char* scene, bool aim) {
  g_trace = std::getenv("SF_ALLOC_TRACE") != nullptr;
  Mission m(scene, aim);
  long frames = 0;
  g_allocations = 0;
  for (auto _ : state) {
    g_counting = true;
    m.Sweep();
    g_counting = false;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load()) / static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(g_allocations.load());
  if (aim) state.counters["in_play"] = game::GameManagerSig::Instance().CurrentState() == game::GAMEPROCESSSTATE::GAMING;
}
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, mission2_scope_raised, "Level2", true)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, demo_street, "Demo", false)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
