#pragma once
// Files: the persistent data folder, packaged resources, and the one small file
// library that settings and the save share.
//
// Promises:
// - WriteFileAtomic never leaves a half-written file at `path`: the bytes go to a
//   temporary of a unique name beside it (NAME.tmp-XXXXXX, close-on-exec), are
//   flushed, renamed over `path`, and the folder is flushed so the rename lasts.
//   The old file's mode is kept (plus owner read and write, so a file someone
//   made unreadable does not stay so); a new file gets 0644. On failure the
//   temporary is removed and `path` is untouched.
// - ReadRegularFile reads only regular files and never blocks (a pipe in the
//   file's place fails at once); it tells a missing file from one that exists but
//   cannot be opened or read, and refuses files over `maxBytes`.
// - MoveAside renames a file to NAME.TAG-YYYYMMDDTHHMMSS[-N] and never replaces
//   an earlier copy; it returns the new path.
// - RemoveStaleTemps deletes temporaries WriteFileAtomic left behind in a folder
//   (a crash mid-write); call it only while holding that folder's DataDirLock.
// - DataDirLock is an advisory lock on DIR/.lock, held while the object lives;
//   Acquire fails with Errc::Busy when another process (or another lock object)
//   holds it.
// Nothing here logs: errors come back as Results whose messages name the file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/result.h"

namespace engine {

// $XDG_DATA_HOME/sniperforge, else ~/.local/share/sniperforge. Created on demand.
std::string DefaultDataDir();
Result<void> EnsureDir(const std::string& dir);
// SF_ASSETS, else the source tree's assets folder, else ./assets beside the binary.
std::string DefaultAssetsDir();

// Asset and input files are small; anything larger is not one of ours.
inline constexpr std::size_t kMaxTextFileSize = 16u << 20;

Result<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxTextFileSize);

Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes);
Result<std::string> MoveAside(const std::string& path, std::string_view tag);
// Returns how many temporaries were removed.
int RemoveStaleTemps(const std::string& dir);
// Whether `name` (a file name without folder) is one of WriteFileAtomic's temporaries.
bool IsAtomicWriteTemp(std::string_view name);

class DataDirLock {
 public:
  DataDirLock() = default;
  DataDirLock(DataDirLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  DataDirLock& operator=(DataDirLock&& o) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  static Result<DataDirLock> Acquire(const std::string& dir);
  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Packaged text resources, by name without extension: assets/resources/NAME.json
// (or .txt, or no extension), the first that reads. NotFound when none exists.
Result<std::string> LoadTextResource(const std::string& assetsDir, const std::string& name);

}  // namespace engine
