// The headless game the mission benchmarks run: a fresh data folder, the engine with
// every subsystem and the start scene, one physics step per frame.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/boot.h"
#include "bench/temp_dir.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/game_boot.h"

namespace benchgame {

constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame

using benchdir::MakeTempDir;

// The engine with every subsystem, headless, in the start scene, its data in dir.
inline std::unique_ptr<engine::Engine> StartHeadless(const std::string& dir) {
  game::ResetGameForTests();
  engine::EngineConfig cfg;
  cfg.dataDir = dir;
  cfg.seed = 1;
  cfg.headless = true;
  auto eng = std::make_unique<engine::Engine>(cfg);
  app::InstallSubsystems(*eng, true, 1080, 1920);
  game::InstallGameSections();
  if (!eng->world().LoadScene("StartMenu")) std::abort();
  return eng;
}

struct Game {
  explicit Game(const std::string& dir) : eng(StartHeadless(dir)) { eng->Frame(kFrame); }
  ~Game() {
    eng.reset();
    game::ResetGameForTests();
  }
  std::unique_ptr<engine::Engine> eng;
};

inline void Setup() {
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  app::RegisterAllComponents();
}

}  // namespace benchgame
