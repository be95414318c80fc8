#pragma once
// TimeSpan: a signed span of 100-nanosecond ticks with the component view and
// text form ("[-][d.]hh:mm:ss[.fffffff]") that the workshop's time formatting and
// offline earnings are written against.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace game {

struct TimeSpan {
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  std::int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t t) : ticks(t) {}
  // Components may have any sign and size; throws std::out_of_range if the sum
  // does not fit the tick count.
  TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
           std::int64_t milliseconds = 0) {
    __int128 t = static_cast<__int128>(days) * kTicksPerDay +
                 static_cast<__int128>(hours) * kTicksPerHour +
                 static_cast<__int128>(minutes) * kTicksPerMinute +
                 static_cast<__int128>(seconds) * kTicksPerSecond +
                 static_cast<__int128>(milliseconds) * kTicksPerMillisecond;
    if (t > INT64_MAX || t < INT64_MIN) throw std::out_of_range("TimeSpan overflowed");
    ticks = static_cast<std::int64_t>(t);
  }

  // Whole components, each with the sign of the span.
  constexpr std::int32_t Days() const { return static_cast<std::int32_t>(ticks / kTicksPerDay); }
  constexpr std::int32_t Hours() const {
    return static_cast<std::int32_t>(ticks / kTicksPerHour % 24);
  }
  constexpr std::int32_t Minutes() const {
    return static_cast<std::int32_t>(ticks / kTicksPerMinute % 60);
  }
  constexpr std::int32_t Seconds() const {
    return static_cast<std::int32_t>(ticks / kTicksPerSecond % 60);
  }
  constexpr double TotalSeconds() const {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  }

  std::string ToString() const {
    // Magnitude in unsigned arithmetic: the most negative span has no positive twin.
    std::uint64_t m = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks)
                                : static_cast<std::uint64_t>(ticks);
    const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
    unsigned long long days = m / u(kTicksPerDay);
    unsigned hours = static_cast<unsigned>(m / u(kTicksPerHour) % 24);
    unsigned minutes = static_cast<unsigned>(m / u(kTicksPerMinute) % 60);
    unsigned seconds = static_cast<unsigned>(m / u(kTicksPerSecond) % 60);
    unsigned long long fraction = m % u(kTicksPerSecond);
    char buf[64];
    int n = 0;
    if (ticks < 0) buf[n++] = '-';
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", days);
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction > 0) std::snprintf(buf + n, sizeof buf - n, ".%07llu", fraction);
    return buf;
  }

  bool operator==(const TimeSpan&) const = default;
};

}  // namespace game
