// Developer tools and the label effect: FontSpace on a 200-character two-line label
// per mesh rebuild (and its allocations after the first), the on-screen console
// with 1,000 entries drawn in a Dear ImGui frame (collapse off and on), and the
// scene checker over every shipped scene and prefab.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/boot.h"
#include "engine/input/input.h"
#include "engine/render/imgui_pass.h"
#include "engine/root/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/devtools/scene_check.h"
#include "game/devtools/screen_console.h"
#include "game/ui/widgets.h"

#include "bench/counting_new.h"

namespace {

// Each benchmark does its setup before its timed loop and reports its extra counters after it. The
// label and console runs each build an engine here and hang a component on a new object in its
// world, then call that component directly, so no engine frame runs. The scene check goes without
// an engine and only registers the component types first.
std::unique_ptr<engine::Engine> MakeEngine() {
  engine::EngineConfig cfg;
  cfg.dataDir = (std::filesystem::temp_directory_path() / "sf-bench-devtools").string();
  cfg.assetsDir = SF_SOURCE_DIR "/assets";
  cfg.seed = 1;
  auto eng = std::make_unique<engine::Engine>(cfg);
  eng->AddSubsystem(std::make_unique<engine::Input>(1080, 1920));
  return eng;
}

void BM_FontSpaceRebuild(benchmark::State& state) {
  auto eng = MakeEngine();
  engine::Object* o = eng->world().CreateObject("Label");
  o->AddComponent<engine::ui::RectTransform>()->sizeDelta = {2000, 400};
  auto* text = o->AddComponent<engine::ui::Text>();
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  std::string s(99, 'A');
  for (int i = 0; i < 99; ++i) s[static_cast<size_t>(i)] = static_cast<char>('A' + i % 26);
  text->text = s + "\n" + s + "!";  // 200 characters on two lines
  auto* fs = o->AddComponent<game::FontSpace>();
  fs->spacing_x = 5;
  fs->spacing_y = 4;
  // Each pass starts again from this copy, so the effect's changes don't pile up from one
  // iteration to the next.
  const std::vector<engine::ui::UIVertex> laidOut = text->mesh();  // with the effect: the first run
  std::vector<engine::ui::UIVertex> mesh;
  mesh.reserve(laidOut.size());
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    mesh.assign(laidOut.begin(), laidOut.end());
    // Read after the copy above, so only allocations made during ModifyMesh are counted, though
    // the time covers the copy too.
    const std::uint64_t before = g_allocs.load(std::memory_order_relaxed);
    fs->ModifyMesh(mesh);
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(mesh.data());
  }
  // Six vertices, two triangles, make one character quad: 600 vertices count as 100.
  state.counters["chars"] = static_cast<double>(laidOut.size() / 6);
  state.counters["allocs/rebuild"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FontSpaceRebuild);

void BM_ConsoleDraw(benchmark::State& state) {
  auto eng = MakeEngine();
  auto* c = eng->world().CreateObject("Console")->AddComponent<game::ScreenConsole>();
  c->OnDisable();  // only our entries
  c->collapse = state.range(0) != 0;
  // Texts repeat, which gives collapse something to merge: every third entry is the same line, and
  // i / 2 pairs neighbours, so 4 and 5 both end in 2, though 5 is a Warning and 4 a Log.
  for (int i = 0; i < 1000; ++i)
    c->HandleLog(i % 3 == 0 ? "射击状态 :IDLE" : "a warning line number " + std::to_string(i / 2),
                 "", i % 5 == 0 ? game::LogType::Warning : game::LogType::Log);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(1080, 1920);
  // A null name keeps ImGui from reading or writing its ini file, so no stored window layout
  // affects a run.
  io.IniFilename = nullptr;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Builds the font atlas, which NewFrame needs and no render backend does here; the pixels
  // themselves go unused.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  for (auto _ : state) {
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    c->DrawWindow();
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData());
  }
  state.counters["shown"] = static_cast<double>(c->ShownEntries().size());
  ImGui::DestroyContext();
}
BENCHMARK(BM_ConsoleDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneCheckAll(benchmark::State& state) {
  app::RegisterAllComponents();
  int files = 0;
  for (auto _ : state) {
    // A new checker per pass starts its file count and failures afresh, so files ends up holding
    // one pass's count, not a sum.
    game::devtools::SceneChecker c(SF_SOURCE_DIR "/assets");
    c.CheckAll();
    files = c.filesChecked();
    if (!c.failures().empty()) state.SkipWithError(c.failures().front().Line().c_str());
  }
  state.counters["files"] = files;
}
BENCHMARK(BM_SceneCheckAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
