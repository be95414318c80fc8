// The coin formatter in the running game: its trace line reaches the engine log, and
// its text overload has a form that frame code can call without exceptions.
#include <gtest/gtest.h>

#include "game/workshop/utility_coin.h"
#include "support/game_harness.h"

namespace game {
namespace {

TEST(CoinFormatterInTheGame, TheTimeLineReachesTheEngineLog) {
  sftest::GameHarness h;
  UtilityCoin::GetFloatOuttime(TimeSpan(0, 2, 3, 4));
  EXPECT_TRUE(h.Logged("时间插值=02:03:04"));
}

TEST(CoinFormatterInTheGame, TextThatIsNoNumberIsAnErrorNotAnException) {
  const struct {
    const char* text;
    bool ok;
    const char* out;  // or a part of the error
  } cases[] = {
      {"12345", true, "12.3k"}, {" 999 ", true, " 999 "}, {"abc", false, "not a number"},
      {"", false, "not a number"}, {"1e39", false, "beyond the float range"}, {"1e-60", true, "1e-60"},
  };
  for (const auto& c : cases) {
    auto r = UtilityCoin::TrySetCoinShow(c.text);
    ASSERT_EQ(r.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*r, c.out) << c.text;
    } else {
      EXPECT_NE(r.error().message.find(c.out), std::string::npos) << c.text << ": " << r.error().message;
    }
  }
}

}  // namespace
}  // namespace game
