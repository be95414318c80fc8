// The engine core: hook dispatch, waiting sequences, scene loading. Each case also
// reports heap allocations per frame in steady state (a counting operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/root/engine.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

#include "bench/counting_new.h"

namespace {

// A component with almost empty hooks, so that the time measured is mostly dispatch. The scene
// case fills value from JSON.
struct Ticker : engine::Component {
  int frames = 0, steps = 0;
  float value = 0;
  void Update() override { ++frames; }
  void FixedUpdate() override { ++steps; }
};

engine::EngineConfig Config() {
  engine::EngineConfig c;
  c.dataDir = (std::filesystem::temp_directory_path() / "sf-bench-core").string();
  c.assetsDir = (std::filesystem::temp_directory_path() / "sf-bench-core-assets").string();
  c.seed = 1;
  return c;
}

// Scene files name the component by this string, so it has to run before any scene using "Ticker"
// is loaded.
void RegisterTicker() {
  engine::RegisterComponent<Ticker>("Ticker", [](engine::TypeBuilder<Ticker>& t) { t.Field("value", &Ticker::value); });
}

// 1,000 components; one frame of 0.02 s runs one Update and one FixedUpdate on each.
void BM_HookDispatch1000(benchmark::State& state) {
  engine::Engine eng(Config());
  for (int i = 0; i < 1000; ++i) eng.world().CreateObject("T")->AddComponent<Ticker>();
  // Warm-up frames come before the counter is read, which keeps allocations of object creation and
  // the first frames out of the result.
  for (int i = 0; i < 10; ++i) eng.Frame(0.02f);
  uint64_t before = g_allocs.load();
  int64_t frames = 0;
  for (auto _ : state) {
    eng.Frame(0.02f);
    ++frames;
  }
  // 1,000 components with two hooks each make 2000 calls a frame. The inverted rate is time per
  // call: a 20 microsecond frame gives 10 ns.
  state.counters["ns_per_hook"] = benchmark::Counter(static_cast<double>(frames) * 2000,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HookDispatch1000);

// At 1/60 s a frame, 1000 s is about 60,000 frames, so nearly every frame finds the sequences
// still waiting. The endless loop starts a new wait when one expires, so their number stays
// constant.
engine::Sequence Waiter() {
  for (;;) co_await engine::WaitSeconds(1000.0f);
}

// 10,000 sequences waiting; each frame checks them all.
void BM_WaitingSequences10000(benchmark::State& state) {
  engine::Engine eng(Config());
  // A single component owns all the sequences, which keeps hook dispatch negligible here.
  auto* owner = eng.world().CreateObject("Owner")->AddComponent<Ticker>();
  for (int i = 0; i < 10000; ++i) owner->StartCoroutine(Waiter());
  for (int i = 0; i < 10; ++i) eng.Frame(1.0f / 60);
  uint64_t before = g_allocs.load();
  int64_t frames = 0;
  for (auto _ : state) {
    eng.Frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_WaitingSequences10000);

// A 1,000-object scene file: parse, build, swap in, Awake and OnEnable.
void BM_LoadScene1000(benchmark::State& state) {
  auto cfg = Config();
  // An ofstream does not create missing folders, so they must exist before the write below.
  std::filesystem::create_directories(cfg.assetsDir + "/scenes");
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 1000; ++i) {
    // The comma goes before each object but the first, as JSON allows no trailing one.
    if (i) text += ",";
    text += R"({"name": "O)" + std::to_string(i) + R"(", "position": [1, 2, 3], "euler": [0, 90, 0], )" +
            R"("components": [{"type": "Ticker", "value": 2.5}]})";
  }
  text += "]}";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(cfg.assetsDir + "/scenes/Big.json") << text;
  engine::Engine eng(cfg);
  for (auto _ : state) {
    if (!eng.world().LoadScene("Big")) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the component is registered before any case runs.
int main(int argc, char** argv) {
  RegisterTicker();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
