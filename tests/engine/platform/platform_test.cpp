// Stored settings, atomic files and the log callback.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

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
  for (const char* bad : {"{not json", "[1,2]", R"({"a": 1e400})", "", "{\"a\": 1} trailing"}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    std::ofstream(SettingsPath()) << bad;
    engine::Settings s(SettingsPath());
    EXPECT_TRUE(s.all().empty()) << bad;
    EXPECT_FALSE(fs::exists(SettingsPath())) << bad;
    int copies = 0;
    for (auto& e : fs::directory_iterator(dir / "data"))
      if (e.path().filename().string().find("settings.json.damaged-") == 0) ++copies;
    EXPECT_EQ(copies, 1) << bad;
  }
}

// One wrong value costs only its own key, and the log names it.
TEST_F(PlatformTest, OneBadSettingsValueCostsOnlyItsKey) {
  struct Case {
    const char* value;
    bool kept;
    int as;
  } cases[] = {
      {"1.0", true, 1},
      {"2.9", true, 2},
      {"-2.9", true, -2},
      {"2147483648", true, 2147483647},
      {"-2147483649", true, -2147483647 - 1},
      {"18446744073709551615", true, 2147483647},
      {"1e300", true, 2147483647},
      {"\"7\"", false, 0},
      {"true", false, 0},
      {"null", false, 0},
      {"[1]", false, 0},
      {"{\"x\":1}", false, 0},
  };
  for (const Case& c : cases) {
    std::ofstream(SettingsPath(), std::ios::trunc) << "{\"MyMaxLevel\": 4, \"Bad\": " << c.value << ", \"MyMoney\": 250}";
    std::vector<std::string> lines;
    int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    engine::Settings s(SettingsPath());
    engine::RemoveLogCallback(id);
    EXPECT_EQ(s.GetInt("MyMaxLevel"), 4) << c.value;
    EXPECT_EQ(s.GetInt("MyMoney"), 250) << c.value;
    EXPECT_EQ(s.HasKey("Bad"), c.kept) << c.value;
    if (c.kept) {
      EXPECT_EQ(s.GetInt("Bad"), c.as) << c.value;
    }
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("\"Bad\""))) << c.value;
    // The mended file is written back: it reads without complaint next time.
    ASSERT_TRUE(s.Flush());
    std::vector<std::string> notes;
    auto again = engine::Settings::Parse(*engine::ReadRegularFile(SettingsPath()), "again", &notes);
    ASSERT_TRUE(again.ok()) << c.value;
    EXPECT_TRUE(notes.empty()) << c.value;
    EXPECT_EQ(*again, s.all()) << c.value;
  }
}

// A settings file that exists but cannot be opened is not a first run: progress is
// not reset on disk, and this run never writes over it.
TEST_F(PlatformTest, UnreadableSettingsAreNeverWrittenOver) {
  // A link to itself cannot be opened, whoever runs the test (root ignores modes).
  fs::create_symlink("settings.json", SettingsPath());
  std::vector<std::string> lines;
  int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  {
    engine::Settings s(SettingsPath());
    EXPECT_FALSE(s.savingEnabled());
    s.SetInt("MyMaxLevel", 1);
    EXPECT_FALSE(s.Flush());
  }
  engine::RemoveLogCallback(id);
  EXPECT_TRUE(fs::is_symlink(SettingsPath()));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("does not write over it") != std::string::npos; }),
            1);
  for (auto& e : fs::directory_iterator(dir / "data")) EXPECT_EQ(e.path().filename().string().find("settings.json."), std::string::npos);
}

// A folder that cannot be written says "settings not saved" once, not every frame;
// after it can be written again, the values arrive.
TEST_F(PlatformTest, SettingsNotSavedIsLoggedOnce) {
  fs::remove_all(dir / "data");
  std::vector<std::string> lines;
  int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) {
    if (m.find("settings not saved") != std::string_view::npos) lines.emplace_back(m);
  });
  for (int i = 0; i < 5; ++i) {
    engine->settings().SetInt("MyMoney", i);
    Step();
  }
  EXPECT_EQ(lines.size(), 1u);
  fs::create_directories(dir / "data");
  Step();
  engine::RemoveLogCallback(id);
  EXPECT_EQ(engine::Settings(SettingsPath()).GetInt("MyMoney", -1), 4);
}

TEST_F(PlatformTest, KeysThatAreNotUtf8AreRefusedNotWritten) {
  engine->settings().SetInt(std::string("bad\xff\xfe", 5), 1);
  engine->settings().SetInt("good", 2);
  Step();
  EXPECT_EQ(engine::Settings(SettingsPath()).all(), (std::map<std::string, int>{{"good", 2}}));
}

