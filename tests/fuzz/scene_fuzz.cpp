// libFuzzer target: the scene and prefab loader with the whole game's components,
// then a few frames of what it built. Prefab instances come from the packaged
// prefabs; the input is the scene file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/boot.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/game_boot.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
  fs::path root;
  Sandbox() {
    root = fs::temp_directory_path() / ("sf-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets" / "scenes");
    for (const char* dir : {"prefabs", "resources", "sprites"}) {
      fs::path real = fs::path(SF_ASSETS_DIR) / dir;
      std::error_code ec;
      if (fs::exists(real)) fs::create_directory_symlink(real, root / "assets" / dir, ec);
    }
    engine::SetConsoleLogLevel(engine::LogLevel::Error);
    app::RegisterAllComponents();
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sandbox box;
  {
    std::ofstream out(box.root / "assets" / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  game::ResetGameForTests();
  {
    engine::EngineConfig cfg;
    cfg.dataDir = (box.root / "data").string();
    cfg.assetsDir = (box.root / "assets").string();
    cfg.seed = 1;
    cfg.headless = true;
    engine::Engine eng(cfg);
    app::InstallSubsystems(eng, true, 1080, 1920);
    game::InstallGameSections();
    auto loaded = eng.world().LoadScene("Fuzz");
    if (loaded) {
      for (int i = 0; i < 3 && !eng.quitRequested(); ++i) eng.Frame(1.0f / 30);
    } else if (const std::string& error = loaded.error().message;
               error.find("Fuzz.json") == std::string::npos && error.find("prefab") == std::string::npos) {
      std::abort();  // every failure names the file
    }
  }
  game::ResetGameForTests();
  return 0;
}
