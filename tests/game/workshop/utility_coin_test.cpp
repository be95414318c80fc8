/*
 * Checks how coin amounts become short texts, how time spans become seconds, and how floats become
 * 32-bit integers. Most tests walk a table of inputs and expected results, so a new case is
 * usually one more row. The coin and time calls also leave their latest input or result in static
 * members of UtilityCoin, which the tests read back right after each call. The log hook is static
 * too, so a test that sets it has to clear it again.
 */
#include "game/workshop/utility_coin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using game::FloatToInt32;
using game::TimeSpan;
using game::UtilityCoin;

namespace {

// For positive x this is the nearest smaller float, which lets a case sit directly under a unit
// limit.
float Below(float x) { return std::nextafter(x, 0.0f); }

TEST(UtilityCoin, UnitTable) {
  const char* expected[] = {" ", "k", "m", "b", "ab", "ac", "ad",
                            "ae", "af", "ag", "ah", "ai", "aj", "ak"};
  // The size check has to stop the test, since the loop below indexes 14 entries.
  ASSERT_EQ(UtilityCoin::unit.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(UtilityCoin::unit[i], expected[i]) << i;
}

// Expected texts agree with the C# runtime's float formatting (checked against
// mono; the interop test repeats that check over thousands of amounts).
TEST(UtilityCoin, CoinFormat) {
  const float inf = std::numeric_limits<float>::infinity();
  // Entry i of the unit table stands for 1000^i, and one decimal is kept: 1250 / 1000 = 1.25 gives
  // "1.3k". "ak" would start at 1e39, beyond the largest float, about 3.4e38.
  const struct {
    float amount;
    const char* text;
  } cases[] = {
      {0, "0"},
      {101, "101"},
      {999.4f, "999"},
      {999.6f, "1000"},  // rounding reaches 1000 but no unit below 1000
      {999.5f, "1000"},
      {12.5f, "13"},  // halves away from zero
      {0.5f, "1"},
      {0.001f, "0"},
      {1000, "1.0k"},
      {1500, "1.5k"},
      {1050, "1.1k"},  // 1.05 as the runtime sees it, not 1.04999995
      {1250, "1.3k"},
      {999999, "1000.0k"},  // just below a limit keeps the smaller unit
      {1000000, "1.0m"},
      {2500000, "2.5m"},
      {123456789.0f, "123.5m"},
      {999999999.0f, "1.0b"},  // the float is 10^9
      {3e9f, "3.0b"},
      {2147483647.0f, "2.1b"},
      {1e12f, "1.0ab"},
      {1.5e15f, "1.5ac"},
      {1e18f, "1.0ad"},
      {1e21f, "1.0ae"},
      {1e24f, "1.0af"},
      {1e27f, "1.0ag"},
      {1e30f, "1.0ah"},
      {1e33f, "1.0ai"},
      {Below(1e36f), "1000.0ai"},
      {1e36f, "1.0aj"},
      {std::numeric_limits<float>::max(), "340.3aj"},  // "ak" never appears
      {-5, "-5"},
      {-0.4f, "0"},  // no "-0"
      {-0.5f, "-1"},
      {-999999, "-999999"},
      {-5000000.5f, "-5000001"},  // a tie at the 7th digit rounds away from zero
      {-1e30f, "-1000000000000000000000000000000"},
      {std::numeric_limits<float>::denorm_min(), "0"},
      {inf, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
      {-inf, "-Infinity"},  // below 1000, so written as the runtime writes it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilityCoin::setCoinShow(c.amount), c.text) << c.amount;
    EXPECT_EQ(UtilityCoin::b, c.text);
    // NaN never equals itself, so the stored amount cannot be compared in that case.
    EXPECT_TRUE(UtilityCoin::a == c.amount || std::isnan(c.amount));
  }
}

TEST(UtilityCoin, CoinFormatOfText) {
  const std::pair<const char*, const char*> cases[] = {
      {"101", "101"},          {" 12.70 ", " 12.70 "},  // below 1000: the text itself
      {"-7.25", "-7.25"},      {"1e-50", "1e-50"},      {"1500", "1.5k"},
      {"+1000", "1.0k"},       {"2.5e6", "2.5m"},       {"999999", "1000.0k"},
      {"3.4e38", "340.0aj"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(UtilityCoin::setCoinShow(std::string(text)), shown) << text;
  // The whole text must be one number: "12x" is refused despite its leading digits, and so is a
  // thousands separator.
  for (const char* bad : {"", "  ", "abc", "12x", "1,000", "--5"}) {
    EXPECT_THROW(UtilityCoin::setCoinShow(std::string(bad)), std::invalid_argument) << bad;
  }
  // A well-formed number too large for a float raises a different exception from malformed text.
  EXPECT_THROW(UtilityCoin::setCoinShow(std::string("1e39")), std::out_of_range);
}

TEST(UtilityCoin, OutTimeIsWholeSecondsCappedAtADay) {
  std::vector<std::string> lines;
  UtilityCoin::log = [&](std::string_view line) { lines.emplace_back(line); };
  // Two hours, 3 minutes and 4 seconds give 7200 + 180 + 4 = 7384. One day and 5 minutes would be
  // 86700, so it is capped at 86400 and logs nothing.
  const struct {
    TimeSpan span;
    float seconds;
    const char* line;  // nullptr: nothing logged
  } cases[] = {
      {TimeSpan(1, 0, 5, 0), 86400, nullptr},
      {TimeSpan(0, 2, 3, 4), 7384, "时间插值=02:03:04"},
      {TimeSpan(0, 2, 3, 4, 900), 7384, "时间插值=02:03:04.9000000"},  // fraction dropped
      {TimeSpan(0, 23, 59, 59, 999), 86399, "时间插值=23:59:59.9990000"},
      {TimeSpan(), 0, "时间插值=00:00:00"},
      {TimeSpan(0, -1, 0, -1), -3601, "时间插值=-01:00:01"},
      {TimeSpan(-1, 0, 0, 0), 0, "时间插值=-1.00:00:00"},  // whole negative days count as 0
  };
  for (const auto& c : cases) {
    lines.clear();
    EXPECT_EQ(UtilityCoin::GetFloatOuttime(c.span), c.seconds) << c.span.ToString();
    EXPECT_EQ(UtilityCoin::FloatOutTime, c.seconds);
    EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
  // The hook holds a reference to the local vector and must be cleared before that vector goes
  // away. The call below also shows that conversion works without a hook.
  UtilityCoin::log = nullptr;
  EXPECT_EQ(UtilityCoin::GetFloatOuttime(TimeSpan(0, 0, 1, 1)), 61);
}

TEST(TimeSpan, TextFormAndRange) {
  EXPECT_EQ(TimeSpan(1, 0, 5, 0).ToString(), "1.00:05:00");
  // The smallest tick count has no positive counterpart in 64 bits, so its text cannot come from
  // simply negating it; its last digit is one above the maximum's.
  EXPECT_EQ(TimeSpan(std::numeric_limits<std::int64_t>::min()).ToString(),
            "-10675199.02:48:05.4775808");
  EXPECT_EQ(TimeSpan(std::numeric_limits<std::int64_t>::max()).ToString(),
            "10675199.02:48:05.4775807");
  EXPECT_THROW(TimeSpan(std::numeric_limits<std::int64_t>::max(), 0, 0, 0), std::out_of_range);
  EXPECT_EQ(TimeSpan(0, 0, 0, 90).Minutes(), 1);
}

TEST(FloatToInt32, TruncatesAndSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  // Casting an out-of-range float to an integer is undefined in C++, so the limits matter. Floats
  // just below 2^31 are 128 apart, which makes 2147483520 the last one that fits.
  const struct {
    float in;
    std::int32_t out;
  } cases[] = {
      {0, 0},
      {1.9f, 1},
      {-1.9f, -1},
      {2147483520.0f, 2147483520},  // largest float below 2^31
      {2147483648.0f, INT32_MAX},
      {3e9f, INT32_MAX},
      {inf, INT32_MAX},
      {-2147483648.0f, INT32_MIN},  // exactly representable
      {-2147483904.0f, INT32_MIN},
      {-inf, INT32_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToInt32(c.in), c.out) << c.in;
}

}  // namespace