// A second engine on the same data folder (another instance of the game) plays on
// the stored progress but writes nothing; the first keeps saving.
TEST_F(PlatformTest, ASecondInstanceOnTheDataFolderPlaysWithoutSaving) {
  engine->settings().SetInt("MyMaxLevel", 3);
  Step();
  std::vector<std::string> lines;
  int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  {
    engine::EngineConfig cfg = engine->config();
    engine::Engine second(cfg);
    EXPECT_FALSE(second.canSave());
    EXPECT_EQ(second.settings().GetInt("MyMaxLevel"), 3);
    second.settings().SetInt("MyMaxLevel", 9);
    second.Frame(1.0f / 60);
  }
  engine::RemoveLogCallback(id);
  EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("is in use by another instance")));
  EXPECT_EQ(engine::Settings(SettingsPath()).GetInt("MyMaxLevel"), 3);
  EXPECT_TRUE(engine->canSave());
}

// A crash inside a write leaves NAME.tmp-XXXXXX behind; the next start removes them
// and nothing else.
TEST_F(PlatformTest, StaleTemporariesAreRemovedAtStart) {
  engine.reset();
  for (const char* name : {"settings.json.tmp-a1B2c3", "GameData.data.tmp-ZZZZZZ", "keep.tmp-123", "notes.txt"})
    std::ofstream((dir / "data" / name).string()) << "x";
  engine::EngineConfig cfg;
  cfg.dataDir = (dir / "data").string();
  cfg.assetsDir = (dir / "assets").string();
  engine = std::make_unique<engine::Engine>(cfg);
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(dir / "data")) left.insert(e.path().filename().string());
  left.erase(".lock");
  EXPECT_EQ(left, (std::set<std::string>{"keep.tmp-123", "notes.txt"}));
}

using PlatformDeathTest = PlatformTest;

// The engine's shortcuts used before any engine exists stop with a sentence, not a
// null dereference somewhere later.
TEST_F(PlatformDeathTest, ShortcutsBeforeAnEngineExistSayWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine.reset();
  EXPECT_DEATH(engine::Time(), "Time\\(\\) called before an engine exists");
  EXPECT_DEATH(engine::CurrentWorld(), "CurrentWorld\\(\\) called before an engine exists");
  EXPECT_DEATH(engine::SetTimeScale(1), "SetTimeScale\\(\\) called before an engine exists");
}

TEST_F(PlatformTest, LogCallbacksCanBeAddedAndRemoved) {
  std::vector<std::string> seen;
  int id = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { seen.emplace_back(m); });
  engine::LogInfo("播放背景音乐");
  engine::RemoveLogCallback(id);
  engine::LogInfo("unseen");
  EXPECT_THAT(seen, ::testing::ElementsAre("播放背景音乐"));
}

// A listener may remove itself and another while the line is being handed out:
// the one removed later in the same round hears nothing, the remover finishes.
TEST_F(PlatformTest, LogListenersRemovedWhileRunningStopAtOnce) {
  std::vector<std::string> seen;
  int first = 0, second = 0;
  first = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) {
    engine::RemoveLogCallback(first);
    engine::RemoveLogCallback(second);
    seen.push_back("first " + std::string(m));
  });
  second = engine::AddLogCallback([&](engine::LogLevel, std::string_view m) { seen.push_back("second " + std::string(m)); });
  engine::LogInfo("a");
  engine::LogInfo("b");
  EXPECT_THAT(seen, ::testing::ElementsAre("first a"));
}

// A debug line is worth building only when something takes it: a listener, the
// log file, or a console lowered to debug.
TEST_F(PlatformTest, LogWantedFollowsTheSinks) {
  using engine::LogLevel;
  EXPECT_FALSE(engine::LogWanted(LogLevel::Debug)) << "console at info, no file, no listener";
  EXPECT_TRUE(engine::LogWanted(LogLevel::Info));
  const int id = engine::AddLogCallback([](LogLevel, std::string_view) {});
  EXPECT_TRUE(engine::LogWanted(LogLevel::Debug)) << "a listener sees every level";
  engine::RemoveLogCallback(id);
  ASSERT_TRUE(engine::SetLogFile((dir / "run.log").string()));
  EXPECT_TRUE(engine::LogWanted(LogLevel::Debug)) << "the file takes debug lines";
  ASSERT_TRUE(engine::SetLogFile(""));
  engine::SetConsoleLogLevel(LogLevel::Debug);
  EXPECT_TRUE(engine::LogWanted(LogLevel::Debug));
  engine::SetConsoleLogLevel(LogLevel::Info);
  EXPECT_FALSE(engine::LogWanted(LogLevel::Debug));

  engine::SetConsoleLogEnabled(false);
  EXPECT_FALSE(engine::LogWanted(LogLevel::Error)) << "a silenced console takes nothing";
  engine::SetConsoleLogLevel(LogLevel::Warning);
  EXPECT_FALSE(engine::LogWanted(LogLevel::Error)) << "a level set meanwhile does not wake it";
  const int late = engine::AddLogCallback([](LogLevel, std::string_view) {});
  EXPECT_TRUE(engine::LogWanted(LogLevel::Debug)) << "listeners still hear everything";
  engine::RemoveLogCallback(late);
  engine::SetConsoleLogEnabled(true);
  EXPECT_TRUE(engine::LogWanted(LogLevel::Warning)) << "back at the level set last";
  EXPECT_FALSE(engine::LogWanted(LogLevel::Info));
  engine::SetConsoleLogLevel(LogLevel::Info);
}

}  // namespace
