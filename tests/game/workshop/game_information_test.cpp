// The save owner in the running game: its counters at start and its saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/workshop/game_data.h"
#include "game/workshop/game_information.h"
#include "support/game_harness.h"

namespace game {
namespace {

// Encodes a record as a string, so that it compares directly with what ReadDataFile returns.
std::string Bytes(const GameData& d) {
  auto v = EncodeGameData(d);
  return std::string(v.begin(), v.end());
}

// The harness starts with an empty data folder, so no record is found. The click counter then
// begins at 1, the other two at 0, and a default record is written without any call to Save.
TEST(GameInformation, FreshStartSavesAFreshRecordAndZeroesTheCounters) {
  sftest::GameHarness h;
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  GameInformation* info = GameInformation::_Instance;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ClickCount, 1.0f);
  EXPECT_EQ(info->UnLockCount, 0);
  EXPECT_EQ(info->Coin, 0.0f);
  EXPECT_EQ(h.ReadDataFile("GameData.data"), Bytes(GameData{}));
  EXPECT_EQ(h.CountLogged("是第一次读取"), 1);
}

TEST(GameInformation, StoredRecordSetsTheCountersAndStaysUntilSaved) {
  sftest::GameHarness h;
  GameData stored;
  stored.unlockNum = 4;
  stored.clickCount = 23;
  stored.maxLevelGun = 6;
  // Must come before the scene load, as the record is read while the scene starts.
  h.WriteDataFile("GameData.data", Bytes(stored));
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  GameInformation& info = *GameInformation::_Instance;
  EXPECT_EQ(info.ClickCount, 23.0f);
  EXPECT_EQ(info.UnLockCount, 4);
  EXPECT_EQ(info.getDataObj(), stored);
  EXPECT_FALSE(h.Logged("是第一次读取"));

  // Changes live in memory until a save, which always writes isFirstGame false.
  info.getDataObj().WeaponData[3][1] = 5;
  info.WatchAdsLockMap();
  EXPECT_EQ(info.UnLockCount, 5);
  // The file still holds the old bytes, although both the record and the unlock counter have
  // changed in memory.
  EXPECT_EQ(h.ReadDataFile("GameData.data"), Bytes(stored));
  info.getDataObj().SetIsFirstGame(true);
  info.Save();
  // Only the weapon entry differs from the stored record. The counter raised to 5 is not copied
  // into unlockNum, which stays 4, and the first-game flag set above is not written as true.
  GameData expected = stored;
  expected.WeaponData[3][1] = 5;
  EXPECT_EQ(h.ReadDataFile("GameData.data"), Bytes(expected));
}

TEST(GameInformation, FailedSaveIsLoggedAndTheRecordKept) {
  sftest::GameHarness h;
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  GameInformation& info = *GameInformation::_Instance;
  std::filesystem::remove(h.dataDir() + "/GameData.data");
  // A directory under the file's name makes opening it for writing fail, whatever rights the test
  // runs with.
  std::filesystem::create_directory(h.dataDir() + "/GameData.data");
  info.getDataObj().SetClickCount(9);
  info.Save();
  EXPECT_TRUE(h.Logged("失败创建"));
  EXPECT_EQ(info.getDataObj().ClickCount(), 9);
}

TEST(GameInformation, CoinBackToMoneyIsDefinedEverywhere) {
  sftest::GameHarness h;
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  GameInformation& info = *GameInformation::_Instance;
  // Far above INT32_MAX, where a plain cast from float is undefined, as it is for NaN. The
  // conversion pins the first to the maximum, turns NaN into 0 and cuts 99.99 down to 99.
  info.Coin = 1e12f;
  EXPECT_EQ(info.CoinAsMoney(), INT32_MAX);
  info.Coin = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(info.CoinAsMoney(), 0);
  info.Coin = 99.99f;
  EXPECT_EQ(info.CoinAsMoney(), 99);
}

}  // namespace
}  // namespace game
