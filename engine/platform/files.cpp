/*
 * Finds the data and assets folders from the environment with fallbacks, and reads and replaces
 * whole files. Readers return nullopt when a file cannot be opened, while the writer returns false
 * with an optional message. Text resources are looked up through the same reader.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // An empty variable counts as unset. With HOME missing too, the result is
  // ./.local/share/sniperforge.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/sniperforge";
}

bool EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The final check decides, so a folder that already existed also gives true.
  return std::filesystem::is_directory(dir, ec);
}

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("SF_ASSETS"); env && *env) return env;
#ifdef SF_ASSETS_DIR
  if (std::filesystem::is_directory(SF_ASSETS_DIR)) return SF_ASSETS_DIR;
#endif
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return "assets";
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  // An empty file sets only the fail bit of ss, so the result is an empty string and not nullopt.
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  std::string tmp = path + ".tmp";
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  size_t off = 0;
  while (off < bytes.size()) {
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the other
    // 6.
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("cannot write");
    }
    off += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave path naming incomplete
  // contents.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush");
  }
  if (::close(fd) != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
  return true;
}

std::optional<std::string> LoadTextResource(const std::string& assetsDir, const std::string& name) {
  // The first match wins, so NAME.json hides NAME.txt; the empty extension lets a caller pass a
  // full file name.
  for (const char* ext : {".json", ".txt", ""})
    if (auto t = ReadTextFile(assetsDir + "/resources/" + name + ext)) return t;
  return std::nullopt;
}

}  // namespace engine
