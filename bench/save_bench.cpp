// The workshop save: encode/decode in memory, and a whole save (temporary file,
// fsync, rename) plus load through the file system. Files go to $SF_BENCH_DIR,
// else the system's temporary folder.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/workshop/game_data.h"

namespace {

game::GameData Played() {
  game::GameData d;
  d.unlockNum = 5;
  d.clickCount = 240;
  d.maxLevelGun = 17;
  for (int i = 0; i < 16; ++i) d.WeaponData[i / 4][i % 4] = (i * 7) % 18;
  return d;
}

std::string BenchPath() {
  const char* dir = std::getenv("SF_BENCH_DIR");
  if (!dir) dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/sf_bench_" + std::to_string(::getpid()) +
         game::kGameDataFileName;
}

void BM_Encode(benchmark::State& state) {
  game::GameData d = Played();
  for (auto _ : state) benchmark::DoNotOptimize(game::EncodeGameData(d));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  auto bytes = game::EncodeGameData(Played());
  for (auto _ : state) benchmark::DoNotOptimize(game::DecodeGameData(bytes));
}
BENCHMARK(BM_Decode);

// What leaving the workshop costs: the durable save, then the next start's load.
void BM_SaveThenLoadFile(benchmark::State& state) {
  std::string path = BenchPath();
  std::string dir = path.substr(0, path.rfind('/'));
  ::mkdir(dir.c_str(), 0755);
  game::GameData d = Played();
  for (auto _ : state) {
    if (auto saved = game::SaveGameDataFile(path, d); !saved) state.SkipWithError(saved.error().message.c_str());
    benchmark::DoNotOptimize(game::LoadGameDataFile(path));
  }
  ::unlink(path.c_str());
  ::rmdir(dir.c_str());
}
BENCHMARK(BM_SaveThenLoadFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFile(benchmark::State& state) {
  std::string path = BenchPath();
  std::string dir = path.substr(0, path.rfind('/'));
  ::mkdir(dir.c_str(), 0755);
  if (auto saved = game::SaveGameDataFile(path, Played()); !saved) state.SkipWithError(saved.error().message.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(game::LoadGameDataFile(path));
  ::unlink(path.c_str());
  ::rmdir(dir.c_str());
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
