#pragma once
// --clock YYYY-MM-DDTHH:MM:SS: the local wall clock the run starts at.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The unix time of that local date and time; nullopt for a malformed or
// impossible one (2027-02-30T10:00:00, 24:00:00).
std::optional<std::int64_t> ParseLocalClock(const std::string& text);

}  // namespace app
