// The gun workshop, headless in the start scene: a frame with the workshop open and
// all 16 slots holding guns (the one-second earnings tick, every gun's rising "+"
// text, the showcase bob), next to the same frame with the workshop closed; a
// purchase; a merge; and UpdateAndSave (the save written with its flushes).
// Heap allocations are counted with a counting operator new.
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
#include "game/game_boot.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_data.h"
#include "game/workshop/game_information.h"

#include "bench/counting_new.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using benchdir::MakeTempDir;

// The start scene with a save of 16 guns (levels 1..16, every slot unlocked).
struct Workshop {
  explicit Workshop(const std::string& dir, bool open) {
    game::GameData d;
    d.unlockNum = 8;
    for (int k = 0; k < 16; ++k) d.WeaponData[static_cast<size_t>(k / 4)][static_cast<size_t>(k % 4)] = k + 1;
    if (!game::SaveGameDataFile(dir + game::kGameDataFileName, d)) std::abort();
    eng = benchgame::StartHeadless(dir);
    for (int i = 0; i < 20; ++i) eng->Frame(kFrame);  // the saved guns are placed at 0.1 s
    el = game::Element::_Instance;
    info = game::GameInformation::_Instance;
    ui = eng->world().Find("Canvas")->GetComponent<game::UIManager>();
    if (!el || !info || !ui) std::abort();
    if (open) ui->OnClickShop();
    // Past the offline frame's first entry and a few seconds of schedules.
    for (int i = 0; i < 300; ++i) eng->Frame(kFrame);
  }
  ~Workshop() {
    eng.reset();
    game::ResetGameForTests();
  }
  std::unique_ptr<engine::Engine> eng;
  game::Element* el = nullptr;
  game::GameInformation* info = nullptr;
  game::UIManager* ui = nullptr;
};

void Setup() {
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  app::RegisterAllComponents();
}

void Frames(benchmark::State& state, bool open) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Workshop w(dir, open);
    std::uint64_t frames = 0;
    const std::uint64_t before = g_allocs.load();
    for (auto _ : state) {
      w.eng->Frame(kFrame);
      ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames ? frames : 1);
  }
  std::filesystem::remove_all(dir);
}

void BM_FrameWorkshopOpen16Guns(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_FrameWorkshopOpen16Guns)->Unit(benchmark::kMicrosecond);

void BM_FrameWorkshopClosed(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_FrameWorkshopClosed)->Unit(benchmark::kMicrosecond);

// A purchase into the one free slot (slot 15 emptied before each).
void BM_Purchase(benchmark::State& state) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Workshop w(dir, true);
    engine::World& world = w.eng->world();
    for (auto _ : state) {
      state.PauseTiming();
      if (engine::Object* slot = w.el->Slot(15))
        while (slot->childCount()) world.DestroyImmediate(slot->GetChild(0));
      w.el->Element_Array[3][3] = 0;
      w.info->Coin = 1e9f;
      w.info->ClickCount = 2;
      w.eng->Frame(kFrame);  // destroyed guns go, as between two taps
      state.ResumeTiming();
      w.el->OnClickBuyGun();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Purchase)->Unit(benchmark::kMicrosecond);

// Two level-3 guns merged into a level 4 that is not a new best (the grid holds 16).
void BM_Merge(benchmark::State& state) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Workshop w(dir, true);
    engine::World& world = w.eng->world();
    for (auto _ : state) {
      state.PauseTiming();
      for (int k : {0, 1}) {
        if (engine::Object* slot = w.el->Slot(k))
          while (slot->childCount()) world.DestroyImmediate(slot->GetChild(0));
        w.el->PlaceGun(0, k, 3, false);
      }
      w.el->SetSaveMaxLevel(w.el->GetMaxGunLevel());
      w.eng->Frame(kFrame);  // destroyed guns go, as between two drags
      w.el->Slot(0)->GetChild(0)->SetParent(w.el->Slot(1), false);  // the drop has moved it
      state.ResumeTiming();
      w.el->SetMapElement(0, 1);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndSave(benchmark::State& state) {
  Setup();
  const std::string dir = MakeTempDir();
  {
    Workshop w(dir, true);
    for (auto _ : state) w.ui->UpdateAndSave();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
