/*
 * Wraps POSIX file calls so that failed reads, writes, renames and locks come back as errors
 * naming the path. A replacement flows through WriteAll into a temporary, then fsync, close and
 * rename, with the folder flushed last. The temporary's name is built from the same constants that
 * IsAtomicWriteTemp checks, which is how RemoveStaleTemps recognises what a crash left. The only
 * state kept between calls is the descriptor owned by a DataDirLock.
 */
#include "engine/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/base/storage_sync.h"

namespace engine {
namespace {

// Writer and sweeper share this mark and length; changing either makes temporaries left by earlier
// runs unrecognisable.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // mkostemp's XXXXXX

// The error number is a parameter because callers must copy errno before ::close, which may
// overwrite it.
Error Sys(Errc code, const std::string& what, const std::string& path, int err) {
  return Error{code, what + " '" + path + "': " + std::strerror(err)};
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/", where the plain substring would be empty.
std::string ParentDir(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// One write may take fewer bytes than asked, so the loop advances by what was accepted and retries
// after a signal. On false, errno still holds the cause, and WriteFileAtomic puts it in its
// message.
bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

void FlushDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// A variable set to an empty string counts as unset. With neither variable usable, the path
// becomes relative to the working directory.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/sniperforge";
}

Result<void> EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // This check decides the outcome, so a folder that already exists is a success and a plain file
  // in its place is a failure.
  if (std::filesystem::is_directory(dir, ec)) return {};
  return MakeError(Errc::Failed, "cannot create the folder " + dir + (ec ? ": " + ec.message() : ""));
}

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("SF_ASSETS"); env && *env) return env;
#ifdef SF_ASSETS_DIR
  if (std::filesystem::is_directory(SF_ASSETS_DIR)) return SF_ASSETS_DIR;
#endif
  // The link names the running binary, so its neighbouring folder is found whatever the working
  // directory is. The last fallback is returned without checking that it exists.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return "assets";
}

Result<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so that a pipe in the file's place fails below instead of hanging.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    return Sys(err == ENOENT ? Errc::NotFound : Errc::CannotOpen, "cannot open", path, err);
  }
  struct stat st {};
  // Asking the open descriptor rather than the path ties the type and size checks to the very file
  // that is read, even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Sys(Errc::CannotRead, "cannot read", path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{Errc::NotRegular, "'" + path + "' is not a regular file"};
  }
  // Refusing here avoids reserving memory for a huge file; a size equal to the limit passes.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return Error{Errc::TooLarge, "'" + path + "' is " + std::to_string(st.st_size) + " bytes, over the limit of " +
                                     std::to_string(maxBytes)};
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  // Read to the end, not just st_size bytes: the size is only a hint.
  char chunk[16384];
  for (;;) {
    ssize_t k = ::read(fd, chunk, sizeof chunk);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      int err = errno;
      ::close(fd);
      return Sys(Errc::CannotRead, "cannot read", path, err);
    }
    if (k == 0) break;
    out.append(chunk, static_cast<std::size_t>(k));
    // Catches a file that grew after the size check: with a limit of 100, one that went from 90 to
    // 120 bytes is refused here.
    if (out.size() > maxBytes) {
      ::close(fd);
      return Error{Errc::TooLarge, "'" + path + "' grew over the limit of " + std::to_string(maxBytes) + " bytes"};
    }
  }
  ::close(fd);
  return out;
}

Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes) {
  // mkostemp overwrites the X's in place, so `tmp` then holds the real name for the rename, the
  // unlink and the messages. Staying in the same folder keeps the rename within one file system.
  std::string tmp = path + std::string(kTempMark) + std::string(kTempRandom, 'X');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return Sys(Errc::CannotOpen, "cannot create a temporary file beside", path, errno);
  // mkostemp makes the file owner-only: keep the old file's mode, readable and
  // writable by its owner at least, or the usual mode for a new file.
  struct stat old {};
  // For example, an old mode of 0444 becomes 0644, and 0400 becomes 0600.
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? ((old.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0644;
  ::fchmod(fd, mode);
  std::string message;
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    message = "cannot write '" + tmp + "': " + std::strerror(errno);
  } else if (::fsync(fd) != 0) {
    message = "cannot flush '" + tmp + "': " + std::strerror(errno);
  }
  // The descriptor is closed on every path, but an earlier message wins. Closing comes before the
  // rename because close can still report a write error, and then the old file must stay.
  if (::close(fd) != 0 && message.empty()) message = "cannot close '" + tmp + "': " + std::strerror(errno);
  if (message.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) {
    message = "cannot replace '" + path + "': " + std::strerror(errno);
  }
  if (!message.empty()) {
    ::unlink(tmp.c_str());
    return Error{Errc::Failed, message};
  }
  // Make the rename itself durable; the new data is in place even if this fails.
  FlushDir(ParentDir(path));
  StoredFileReplaced();
  return {};
}

Result<std::string> MoveAside(const std::string& path, std::string_view tag) {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &tm);
  std::string base = path + "." + std::string(tag) + "-" + stamp;
  // The first try has no number; later ones end in -1, -2 and so on up to -999.
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
#ifndef __EMSCRIPTEN__
    // Never over an earlier copy: RENAME_NOREPLACE where the file system has it.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      FlushDir(ParentDir(path));
      return target;
    }
    if (errno == EEXIST) continue;
    // These two mean the flag or the call is unsupported, so control falls through to the checked
    // rename. Other errors would not go away under another name.
    if (errno != EINVAL && errno != ENOSYS) return Sys(Errc::Failed, "cannot move aside", path, errno);
