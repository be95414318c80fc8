#include "game/workshop/utility_coin.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/base/portability.h"

namespace game {

float UtilityCoin::a = 0;
std::string UtilityCoin::b;
const std::array<std::string, 14> UtilityCoin::unit = {
    " ", "k", "m", "b", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak"};
float UtilityCoin::FloatOutTime = 0;
std::function<void(std::string_view)> UtilityCoin::log;

namespace {

// Single-precision powers of ten, 10^0 ... 10^42; from 10^39 on they overflow to
// infinity, which is why every finite amount from 10^36 on ends at "aj".
float PowerOfTen(int p) {
  static const std::array<float, 43> table = [] {
    std::array<float, 43> t{};
    for (int i = 0; i < 43; ++i) {
      char text[8];
      std::snprintf(text, sizeof text, "1e%d", i);
      t[i] = std::strtof(text, nullptr);  // correctly rounded, or HUGE_VALF
    }
    return t;
  }();
  return table[static_cast<std::size_t>(p)];
}

// v as the C# runtime (mono's number formatter, which Unity builds use) writes a
// float with "#0" (decimals 0) or "#0.0" (decimals 1): the value's digits are cut
// to the 7 significant digits kept for a float, rounding half up, then rounded
// half away from zero to the format; no "-0".
std::string FormatFloat(float v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char sci[40];
  // 17 digits hold the float exactly enough that a tie at the 7th digit stays a tie.
  std::snprintf(sci, sizeof sci, "%.16e", static_cast<double>(v));  // [-]d.dddddddddddddddde[+-]xx
  bool negative = sci[0] == '-';
  const char* p = sci + (negative ? 1 : 0);
  std::int64_t digits = p[0] - '0';
  for (int i = 2; i < 8; ++i) digits = digits * 10 + (p[i] - '0');
  int exponent = std::atoi(std::strchr(p, 'e') + 1);
  if (p[8] >= '5') {
    ++digits;
    if (digits == 10'000'000) digits = 1'000'000, ++exponent;
  }
  // |v| * 10^decimals = digits * 10^shift
  int shift = exponent + 1 + decimals - 7;
  std::string n;
  if (digits == 0) {
    n = "0";
  } else if (shift >= 0) {
    n = std::to_string(digits) + std::string(static_cast<std::size_t>(shift), '0');
  } else if (shift < -7) {
    n = "0";
  } else {
    std::int64_t scale = 1;
    for (int i = 0; i < -shift; ++i) scale *= 10;
    std::int64_t q = digits / scale;
    if ((digits % scale) * 2 >= scale) ++q;
    n = std::to_string(q);
  }
  // n holds the digits of the rounded value scaled by 10^decimals (decimals is 0 or 1).
  std::string out;
  if (negative && n.find_first_not_of('0') != std::string::npos) out.push_back('-');
  if (decimals == 0) return out.append(n);
  if (n.size() == 1) return out.append("0.").append(n);
  out.append(n, 0, n.size() - 1).push_back('.');
  return out.append(1, n.back());
}

// The unit for an amount, or -1 when no limit takes it (NaN, infinity).
int UnitIndex(float amount) {
  for (int i = 0; i < static_cast<int>(UtilityCoin::unit.size()); ++i) {
    if (amount < PowerOfTen(3 * i + 3)) return i;
  }
  return -1;
}

// The text for an amount; below 1000 it is `small` when given, else "#0".
std::string CoinText(float amount, const std::string* small) {
  int i = UnitIndex(amount);
  if (i < 0) return "0";
  if (i == 0) return small ? *small : FormatFloat(amount, 0);
  return FormatFloat(amount / PowerOfTen(3 * i), 1) + UtilityCoin::unit[static_cast<std::size_t>(i)];
}

}  // namespace

std::string UtilityCoin::setCoinShow(float Count) {
  a = Count;
  b = CoinText(a, nullptr);
  return b;
}

std::string UtilityCoin::setCoinShow(const std::string& Count) {
  std::size_t begin = Count.find_first_not_of(" \t\r\n");
  std::size_t end = Count.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) throw std::invalid_argument("not a number: \"" + Count + "\"");
  const char* first = Count.data() + begin;
  const char* last = Count.data() + end + 1;
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  float value = 0;
  auto [ptr, ec] = engine::port::FromChars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a float reads as zero; too large is the caller's error.
    std::string_view text(first, static_cast<std::size_t>(last - first));
    double wide = 0;
    auto wec = engine::port::FromChars(first, last, wide).ec;
    std::size_t e = text.find_first_of("eE");
    bool tiny = wec == std::errc() ? std::fabs(wide) < 1
                                   : e + 1 < text.size() && text[e + 1] == '-';
    if (!tiny) throw std::out_of_range("beyond the float range: \"" + Count + "\"");
    value = wec == std::errc() ? static_cast<float>(wide) : 0.0f;
    ec = std::errc();
  }
  if (ec != std::errc() || ptr != last) {
    throw std::invalid_argument("not a number: \"" + Count + "\"");
  }
  a = value;
  b = CoinText(a, &Count);
  return b;
}

engine::Result<std::string> UtilityCoin::TrySetCoinShow(const std::string& Count) {
  try {
    return setCoinShow(Count);
  } catch (const std::exception& e) {
    return engine::Error{engine::Errc::Invalid, e.what()};
  }
}

float UtilityCoin::GetFloatOuttime(const TimeSpan& Ts) {
  if (Ts.Days() > 0) {
    FloatOutTime = 86400;
  } else {
    if (log) log("时间插值=" + Ts.ToString());
    FloatOutTime = static_cast<float>(Ts.Hours() * 3600 + Ts.Minutes() * 60 + Ts.Seconds());
  }
  return FloatOutTime;
}

std::int32_t FloatToInt32(float v) {
  if (std::isnan(v)) return 0;
  // 2^31 is exact in float; every float below it truncates into range.
  if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (v < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace game
