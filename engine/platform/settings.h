#pragma once
// Stored settings: integers by text key, kept in the data folder as JSON. Values
// change in memory at once and are written at the end of the frame (and on pause
// and exit) through the shared atomic writer, so a crash never leaves a
// half-written file and a power cut never brings back an older one.
//
// Promises:
// - Only a missing file is a first run. A file that exists but cannot be opened
//   or read is never written over in this run: the game plays on defaults and
//   says so once in the log.
// - A damaged file (not JSON, not an object, not a regular file, too large) is
//   moved aside under a unique name and the run starts empty.
// - One bad value costs only its key: a fraction or an out-of-range integer is
//   cut to an int (toward zero, clamped), text, true/false, null and lists are
//   dropped; each with a log line.
// - A failed write is logged once ("settings not saved"), not every frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

class Settings {
 public:
  // path empty: in memory only.
  explicit Settings(std::string path = "");
  ~Settings();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  // A key that is not valid UTF-8 cannot be stored in the file: refused, logged.
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  const std::map<std::string, int>& all() const { return values_; }

  // Writes when something changed since the last write. Fails when nothing could
  // be written (an I/O error, logged once, or saving is off for this run).
  Result<void> Flush();
  const std::string& path() const { return path_; }
  // Off for the rest of the run: the file is left as it is.
  void DisableSaving() { saving_ = false; }
  bool savingEnabled() const { return saving_; }

  // The file's text as values: good keys kept, each bad value cut or dropped with
  // a line in `notes`. Fails only when the text is not a JSON object.
  static Result<std::map<std::string, int>> Parse(std::string_view text, std::string_view name,
                                                  std::vector<std::string>* notes);

 private:
  void Load();
  std::string path_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  bool saving_ = true;
  bool failureLogged_ = false;
};

}  // namespace engine
