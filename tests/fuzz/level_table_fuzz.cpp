// libFuzzer target: the level table. Every failure names the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/level_table.h"

// Parses the raw bytes as a level table and aborts on a message without the expected prefix; notes
// are checked whether the table was accepted or refused, and must name a row too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> notes;
  auto table = game::ParseLevelTable(std::string_view(reinterpret_cast<const char*>(data), size), "MissionTips.json", &notes);
  if (!table && table.error().message.rfind("MissionTips.json", 0) != 0) std::abort();
  for (const auto& n : notes)
    if (n.rfind("MissionTips.json: row ", 0) != 0) std::abort();
  return 0;
}
