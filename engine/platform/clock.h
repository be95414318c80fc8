#pragma once
// The local wall clock (day of month, hour, minute, second), with a test override.
#include <cstdint>
#include <optional>

namespace engine {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // day of month
  int hour = 0, minute = 0, second = 0;
  int64_t unixSeconds = 0;
};

LocalTime LocalNow();
// Tests pin the clock to a unix time (nullopt: real time).
void SetClockOverride(std::optional<int64_t> unixSeconds);
void AdvanceClockOverride(double seconds);

}  // namespace engine
