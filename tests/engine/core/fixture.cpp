/*
 * Gives each test a new engine whose data and assets live in a randomly named temporary folder.
 * SetUp creates the folders before the engine that is configured with them, and TearDown destroys
 * the engine before deleting the folder. WriteAsset puts files below the assets folder, so a test
 * can write a scene and load it straight after.
 */
#include "fixture.h"

#include <fstream>
#include <random>

namespace sftest {

void RegisterProbe() {
  engine::RegisterComponent<Probe>("Probe", [](engine::TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("mood", &Probe::mood)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("list", &Probe::list)
        .Field("clip", &Probe::clip);
  });
}

void EngineTest::SetUp() {
  RegisterProbe();
  // The journal is a static shared by the whole process, so entries from an earlier test would
  // otherwise show up here.
  Journal().clear();
  std::random_device rd;
  dir = std::filesystem::temp_directory_path() / ("sf-core-" + std::to_string(rd()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "assets" / "scenes");
  std::filesystem::create_directories(dir / "assets" / "prefabs");
  engine::EngineConfig cfg;
  cfg.dataDir = (dir / "data").string();
  cfg.assetsDir = (dir / "assets").string();
  cfg.seed = 42;
  engine = std::make_unique<engine::Engine>(cfg);
  input = static_cast<engine::Input*>(engine->AddSubsystem(std::make_unique<engine::Input>(1080, 1920)));
}

void EngineTest::TearDown() {
  engine.reset();
  std::error_code ec;
  // With an error code this overload does not throw on a file system error, so a failed cleanup
  // does not fail the test.
  std::filesystem::remove_all(dir, ec);
}

void EngineTest::WriteAsset(const std::string& rel, const std::string& text) {
  auto p = dir / "assets" / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace sftest
