/*
 * Turns JSON text into the level map in one pass, judging each row by itself. Parse errors and a
 * root that is no object end the call; a bad row only adds a note, if the caller passed a list.
 */
#include "game/core/level_table.h"

#include <cstdint>
#include <limits>

#include "engine/platform/json_text.h"

namespace game {

engine::Result<LevelTable> ParseLevelTable(std::string_view text, std::string_view name,
                                           std::vector<std::string>* notes) {
  auto parsed = engine::ParseJson(text, name);
  if (!parsed) return parsed.error();
  const nlohmann::json& j = *parsed;
  if (!j.is_object()) return engine::Error{engine::Errc::Invalid, std::string(name) + ": the level table is not a JSON object"};
  LevelTable out;
  auto note = [&](const std::string& row, const std::string& what) {
    if (notes) notes->push_back(std::string(name) + ": row \"" + row + "\": " + what);
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& row = it.value();
    // The order matters: each key is confirmed by contains() before operator[] reads it, because
    // on a const object a missing key is undefined behaviour. A Reward of 5.0 counts as a float
    // and is refused.
    if (!row.is_object() || !row.contains("Target") || !row["Target"].is_string() || !row.contains("Description") ||
        !row["Description"].is_string() || !row.contains("Reward") || !row["Reward"].is_number_integer()) {
      note(it.key(), "needs string Target and Description and integer Reward");
      continue;
    }
    const auto& r = row["Reward"];
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would become -1
    // and pass.
    bool inRange = r.is_number_unsigned()
                       ? r.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                       : r.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                             r.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!inRange) {
      note(it.key(), "Reward is outside the 32-bit range");
      continue;
    }
    out[it.key()] = TipInfo{row["Target"].get<std::string>(), row["Description"].get<std::string>(),
                            static_cast<std::int32_t>(r.get<std::int64_t>())};
  }
  return out;
}

}  // namespace game
