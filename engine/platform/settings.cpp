/*
 * Loads integer settings from a JSON file at construction, serves and changes them in a map, and
 * writes them back on Flush. Parse turns text into values plus notes, and Load decides from the
 * outcome whether to keep them, move the file aside or turn saving off. Changes only set dirty_;
 * Flush writes when it is set and clears it once the write has succeeded. The destructor makes a
 * last Flush.
 */
#include "engine/platform/settings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Settings are a handful of keys; a file far larger is not ours.
constexpr std::size_t kMaxSettingsFile = 1u << 20;
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// dump() throws on a string that is not valid UTF-8, so a trial dump tells whether the key can be
// written.
bool IsStorableKey(const std::string& key) {
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) { Load(); }

Settings::~Settings() { (void)Flush(); }  // a failure is logged by Flush

Result<std::map<std::string, int>> Settings::Parse(std::string_view text, std::string_view name,
                                                   std::vector<std::string>* notes) {
  auto parsed = ParseJson(text, name);
  if (!parsed) return parsed.error();
  const nlohmann::json& j = *parsed;
  if (!j.is_object()) return Error{Errc::Invalid, std::string(name) + ": expected an object of integers"};
  std::map<std::string, int> out;
  auto note = [&](const std::string& key, const std::string& what) {
    if (notes) notes->push_back(std::string(name) + ": key \"" + key + "\": " + what);
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = *it;
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      // Compared as unsigned before the cast: 3000000000 becomes 2147483647, and a value above the
      // int64 range cannot turn negative.
      n = u > static_cast<std::uint64_t>(kIntMax) ? kIntMax : static_cast<std::int64_t>(u);
      if (u > static_cast<std::uint64_t>(kIntMax)) note(key, v.dump() + " is out of range, kept as " + std::to_string(n));
    } else if (v.is_number_integer()) {
      auto s = v.get<std::int64_t>();
      n = s < kIntMin ? kIntMin : s > kIntMax ? kIntMax : s;
      if (n != s) note(key, v.dump() + " is out of range, kept as " + std::to_string(n));
    } else if (v.is_number_float()) {
      // Toward zero, then clamped: every double has a defined int.
      double d = std::trunc(v.get<double>());
      // Bounds are checked before the cast, as converting a double outside the target's range is
      // undefined. For example, 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
      n = d <= double(kIntMin) ? kIntMin : d >= double(kIntMax) ? kIntMax : static_cast<std::int64_t>(d);
      note(key, v.dump() + " is not an integer, kept as " + std::to_string(n));
    } else {
      note(key, std::string(v.type_name()) + " is not an integer, dropped");
      continue;
    }
    out[key] = static_cast<int>(n);
  }
  return out;
}

void Settings::Load() {
  values_.clear();
  if (path_.empty()) return;
  auto text = ReadRegularFile(path_, kMaxSettingsFile);
  if (!text && text.code() == Errc::NotFound) return;  // first run
  if (!text && (text.code() == Errc::CannotOpen || text.code() == Errc::CannotRead)) {
    // The file may hold good values that just could not be reached, so Flush must not replace it.
    saving_ = false;
    LogError("settings: " + text.error().message + "; playing on defaults, and this run does not write over it");
    return;
  }
  std::string damage;
  std::vector<std::string> notes;
  if (!text) {
    // Reached for the remaining read errors, which count as damage like a failed Parse.
    damage = text.error().message;
  } else if (auto vals = Parse(*text, path_, &notes)) {
    values_ = std::move(*vals);
    for (const auto& n : notes) LogWarning("settings: " + n);
    // Write the mended values back at the next flush.
    dirty_ = !notes.empty();
    return;
  } else {
    damage = vals.error().message;
  }
  // Moving the file away first lets a later Flush create a new one without destroying the old
  // contents.
  auto aside = MoveAside(path_, "damaged");
  if (!aside) {
    saving_ = false;
    LogError("settings file is damaged (" + damage + ") and " + aside.error().message +
             "; playing on defaults without saving settings");
    return;
  }
  LogWarning("settings file is damaged (" + damage + "); moved to " + *aside + ", starting empty");
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // An equal value leaves dirty_ alone, so setting the same number every frame causes no write.
    if (it->second == value) return;
    it->second = value;
    dirty_ = true;
    return;
  }
  // Only a new key needs the check: keys already in values_ passed it here or came from parsed
  // JSON.
  if (!IsStorableKey(key)) {
    LogError("settings: a key that is not valid UTF-8 cannot be stored; ignored");
    return;
  }
  values_[key] = value;
  dirty_ = true;
}

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Settings::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

Result<void> Settings::Flush() {
  if (!dirty_ || path_.empty()) return {};
  if (!saving_) return MakeError(Errc::Failed, "settings not saved: saving is off for this run");
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  auto written = WriteFileAtomic(path_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  if (!written) {
    if (!failureLogged_) LogError("settings not saved: " + written.error().message);
    // dirty_ stays set, so the next Flush tries again; the flag only silences repeats until a
    // write succeeds.
    failureLogged_ = true;
    return written.error();
  }
  failureLogged_ = false;
  dirty_ = false;
  return {};
}

}  // namespace engine
