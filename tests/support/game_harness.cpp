/*
 * Runs the real game without a window for tests, each harness in a temporary folder of its own.
 * The constructor resets the game's shared state, builds the engine on that folder and installs
 * the subsystems before it fetches the input object. Tests then put files in the folder, load a
 * scene and advance it by whole engine frames, while a log callback gathers messages for the
 * Logged queries.
 */
#include "support/game_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/boot.h"
#include "engine/platform/log.h"
#include "game/game_boot.h"

namespace sftest {
namespace {
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sf_game_XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string handed back is the folder's real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}
}  // namespace

GameHarness::GameHarness(int screenWidth, int screenHeight) : dataDir_(MakeTempDir()) {
  // The callback holds this, so it has to be removed before log_ is destroyed; the destructor does
  // that.
  logId_ = engine::AddLogCallback([this](engine::LogLevel, std::string_view m) { log_.emplace_back(m); });
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  app::RegisterAllComponents();
  game::ResetGameForTests();
  engine::EngineConfig cfg;
  cfg.dataDir = dataDir_;
  cfg.seed = 1;
  cfg.headless = true;
  engine_ = std::make_unique<engine::Engine>(cfg);
  app::InstallSubsystems(*engine_, true, screenWidth, screenHeight);
  input_ = engine_->GetSubsystem<engine::Input>();
  game::InstallGameSections();
}

GameHarness::~GameHarness() {
  // The engine goes first, while the log callback and the data folder still exist for its
  // shutdown.
  engine_.reset();
  game::ResetGameForTests();
  engine::RemoveLogCallback(logId_);
  // With an error code, a failed removal does not throw out of the destructor, which would end the
  // test program.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::WriteDataFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dataDir_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string GameHarness::ReadDataFile(const std::string& name) const {
  std::ifstream in(dataDir_ + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool GameHarness::DataFileExists(const std::string& name) const {
  return std::filesystem::exists(dataDir_ + "/" + name);
}

bool GameHarness::LoadScene(const std::string& name) { return engine_->world().LoadScene(name).ok(); }

void GameHarness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Frame(dt);
}

void GameHarness::StepSeconds(float seconds, float dt) {
  // Adding 0.5 rounds to the nearest frame: 0.3 s at 1/60 s is 18 frames. At least one frame runs,
  // even for 0 s.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames < 1 ? 1 : frames, dt);
}

bool GameHarness::StepUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  // A frame runs before pred is first asked, so a condition that already holds still costs one
  // frame.
  for (float t = 0; t < maxSeconds; t += dt) {
    engine_->Frame(dt);
    if (pred()) return true;
  }
  return false;
}

void GameHarness::TapKey(engine::KeyCode key) {
  input_->InjectKey(key, true);
  input_->InjectKey(key, false);
}

bool GameHarness::Logged(std::string_view text) const { return CountLogged(text) > 0; }

int GameHarness::CountLogged(std::string_view text) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (auto& l : log_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace sftest
