#pragma once
// JSON text from files and users, parsed with every fault caught: syntax errors,
// numbers beyond a double (1e400), bad UTF-8, nesting too deep. The error names
// the source and the place: "NAME:LINE:COLUMN: what".
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Objects and lists nested deeper than this are refused (the parser recurses).
inline constexpr int kMaxJsonDepth = 256;

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view name);
// "LINE:COLUMN" (both from 1) of the byte at `offset` in `text`.
std::string TextPlace(std::string_view text, std::size_t offset);

}  // namespace engine
