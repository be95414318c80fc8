/*
 * Starts the game binary as a child process, waits for it to end, then loads its snapshots, log
 * and console text into memory for the accessors to serve. The data folder lasts as long as the
 * object, so a later launch finds what an earlier one saved, while scripts and outputs get a
 * numbered name per launch. UseWindow and WriteFile affect only launches made after them.
 */
#include "tests/flows/launcher_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace flows {
namespace {
std::string MakeTempDir(const char* stem) {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string,
  // which then holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// A file that can't be opened reads as an empty string, so a run that wrote no snapshots ends with
// an empty list.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

GameRun::GameRun() : dir_(MakeTempDir("sf_flow_data")), work_(MakeTempDir("sf_flow_work")) {}

GameRun::~GameRun() {
  // The error_code overloads keep a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  std::filesystem::remove_all(work_, ec);
}

void GameRun::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string GameRun::ReadFile(const std::string& name) const { return Slurp(path(name)); }

int GameRun::Launch(const std::vector<nlohmann::json>& script, const std::map<std::string, int>& prefs,
                    const std::vector<std::string>& extraArgs) {
  ++runs_;
  const std::string tag = std::to_string(runs_);
  const std::string scriptFile = work_ + "/script" + tag + ".jsonl";
  const std::string dumpFile = work_ + "/dump" + tag + ".jsonl";
  const std::string logFile = work_ + "/log" + tag + ".txt";
  const std::string outFile = work_ + "/out" + tag + ".txt";
  {
    std::ofstream s(scriptFile, std::ios::trunc);
    for (auto& line : script) s << line.dump() << "\n";
  }
  std::vector<std::string> args = {SF_BINARY_DIR "/sniperforge", "--headless", "--seed",   "7",
                                   "--data-dir",                 dir_,         "--script", scriptFile,
                                   "--dump",                     dumpFile,     "--log",    logFile};
  if (!window_.empty()) {
    // Erase first: --headless is at index 1 only until the prefix goes in front. Of the nine
    // window_ entries, the first four (xvfb-run and its options) precede the binary and the last
    // five (size and vsync flags) follow the game's arguments.
    args.erase(args.begin() + 1);  // --headless
    args.insert(args.begin(), window_.begin(), window_.end() - 5);
    args.insert(args.end(), window_.end() - 5, window_.end());
  }
  for (auto& [k, v] : prefs) {
    args.push_back("--pref");
    args.push_back(k + "=" + std::to_string(v));
  }
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These pointers refer into the strings of args, which must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  if (!window_.empty()) {
    envText.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
    envText.emplace_back("SDL_AUDIODRIVER=dummy");
  }
  std::vector<char*> env;
  for (auto& e : envText) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open: stderr then shares stdout's file and offset, so neither overwrites the
  // other.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);

  dumps_.clear();
  std::istringstream lines(Slurp(dumpFile));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) dumps_.push_back(nlohmann::json::parse(line));
  log_ = Slurp(logFile);
  output_ = Slurp(outFile);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Shell convention for a death by signal: SIGABRT, 6, gives 134.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool GameRun::UseWindow(int width, int height) {
  const char* xvfb = "/usr/bin/xvfb-run";
  if (access(xvfb, X_OK) != 0) return false;
  // The virtual screen is at least 1080 x 2400, so a 540 x 960 window fits inside it.
  window_ = {xvfb, "-a", "-s", "-screen 0 " + std::to_string(std::max(width, 1080)) + "x" +
                                   std::to_string(std::max(height, 2400)) + "x24",
             "--width", std::to_string(width), "--height", std::to_string(height), "--no-vsync"};
  return true;
}

const nlohmann::json& GameRun::dump(const std::string& label) const {
  // The first match wins if a label repeats; the reference holds until the next Launch clears the
  // list.
  for (auto& d : dumps_)
    if (d.value("label", "") == label) return d;
  throw std::runtime_error("no snapshot labelled " + label);
}

}  // namespace flows
