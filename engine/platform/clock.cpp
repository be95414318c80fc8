/*
 * Splits either the system time or a pinned time into local calendar fields; a pinned clock moves
 * only through AdvanceClockOverride.
 */
#include "engine/platform/clock.h"

#include <ctime>

namespace engine {
namespace {
// A double, so that short steps add up: from 100, three advances of 0.25 give 100.75, which
// LocalNow cuts to 100.
std::optional<double> g_override;
}

void SetClockOverride(std::optional<int64_t> unixSeconds) {
  if (unixSeconds)
    g_override = static_cast<double>(*unixSeconds);
  else
    g_override.reset();
}

void AdvanceClockOverride(double seconds) {
  if (g_override) *g_override += seconds;
}

LocalTime LocalNow() {
  std::time_t t = g_override ? static_cast<std::time_t>(*g_override) : std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  lt.unixSeconds = static_cast<int64_t>(t);
  return lt;
}

}  // namespace engine
