// The mission cash format and the integer edges of money and scene names.
#include <climits>

#include <gtest/gtest.h>

#include "game/core/game_manager_sig.h"
#include "game/workshop/utility_coin.h"

namespace game {
namespace {

TEST(ShortCash, FollowsTheTableIncludingSinglePrecisionRounding) {
  struct Case {
    int money;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1500, "1.5K"},
      {12345, "12.345K"},
      {999999, "999.999K"},
      {1000000, "1M"},
      {1234567, "1.234567M"},
      {20500000, "20.5M"},
      {999999999, "1000M"},  // becomes 1e9 as a float, but the M row was chosen on the integer
      {1000000000, "1B"},
      {INT_MAX, "2.147484B"},
      // Not in the table but worth pinning: no thousands separator, no sign tricks.
      {-5, "-5"},
      {INT_MIN, "-2147483648"},
      {1001, "1.001K"},
      {100000, "100K"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManagerSig::ShortCash(c.money), c.text) << c.money;
}

TEST(MoneyEdges, SumsSaturateInsteadOfWrapping) {
  struct Case {
    std::int32_t a;
    std::int64_t b;
    std::int32_t sum;
  };
  const Case cases[] = {
      {100, 500, 600},
      {INT_MAX - 10, 10, INT_MAX},
      {INT_MAX - 10, 11, INT_MAX},
      {INT_MAX, 8000, INT_MAX},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN + 5, -6, INT_MIN},
      {-100, 100, 0},
      {0, std::int64_t{1} << 62, INT_MAX},
      {0, INT64_MIN, INT_MIN},
      {INT_MAX, INT64_MIN, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManagerSig::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(MoneyEdges, CoinBackToWholeCoinsSaturatesAndDropsNaN) {
  struct Case {
    float coin;
    std::int32_t money;
  };
  const Case cases[] = {
      {0.0f, 0},
      {1234.99f, 1234},                  // truncated, not rounded
      {-7.9f, -7},                       // toward zero
      {2147483520.0f, 2147483520},       // largest float below 2^31
      {2147483648.0f, INT_MAX},          // 2^31 saturates
      {3.0e38f, INT_MAX},
      {-2147483648.0f, INT_MIN},
      {-3.0e38f, INT_MIN},
      {std::numeric_limits<float>::infinity(), INT_MAX},
      {-std::numeric_limits<float>::infinity(), INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToInt32(c.coin), c.money) << c.coin;
}

TEST(LevelNumberOf, ReadsTheNumberAfterTheFirstFiveCharacters) {
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level1"), 1);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level16"), 16);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level07"), 7);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Xxxxx3"), 3);  // only the position matters
  EXPECT_EQ(GameManagerSig::LevelNumberOf("StartMenu"), std::nullopt);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level"), std::nullopt);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level3a"), std::nullopt);
  EXPECT_EQ(GameManagerSig::LevelNumberOf("Level99999999999"), std::nullopt);
}

}  // namespace
}  // namespace game
