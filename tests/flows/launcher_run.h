#pragma once
// Runs the launcher headless in its own data folder with a script, and reads back
// what it wrote: the JSON Lines snapshots, the log file, the exit code.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace flows {

class GameRun {
 public:
  GameRun();   // a fresh temporary data folder
  ~GameRun();  // removes it
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const std::string& dataDir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

  // Later launches open a window of this size under Xvfb (software GL, no sound
  // card) instead of running headless. False where xvfb-run is missing.
  bool UseWindow(int width, int height);

  // Script lines are JSON objects ({"at":1,"press":"OnClickStart"}). Returns the exit code.
  int Launch(const std::vector<nlohmann::json>& script, const std::map<std::string, int>& prefs = {},
             const std::vector<std::string>& extraArgs = {});

  // Of the last launch.
  const std::vector<nlohmann::json>& dumps() const { return dumps_; }
  const nlohmann::json& dump(const std::string& label) const;
  const std::string& log() const { return log_; }
  const std::string& output() const { return output_; }  // stdout and stderr
  bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }
  int runs() const { return runs_; }

 private:
  std::string dir_;     // the game's data folder
  std::string work_;    // scripts, dumps, logs
  std::vector<nlohmann::json> dumps_;
  std::string log_, output_;
  int runs_ = 0;
  std::vector<std::string> window_;  // the xvfb-run prefix and size flags of a windowed launch
};

}  // namespace flows
