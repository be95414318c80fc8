// libFuzzer target: the launcher's input script. Whatever it accepts is within the
// script's limits and in time order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
  if (!script) {
    if (script.error().message.rfind("fuzz.jsonl:", 0) != 0) std::abort();  // every failure names the line
    return 0;
  }
  double last = 0;
  for (const auto& ev : script->events) {
    if (!(ev.at >= 0 && ev.at <= 3600) || ev.at < last) std::abort();
    if (ev.finger < 0 || ev.finger > 9) std::abort();
    if (!(ev.pos.x >= -100000 && ev.pos.x <= 100000 && ev.pos.y >= -100000 && ev.pos.y <= 100000)) std::abort();
    last = ev.at;
  }
  return 0;
}
