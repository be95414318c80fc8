#pragma once
// AnalyticsService: the local analytics service. Record(token) appends one line
// to "analytics.jsonl" in the data folder:
//   {"time":"2027-01-02T08:00:00.123Z","token":"i4nt7s","launch":"5f0c..."}
// (wall-clock UTC time, the event's token, an id drawn once per launch).
//
// Promises:
// - Record never touches the disk: lines go to a writer thread, which appends and
//   flushes them in batches, so a frame never waits on a file.
// - When the file would grow past the rotation size, it is renamed to
//   "analytics.1.jsonl" (replacing an older one) and a new file is begun; no line
//   is ever split between files.
// - Flush() waits until every recorded line is on disk; destruction flushes.
// - A write error is logged once (at the next record) and the line is dropped;
//   the game goes on.
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

class AnalyticsService {
 public:
  static AnalyticsService& Instance();
  static AnalyticsService* Existing();
  static void ResetForTests();

  AnalyticsService(std::string dataDir, std::size_t rotateBytes);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void Record(const std::string& token);
  void Flush();

  const std::string& launchId() const { return launchId_; }
  std::string path() const { return dir_ + "/analytics.jsonl"; }
  // Events recorded in this launch, by token (main thread's view).
  const std::map<std::string, int>& counts() const { return counts_; }

 private:
  void WriterMain();
  void WriteBatch(std::vector<std::string>& lines);
  void Complain(std::string message);

  std::string dir_;
  std::size_t rotateBytes_;
  std::string launchId_;
  std::map<std::string, int> counts_;

  std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::string> queued_;
  std::string error_;
  bool writing_ = false;
  bool stop_ = false;
  std::thread writer_;

  // Writer thread only.
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool reportedError_ = false;
};

}  // namespace game
