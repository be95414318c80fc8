/*
 * Loads the whole map once at construction, answers reads from memory and saves the whole map
 * again in Flush. The dirty flag links the two: changes set it, and only a successful write clears
 * it. The destructor flushes too, so pending changes get a last attempt.
 */
#include "engine/platform/settings.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

Settings::Settings(std::string path) : path_(std::move(path)) { Load(); }

Settings::~Settings() { Flush(); }

void Settings::Load() {
  values_.clear();
  if (path_.empty()) return;
  auto text = ReadTextFile(path_);
  if (!text) return;  // first run
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // takes the damaged path.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  bool ok = j.is_object();
  std::map<std::string, int> vals;
  if (ok) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!it->is_number_integer()) {
        ok = false;
        break;
      }
      auto v = it->get<int64_t>();
      // One bad entry rejects the whole file: 3000000000 is above 2147483647, so nothing from vals
      // reaches values_.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ok = false;
        break;
      }
      vals[it.key()] = static_cast<int>(v);
    }
  }
  if (!ok) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
    std::rename(path_.c_str(), aside.c_str());
    LogWarning("settings file " + path_ + " is damaged; moved to " + aside + " and starting empty");
    return;
  }
  values_ = std::move(vals);
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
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

bool Settings::Flush() {
  if (!dirty_ || path_.empty()) return true;
  // Starting from an object makes an empty map save as {}; a default json would save as null,
  // which Load treats as damaged.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string err;
  if (!WriteFileAtomic(path_, j.dump(2) + "\n", &err)) {
    LogError("settings not saved: " + err);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace engine
