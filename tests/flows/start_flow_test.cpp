// Whole-game runs of the start: a fresh installation, a later start, damaged saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/workshop/game_data.h"
#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

// Copies byte for byte, zeros included, because WriteFile is given the save as a string.
std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// What the game holds and stores whenever it finds no usable save. isFirstGame is already false
// here, since a record with true would be replaced again at the next start.
const json kFreshSave = {{"isFirstGame", false},
                         {"unlockNum", 0},
                         {"clickCount", 1},
                         {"maxLevelGun", 1},
                         {"WeaponData", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}};

// The save file as the game left it, decoded.
json SaveOnDisk(const GameRun& run) {
  std::string bytes = run.ReadFile("GameData.data");
  auto data = game::DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(data) << (data ? "" : data.error().message);
  return data ? game::GameDataToJson(*data) : json(nullptr);
}

// One dump shortly after the start, then quit; nothing is pressed, so what is seen comes from
// starting alone.
const std::vector<json> kLookAround = {At(0.3, "dump", "boot"), At(0.5, "quit", true)};

TEST(StartFlow, FreshInstallationStoresDefaultsAndWritesAFreshSave) {
  GameRun run;
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  const json& boot = run.dump("boot");
  EXPECT_EQ(boot["scene"], "StartMenu");
  EXPECT_EQ(boot["settings"]["MyMaxLevel"], 1);
  EXPECT_EQ(boot["settings"]["MyMoney"], 0);
  const json& g = boot["game"];
  EXPECT_EQ(g["state"], "MENUING");
  EXPECT_EQ(g["IsNewComer"], true);
  EXPECT_EQ(g["MySofarLevel"], 1);
  EXPECT_EQ(g["MyMoney"], 0);
  EXPECT_EQ(g["AmmoRemain"], 3);
  EXPECT_EQ(g["ReadyToEnd"], true);
  EXPECT_EQ(g["Coin"], 0.0);
  EXPECT_EQ(g["save"], kFreshSave);
  EXPECT_EQ(SaveOnDisk(run), kFreshSave);
  EXPECT_EQ(json::parse(run.ReadFile("settings.json")), (json{{"MyMaxLevel", 1}, {"MyMoney", 0}}));
  // The read failure (no file yet) is logged first, then the fresh record.
  auto failure = run.log().find("GameData.data': No such file");
  ASSERT_NE(failure, std::string::npos) << run.log();
  EXPECT_LT(failure, run.log().find("是第一次读取"));
  EXPECT_TRUE(run.Logged("播放背景音乐"));
  EXPECT_EQ(boot["audio"]["Env"]["clip"], "BACKGROUNDUI");
  EXPECT_EQ(boot["ads"]["rewardedCreated"], 1);
  EXPECT_EQ(boot["ads"]["rewarded"]["handlers"], json::array({"UIManagerSig.HandleUserEarnedReward"}));
  EXPECT_EQ(boot["menus"]["visible"], json::array({"MainMenu"}));
  // Nothing half-written is left beside the save.
  for (auto& e : std::filesystem::directory_iterator(run.dataDir()))
    EXPECT_EQ(e.path().extension().string().find("tmp"), std::string::npos) << e.path();
}

TEST(StartFlow, LaterStartKeepsProgressAndTheSave) {
  GameRun run;
  // The first of three starts on the same GameRun; its data folder carries over from one to the
  // next, while the dumps and the log are read for the latest start.
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  ASSERT_TRUE(run.dump("boot")["game"]["IsNewComer"]);
  // The second start of the installation: only the stored keys say it is not new.
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  EXPECT_EQ(run.dump("boot")["game"]["IsNewComer"], false);
  EXPECT_EQ(run.dump("boot")["game"]["save"], kFreshSave);
  EXPECT_FALSE(run.Logged("是第一次读取"));
  // A save with a grid whose cells all differ shows the row-by-row order survives.
  game::GameData data;
  data.unlockNum = 3;
  data.clickCount = 12;
  data.maxLevelGun = 7;
  // Cells run from 1 to 16. Row 1, column 2 holds 7, while a swap of rows and columns would put 10
  // there.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) data.WeaponData[r][c] = r * 4 + c + 1;
  // Replaces the fresh save from the earlier starts before the third one reads it.
  run.WriteFile("GameData.data", Bytes(game::EncodeGameData(data)));

  ASSERT_EQ(run.Launch(kLookAround, {{"MyMaxLevel", 6}, {"MyMoney", 2500}}), 0) << run.output();
  const json& g = run.dump("boot")["game"];
  EXPECT_EQ(g["IsNewComer"], false);
  EXPECT_EQ(g["MySofarLevel"], 6);
  EXPECT_EQ(g["MyMoney"], 2500);
  EXPECT_EQ(g["save"], game::GameDataToJson(data));
  EXPECT_FALSE(run.Logged("是第一次读取"));
  // The file still decodes to the played record, so starting did not overwrite it with defaults.
  EXPECT_EQ(SaveOnDisk(run), game::GameDataToJson(data)) << "a good save is not rewritten";
}

