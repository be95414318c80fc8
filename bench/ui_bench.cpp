// The UI toolkit: the hit query a touch costs over a screenful of elements (500),
// when nothing moved, when one panel moved (a tween), and when everything moved;
// plus the draw list of the same screen and one label's mesh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/ui_query.h"

namespace {

using engine::Object;
using engine::Vec2;
using namespace engine::ui;

// 20 panels of 24 images (a 6 x 4 grid of slots, as the workshop has) over a
// full-screen backdrop: 500 graphics, 521 objects, two levels deep.
struct Screenful {
  std::unique_ptr<engine::Engine> eng;
  Object* canvas = nullptr;
  std::vector<Object*> panels;

  Screenful() {
    engine::EngineConfig cfg;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "sf-bench-ui").string();
    cfg.assetsDir = "/nonexistent";
    cfg.seed = 1;
    eng = std::make_unique<engine::Engine>(cfg);
    eng->AddSubsystem(std::make_unique<engine::Input>(1080, 2340));
    auto& w = eng->world();
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    Image(canvas, "Backdrop", {0, 0}, {1080, 1920});
    for (int p = 0; p < 20; ++p) {
      Object* panel = Image(canvas, "Panel" + std::to_string(p), {(p % 4) * 250.0f - 375, (p / 4) * 350.0f - 700}, {240, 340});
      for (int s = 0; s < 24; ++s)
        Image(panel, "Slot" + std::to_string(s), {(s % 4) * 55.0f - 82.5f, (s / 4) * 55.0f - 137.5f}, {50, 50});
      panels.push_back(panel);
    }
  }
  Object* Image(Object* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Object* o = eng->world().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    o->AddComponent<engine::ui::Image>();
    return o;
  }
};

// Inside panel 9, on a slot.
const Vec2 kPoint{540 + 125 - 82.5f + 2, 1170 + 0 - 137.5f + 2};

void BM_HitQueryStill(benchmark::State& state) {
  Screenful s;
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    RaycastAll(s.eng->world(), kPoint, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_HitQueryStill);

void BM_HitQueryOnePanelMoving(benchmark::State& state) {
  Screenful s;
  std::vector<RaycastResult> hits;
  float x = 0;
  for (auto _ : state) {
    auto& t = s.panels[3]->transform();
    x = x > 10 ? 0 : x + 0.5f;
    t.SetLocalPosition({t.localPosition().x + (x > 5 ? 0.5f : -0.5f), t.localPosition().y, 0});
    RaycastAll(s.eng->world(), kPoint, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_HitQueryOnePanelMoving);

void BM_HitQueryAllMoving(benchmark::State& state) {
  Screenful s;
  std::vector<RaycastResult> hits;
  float d = 0.5f;
  for (auto _ : state) {
    // The canvas itself scales: every pose is recomputed.
    d = -d;
    s.canvas->GetComponent<Canvas>()->matchWidthOrHeight = d > 0 ? 0.0f : 0.01f;
    RaycastAll(s.eng->world(), kPoint, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_HitQueryAllMoving);

void BM_DrawListStill(benchmark::State& state) {
  Screenful s;
  CanvasDrawList list;
  for (auto _ : state) {
    BuildCanvasDrawList(s.eng->world(), list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_DrawListStill);

void BM_LabelRebuild(benchmark::State& state) {
  Screenful s;
  Object* o = s.Image(s.canvas, "Label", {0, 0}, {800, 200});
  o->GetComponent<engine::ui::Image>()->SetEnabled(false);
  auto* text = o->AddComponent<Text>();
  text->text = "Coins: <color=#ffd700>12,345</color> +7/s  Level 12";
  text->mesh();
  for (auto _ : state) {
    text->SetVerticesDirty();
    benchmark::DoNotOptimize(text->mesh().data());
  }
}
BENCHMARK(BM_LabelRebuild);

}  // namespace

BENCHMARK_MAIN();
