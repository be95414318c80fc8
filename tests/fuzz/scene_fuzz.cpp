// libFuzzer target: the scene and prefab loader with the whole game's components,
// then a few frames of what it built. Prefab instances come from the packaged
// prefabs; the input is the scene file.
//
// One engine serves the whole run, as in the game, where every scene loads into the
// engine of the launch: between inputs every object goes (surviving ones too), with
// the sequences, the tweens, the stored values, the save and the game's services, so
// each input starts where a fresh engine would. An engine per input decoded the sound
// clips again each time, which was nearly all the time an input took.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/boot.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tween.h"
#include "game/game_boot.h"

namespace fs = std::filesystem;

namespace {

struct Harness {
  fs::path root;
  std::unique_ptr<engine::Engine> eng;

  Harness() {
    // The save is written on a first game: memory-backed when the machine has it.
    const fs::path tmp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const std::string prefix = "sf-fuzz-scene-";
    // A process killed for a timeout leaves its folder: those of the dead go.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp, ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    root = tmp / (prefix + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets" / "scenes");
    for (const char* dir : {"prefabs", "resources", "sprites"}) {
      fs::path real = fs::path(SF_ASSETS_DIR) / dir;
      if (fs::exists(real)) fs::create_directory_symlink(real, root / "assets" / dir, ec);
    }
    engine::SetConsoleLogEnabled(false);
    app::RegisterAllComponents();
    game::ResetGameForTests();
    Build();
  }
  void Build() {
    eng.reset();
    engine::EngineConfig cfg;
    cfg.dataDir = (root / "data").string();
    cfg.assetsDir = (root / "assets").string();
    cfg.seed = 1;
    cfg.headless = true;
    eng = std::make_unique<engine::Engine>(cfg);
    app::InstallSubsystems(*eng, true, 1080, 1920);
    game::InstallGameSections();
    eng->settings().DisableSaving();  // values live in memory; each input starts with none
  }
  ~Harness() {
    eng.reset();
    game::ResetGameForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void Clear() {
    engine::World& w = eng->world();
    while (!w.roots().empty()) w.DestroyImmediate(w.roots().back().get());
    eng->scheduler().Clear();
    eng->tweens().Clear();
    eng->settings().DeleteAll();
    eng->time() = engine::TimeState{};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / "data", ec))
      if (e.path().filename() != ".lock") fs::remove_all(e.path(), ec);
    game::ResetGameForTests();
    if (eng->quitRequested()) Build();  // a quit cannot be taken back: a new engine
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  h.Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto built = engine::BuildScene(text, "Fuzz.json", h.eng->assetsDir());
  if (built) {
    h.eng->world().CommitScene("Fuzz", std::move(*built));
    for (int i = 0; i < 3 && !h.eng->quitRequested(); ++i) h.eng->Frame(1.0f / 30);
  } else if (const std::string& error = built.error().message;
             error.find("Fuzz.json") == std::string::npos && error.find("prefab") == std::string::npos) {
    std::abort();  // every failure names the file
  }
  h.Clear();
  return 0;
}