TEST(StartFlow, DamagedSavesEndInAFreshRecord) {
  game::GameData played;
  // Values that differ from the fresh record, so anything surviving from a damaged save shows up
  // in the comparison.
  played.clickCount = 40;
  played.WeaponData[1][2] = 9;
  std::string good = Bytes(game::EncodeGameData(played));

  std::string foreign = good;
  auto at = foreign.find("GameData");
  ASSERT_NE(at, std::string::npos);
  // Both names have eight characters, so the lengths and offsets in the stream stay valid and the
  // name alone is wrong.
  foreign.replace(at, 8, "GunStore");  // a record of another class, same shape

  game::GameData restart = played;
  // This one is a well-formed save; the flag alone makes the game start a new record.
  restart.isFirstGame = true;

  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(5);
  std::string noise(200, '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng());

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"random bytes", noise},
      {"empty", ""},
      {"marked isFirstGame", Bytes(game::EncodeGameData(restart))},
      {"another class", foreign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, so a record repaired in one cannot hide a failure in the next.
    GameRun run;
    run.WriteFile("GameData.data", c.bytes);
    // The stored money makes this an existing installation, which is why IsNewComer is expected to
    // be false below although the save is replaced.
    ASSERT_EQ(run.Launch(kLookAround, {{"MyMoney", 10}}), 0) << run.output();
    EXPECT_EQ(run.dump("boot")["game"]["save"], kFreshSave);
    EXPECT_EQ(SaveOnDisk(run), kFreshSave);
    EXPECT_TRUE(run.Logged("是第一次读取"));
    // The marked save decodes without error, so there is no decoder message to look for.
    if (std::string(c.name) != "marked isFirstGame") {
      EXPECT_TRUE(run.Logged("GameData.data': byte ")) << "the decoder's message names the file and the place";
    }
    EXPECT_EQ(run.dump("boot")["game"]["state"], "MENUING");
    EXPECT_FALSE(run.dump("boot")["game"]["IsNewComer"]) << "the save does not decide who is new";
  }
}

TEST(StartFlow, AFolderInTheSavesPlaceIsMovedAsideAndPlayGoesOn) {
  GameRun run;
  // A folder where the save should be: it cannot be read as one, so it is kept aside.
  std::filesystem::create_directory(run.path("GameData.data"));
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  EXPECT_TRUE(run.Logged("is not a regular file; moved to"));
  EXPECT_EQ(run.dump("boot")["game"]["save"], kFreshSave);
  EXPECT_EQ(run.dump("boot")["game"]["state"], "MENUING");
  EXPECT_EQ(SaveOnDisk(run), kFreshSave);
}

// Progress the game cannot open now is not progress lost: nothing is written over
// it, and a later start that can read it finds it whole.
TEST(StartFlow, AnUnopenableSaveAndSettingsSurviveARun) {
  GameRun run;
  game::GameData played;
  played.maxLevelGun = 9;
  run.WriteFile("GameData.real", Bytes(game::EncodeGameData(played)));
  run.WriteFile("settings.real", R"({"MyMaxLevel": 4, "MyMoney": 1234})");
  std::filesystem::create_symlink("GameData.data", run.path("GameData.data"));
  std::filesystem::create_symlink("settings.json", run.path("settings.json"));
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  EXPECT_TRUE(run.Logged("this run does not save over it"));
  EXPECT_TRUE(run.Logged("this run does not write over it"));
  EXPECT_EQ(run.dump("boot")["game"]["state"], "MENUING");
  EXPECT_TRUE(std::filesystem::is_symlink(run.path("GameData.data")));
  EXPECT_TRUE(std::filesystem::is_symlink(run.path("settings.json")));
  // The files come back (as after a repaired disk): the next start has everything.
  std::filesystem::remove(run.path("GameData.data"));
  std::filesystem::remove(run.path("settings.json"));
  std::filesystem::rename(run.path("GameData.real"), run.path("GameData.data"));
  std::filesystem::rename(run.path("settings.real"), run.path("settings.json"));
  ASSERT_EQ(run.Launch(kLookAround), 0) << run.output();
  EXPECT_EQ(run.dump("boot")["settings"]["MyMaxLevel"], 4);
  EXPECT_EQ(run.dump("boot")["settings"]["MyMoney"], 1234);
  EXPECT_EQ(SaveOnDisk(run)["maxLevelGun"], 9);
}

}  // namespace
}  // namespace flows
