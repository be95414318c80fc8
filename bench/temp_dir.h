// A fresh, uniquely named folder under the system's temporary folder for a
// benchmark's data (settings, save, logs); the benchmark aborts if none can be made.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchdir {

inline std::string MakeTempDir(const char* prefix = "sf_bench_") {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace benchdir