#endif
    // No renameat2 (the page's file system): the name is checked free first; the
    // page has one thread and no other process, so nothing takes it in between.
    struct stat st {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) {
      FlushDir(ParentDir(path));
      StoredFileReplaced();
      return target;
    }
    return Sys(Errc::Failed, "cannot move aside", path, errno);
  }
  return Error{Errc::Failed, "cannot move aside '" + path + "': too many earlier copies"};
}

// "save.json.tmp-a1B2c3" passes: the mark is at 9, and 9 + 5 + 6 is the full length of 20. A bare
// mark with no file name before it is rejected.
bool IsAtomicWriteTemp(std::string_view name) {
  auto at = name.rfind(kTempMark);
  if (at == std::string_view::npos || at == 0 || name.size() != at + kTempMark.size() + kTempRandom) return false;
  for (char c : name.substr(at + kTempMark.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int RemoveStaleTemps(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    if (!IsAtomicWriteTemp(e->d_name)) continue;
    std::string p = dir + "/" + e->d_name;
    struct stat st {};
    // Links and folders with a matching name are left alone, and only successful deletions are
    // counted.
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(p.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

// Closing the old descriptor gives up its lock before the new one is taken over. Without the
// self-check, a self-assignment would drop the lock it holds.
DataDirLock& DataDirLock::operator=(DataDirLock&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

// flock belongs to the open file description, so a second Acquire in the same process also gets
// Busy. O_CREAT makes the file but not its folder, hence NotFound for a missing folder.
Result<DataDirLock> DataDirLock::Acquire(const std::string& dir) {
  std::string path = dir + "/.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Sys(errno == ENOENT ? Errc::NotFound : Errc::CannotOpen, "cannot open", path, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Error{Errc::Busy, "the data folder " + dir + " is in use by another instance"};
    return Sys(Errc::Failed, "cannot lock", path, err);
  }
  return DataDirLock(fd);
}

Result<std::string> LoadTextResource(const std::string& assetsDir, const std::string& name) {
  std::optional<Error> first;
  for (const char* ext : {".json", ".txt", ""}) {
    auto t = ReadRegularFile(assetsDir + "/resources/" + name + ext);
    if (t) return t;
    // Remembers the first real fault, so an unreadable .json is not reported as missing when the
    // other extensions find nothing.
    if (!first && t.code() != Errc::NotFound) first = t.error();
  }
  if (first) return *first;
  return MakeError(Errc::NotFound, "resource " + name + ": not in " + assetsDir + "/resources");
}

}  // namespace engine
