// Text: what the UI pays to lay out labels and to bake glyphs.
#include <benchmark/benchmark.h>

#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace {

using namespace engine::text;

// The font is loaded on the first call and kept for the whole run, so the layout benchmarks share
// one instance and its load cost stays out of their loops.
Font& SharedFont() {
  static Font font = [] {
    Font f;
    (void)f.Load(DefaultFontOptions());
    return f;
  }();
  return font;
}

// A new Font per iteration makes each load start from nothing; constructing and destroying it is
// timed too.
void BM_LoadFontWithLatinPrebake(benchmark::State& state) {
  for (auto _ : state) {
    Font f;
    benchmark::DoNotOptimize(f.Load(DefaultFontOptions()));
  }
}
BENCHMARK(BM_LoadFontWithLatinPrebake)->Unit(benchmark::kMillisecond);

// Decoding and styling happen before the loop, so only LayoutText is timed.
void BM_LayoutLabel(benchmark::State& state) {
  Font& font = SharedFont();
  const std::u32string text = DecodeUtf8("Mission 12: 3 targets left");
  TextStyle style;
  style.size = 32;
  style.horizontal = HorizontalAlign::Center;
  style.vertical = VerticalAlign::Middle;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(font, text, {}, style, {0, 0, 500, 60}));
  // Items are code points, 26 per iteration here, so the rate reads as characters per second.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LayoutLabel);

void BM_LayoutWrappedParagraph(benchmark::State& state) {
  Font& font = SharedFont();
  std::string para;
  // Eight copies of a 69-character sentence give 552 characters to lay out.
  for (int i = 0; i < 8; ++i) para += "The target leaves the cafe at noon and walks north along the avenue. ";
  const std::u32string text = DecodeUtf8(para);
  TextStyle style;
  style.size = 24;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(font, text, {}, style, {0, 0, 480, 900}));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LayoutWrappedParagraph);

// This text has no spaces to break lines at.
void BM_LayoutChinese(benchmark::State& state) {
  Font& font = SharedFont();
  const std::u32string text = DecodeUtf8("狙击任务开始，目标正在穿过街道。请在十秒内完成射击。");
  TextStyle style;
  style.size = 28;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(font, text, {}, style, {0, 0, 300, 400}));
  // Counts 26 code points, not the 78 UTF-8 bytes, which keeps the rate comparable with the Latin
  // label.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LayoutChinese);

}  // namespace

BENCHMARK_MAIN();
