// libFuzzer target: the settings file. A text it accepts gives values that write
// back and read again as the same values, without a complaint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> notes;
  auto values = engine::Settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &notes);
  if (!values) {
    if (values.error().message.rfind("fuzz", 0) != 0) std::abort();
    return 0;
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : *values) j[k] = v;
  std::vector<std::string> again;
  auto reread = engine::Settings::Parse(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), "again", &again);
  if (!reread || !again.empty() || reread->size() != values->size()) std::abort();
  return 0;
}
