#pragma once
// Stored settings: integers by text key, kept in the data folder as JSON. Values
// change in memory at once and are written at the end of the frame (and on pause
// and exit) through a temporary file, a flush and a rename, so a crash never leaves
// a half-written file. A corrupt file is logged, moved aside and treated as empty.
#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  // path empty: in memory only.
  explicit Settings(std::string path = "");
  ~Settings();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  const std::map<std::string, int>& all() const { return values_; }

  // Writes when something changed since the last write. False on an I/O error.
  bool Flush();
  const std::string& path() const { return path_; }

 private:
  void Load();
  std::string path_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
};

}  // namespace engine
