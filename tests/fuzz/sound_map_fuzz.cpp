// libFuzzer target: the sound map. Entries it keeps are sounds with a path, each
// name once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> notes;
  auto entries = game::ParseSoundMap(std::string_view(reinterpret_cast<const char*>(data), size), &notes);
  if (!entries) return 0;
  std::set<std::string> names;
  for (const auto& e : *entries) {
    if (!names.insert(e.name).second) std::abort();
    if (engine::EnumName(e.type) != e.name) std::abort();
  }
  return 0;
}
