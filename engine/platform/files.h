#pragma once
// Files: the persistent data folder, packaged resources, and atomic writes.
#include <optional>
#include <string>

namespace engine {

// $XDG_DATA_HOME/sniperforge, else ~/.local/share/sniperforge. Created on demand.
std::string DefaultDataDir();
bool EnsureDir(const std::string& dir);
// SF_ASSETS, else the source tree's assets folder, else ./assets beside the binary.
std::string DefaultAssetsDir();

std::optional<std::string> ReadTextFile(const std::string& path);
// Writes path.tmp, flushes it to disk, renames it over path.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Packaged text resources, by name without extension: assets/resources/NAME.json
// (or .txt). Empty when missing.
std::optional<std::string> LoadTextResource(const std::string& assetsDir, const std::string& name);

}  // namespace engine
