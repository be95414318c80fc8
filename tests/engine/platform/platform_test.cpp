// Stored settings, atomic files and the log callback.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/fixture/fixture.h"

namespace fs = std::filesystem;

namespace {

class PlatformTest : public sftest::EngineTest {
 protected:
  std::string SettingsPath() const { return (dir / "data" / "settings.json").string(); }
};

TEST_F(PlatformTest, SettingsPersistThroughAnAtomicWriteAtTheEndOfTheFrame) {
  auto& s = engine->settings();
  EXPECT_FALSE(s.HasKey("MyMoney"));
  EXPECT_EQ(s.GetInt("MyMoney", 7), 7);
  s.SetInt("MyMoney", 2147483647);
  s.SetInt("MyMaxLevel", -3);
  EXPECT_FALSE(fs::exists(SettingsPath()));  // written at the end of the frame
  Step();
  ASSERT_TRUE(fs::exists(SettingsPath()));
  EXPECT_FALSE(fs::exists(SettingsPath() + ".tmp"));
  s.DeleteKey("MyMaxLevel");
  Step();
  engine::Settings again(SettingsPath());
  EXPECT_EQ(again.GetInt("MyMoney"), 2147483647);
  EXPECT_FALSE(again.HasKey("MyMaxLevel"));
}

TEST_F(PlatformTest, DamagedSettingsAreMovedAsideAndReadAsEmpty) {
  for (const char* bad : {"{not json", "[1,2]", R"({"a": "text"})", R"({"a": 99999999999})"}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    std::ofstream(SettingsPath()) << bad;
    engine::Settings s(SettingsPath());
    EXPECT_TRUE(s.all().empty()) << bad;
    EXPECT_FALSE(fs::exists(SettingsPath())) << bad;
    bool movedAside = false;
    for (auto& e : fs::directory_iterator(dir / "data"))
      if (e.path().filename().string().find("settings.json.corrupt-") == 0) movedAside = true;
    EXPECT_TRUE(movedAside) << bad;
  }
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeOrNothing) {
  std::string p = (dir / "data" / "f.bin").string();
  ASSERT_TRUE(engine::WriteFileAtomic(p, "first"));
  ASSERT_TRUE(engine::WriteFileAtomic(p, "second"));
  EXPECT_EQ(*engine::ReadTextFile(p), "second");
  std::string err;
  EXPECT_FALSE(engine::WriteFileAtomic((dir / "no" / "such" / "f").string(), "x", &err));
  EXPECT_THAT(err, ::testing::HasSubstr("cannot create"));
}

TEST_F(PlatformTest, LogCallbacksCanBeAddedAndRemoved) {
  std::vector<std::string> seen;
  int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { seen.emplace_back(m); });
  engine::LogInfo("播放背景音乐");
  engine::RemoveLogCallback(id);
  engine::LogInfo("unseen");
  EXPECT_THAT(seen, ::testing::ElementsAre("播放背景音乐"));
}

}  // namespace
