// sniperforge-check [--assets DIR] [SCENE...]: holds scenes and prefabs to the
// scene contract without running them. With no SCENE, every scene and prefab and
// the level table and sound map. One line per failure, exit 1 on any.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/boot.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/devtools/scene_check.h"

int main(int argc, char** argv) {
  CLI::App cli{"Checks scenes and prefabs against the scene contract"};
  std::string assets;
  std::vector<std::string> scenes;
  bool timing = false;
  cli.add_option("--assets", assets, "the assets folder (default: the game's)");
  cli.add_flag("--time", timing, "print how long the check took");
  cli.add_option("scenes", scenes, "scene names (StartMenu) or scene files; none: everything");
  CLI11_PARSE(cli, argc, argv);
  if (assets.empty()) assets = engine::DefaultAssetsDir();
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  app::RegisterAllComponents();

  const auto t0 = std::chrono::steady_clock::now();
  game::devtools::SceneChecker checker(assets);
  if (scenes.empty())
    checker.CheckAll();
  else
    for (auto& s : scenes) checker.CheckScene(s);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

  for (auto& f : checker.failures()) std::printf("%s\n", f.Line().c_str());
  if (timing) std::fprintf(stderr, "checked %d files in %.1f ms\n", checker.filesChecked(), ms);
  if (!checker.failures().empty()) {
    std::fprintf(stderr, "%zu failures in %d files checked\n", checker.failures().size(), checker.filesChecked());
    return 1;
  }
  std::printf("%d files checked, all pass\n", checker.filesChecked());
  return 0;
}
