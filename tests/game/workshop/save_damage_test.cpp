// Progress survives whatever is found in the save's place: damaged files are kept
// aside before a fresh record is written, and a save that cannot be opened is never
// written over in that run.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "game/workshop/game_data.h"
#include "game/workshop/game_information.h"
#include "support/game_harness.h"

namespace fs = std::filesystem;

namespace game {
namespace {

std::string Bytes(const GameData& d) {
  auto v = EncodeGameData(d);
  return std::string(v.begin(), v.end());
}

GameData Played() {
  GameData d;
  d.unlockNum = 3;
  d.clickCount = 40;
  d.maxLevelGun = 7;
  d.WeaponData[1][2] = 5;
  return d;
}

std::vector<fs::path> CopiesIn(const std::string& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("GameData.data.damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

TEST(SaveDamage, DamagedSavesAreMovedAsideBeforeAFreshRecord) {
  std::string good = Bytes(Played());
  std::string flipped = good;
  flipped[good.find("unlockNum")] ^= 0x20;  // one bit of a member name
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool keepsBytes;
  } cases[] = {
      {"one trailing byte", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << good << 'x'; }, true},
      {"a flipped bit", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << flipped; }, true},
      {"an empty file", [](const std::string& p) { std::ofstream(p, std::ios::binary); }, true},
      {"a file over 1 MiB", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string((1 << 20) + 1, 'x'); }, true},
      {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, false},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
  };
  for (const Case& c : cases) {
    sftest::GameHarness h;
    const std::string path = h.dataDir() + "/GameData.data";
    c.make(path);
    std::string before = c.keepsBytes ? h.ReadDataFile("GameData.data") : "";
    ASSERT_TRUE(h.LoadScene("StartMenu")) << c.what;
    h.Step();
    auto copies = CopiesIn(h.dataDir());
    ASSERT_EQ(copies.size(), 1u) << c.what;
    if (c.keepsBytes) {
      EXPECT_EQ(h.ReadDataFile(copies[0].filename().string()), before) << c.what;
    }
    EXPECT_EQ(h.ReadDataFile("GameData.data"), Bytes(GameData{})) << c.what;
    EXPECT_TRUE(h.Logged("moved to " + copies[0].string())) << c.what;
  }
}

// A save that exists but cannot be opened may hold a player's progress: the run goes
// on with a fresh record in memory, says so once, and never writes over it.
TEST(SaveDamage, AnUnopenableSaveIsNeverWrittenOver) {
  sftest::GameHarness h;
  const std::string path = h.dataDir() + "/GameData.data";
  fs::create_symlink("GameData.data", path);  // cannot be opened, even by root
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  GameInformation& info = *GameInformation::_Instance;
  EXPECT_EQ(info.getDataObj(), GameData{});
  info.getDataObj().SetClickCount(12);
  info.Save();
  h.engine().SetPaused(true);
  h.Step();
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_TRUE(CopiesIn(h.dataDir()).empty());
  EXPECT_EQ(h.CountLogged("this run does not save over it"), 1);
}

// Two instances on one data folder: the second plays on the stored record and writes
// nothing, so the two never tear each other's files.
TEST(SaveDamage, ASecondInstanceLeavesTheSaveAlone) {
  sftest::GameHarness h;
  h.WriteDataFile("GameData.data", Bytes(Played()));
  auto lock = engine::DataDirLock::Acquire(h.dataDir());
  // The harness's engine already holds the folder; a second owner is refused.
  ASSERT_FALSE(lock.ok());
  engine::EngineConfig cfg = h.engine().config();
  {
    engine::Engine second(cfg);
    ASSERT_FALSE(second.canSave());
    ASSERT_TRUE(second.world().LoadScene("StartMenu"));
    second.Frame(1.0f / 60);
    ASSERT_NE(GameInformation::_Instance, nullptr);
    EXPECT_EQ(GameInformation::_Instance->getDataObj(), Played());
    GameInformation::_Instance->getDataObj().SetClickCount(99);
    GameInformation::_Instance->Save();
  }
  EXPECT_EQ(h.ReadDataFile("GameData.data"), Bytes(Played()));
}

}  // namespace
}  // namespace game
