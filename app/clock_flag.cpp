/*
 * Turns the text of a local date and time into unix seconds, by way of sscanf and mktime, and
 * refuses what does not survive the round trip.
 */
#include "app/clock_flag.h"

#include <cstdio>
#include <ctime>

namespace app {

std::optional<std::int64_t> ParseLocalClock(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char extra = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &extra) != 6)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // -1 lets mktime work out whether daylight saving applies; a fixed 0 would move summer hours and
  // fail the comparison below.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime normalises the impossible (the 30th of February) into the possible: refuse those.
  if (t == static_cast<std::time_t>(-1) || tm.tm_year != y - 1900 || tm.tm_mon != mo - 1 || tm.tm_mday != d ||
      tm.tm_hour != h || tm.tm_min != mi || tm.tm_sec != s)
    return std::nullopt;
  return static_cast<std::int64_t>(t);
}

}  // namespace app
