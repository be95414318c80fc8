/*
 * Counts game events and appends each as one JSON line to a size-limited file. Record runs on the
 * caller's thread and queues the line; a writer thread takes the queue in batches, or Record
 * writes directly where there are no threads. The mutex guards the queue, the stop and writing
 * flags and the pending error, while the file and its size belong to whichever thread writes.
 * Errors travel back the other way, to be logged by the next Record.
 */
#include "game/ads/analytics_service.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/base/portability.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/ads/services_config.h"

namespace game {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> s;
  return s;
}

std::string NowUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // The remainder gives the part within the second: 1500 ms after the epoch prints as
  // 1970-01-01T00:00:01.500Z.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

std::string NewLaunchId() {
  // Not the game's seeded stream: a replayed run is still a new launch.
  std::random_device rd;
  // Two 32-bit draws fill 64 bits, printed as 16 hex digits; the buffer's 17th byte is the
  // terminator.
  const std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

// Creation takes no lock, so callers must share one thread. The folder and the size limit are
// fixed at the first call.
AnalyticsService& AnalyticsService::Instance() {
  auto& s = Slot();
  if (!s) {
    engine::Engine* eng = engine::Engine::Current();
    s = std::make_unique<AnalyticsService>(eng ? eng->dataDir() : std::string("."),
                                           CurrentServicesConfig().analyticsRotateBytes);
  }
  return *s;
}

AnalyticsService* AnalyticsService::Existing() { return Slot().get(); }

void AnalyticsService::ResetForTests() { Slot().reset(); }

AnalyticsService::AnalyticsService(std::string dataDir, std::size_t rotateBytes)
    : dir_(std::move(dataDir)), rotateBytes_(rotateBytes), launchId_(NewLaunchId()) {
  engine::LogInfo("analytics: recording to " + path() + " (launch " + launchId_ + ")");
  if constexpr (engine::port::kThreads) writer_ = std::thread([this] { WriterMain(); });
}

AnalyticsService::~AnalyticsService() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  // The writer leaves only once the queue is empty, so joining also saves the last events; the
  // file may be closed only after that.
  if (writer_.joinable()) writer_.join();
  if (file_) std::fclose(file_);
}

// Takes mu_ itself, so it must be called with the lock released, as WriteBatch is. Only the first
// complaint is kept.
void AnalyticsService::Complain(std::string message) {
  // The log belongs to the main thread: it reads the complaint at the next record.
  if (reportedError_) return;
  reportedError_ = true;
  std::lock_guard lock(mu_);
  error_ = std::move(message);
}

void AnalyticsService::Record(const std::string& token) {
  ++counts_[token];
  std::string error;
  {
    std::lock_guard lock(mu_);
    error.swap(error_);
  }
  if (!error.empty()) engine::LogError(error);
  std::string line = nlohmann::json{{"time", NowUtc()}, {"token", token}, {"launch", launchId_}}.dump();
  line.push_back('\n');
  engine::LogInfo("analytics: event " + token);
  {
    std::lock_guard lock(mu_);
    queued_.push_back(std::move(line));
  }
  if (!writer_.joinable()) {  // no threads (the page): written at once
    std::vector<std::string> batch;
    batch.swap(queued_);
    WriteBatch(batch);
    return;
  }
  wake_.notify_one();
}

void AnalyticsService::Flush() {
  std::unique_lock lock(mu_);
  // An empty queue is not enough: writing_ covers a batch already taken out but not yet on file.
  done_.wait(lock, [this] { return queued_.empty() && !writing_; });
}

void AnalyticsService::WriterMain() {
  std::vector<std::string> batch;
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    if (queued_.empty() && stop_) return;
    // The swap empties the queue in one step, so Record is not held up while the disk is busy.
    batch.swap(queued_);
    writing_ = true;
    lock.unlock();
    WriteBatch(batch);
    batch.clear();
    lock.lock();
    writing_ = false;
    done_.notify_all();
  }
}

void AnalyticsService::WriteBatch(std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  const std::string current = path();
  for (const std::string& line : lines) {
    if (!file_) {
      std::error_code ec;
      const auto existing = fs::file_size(current, ec);
      // Counting what is already there makes the limit span launches; a missing file counts as 0.
      size_ = ec ? 0 : static_cast<std::size_t>(existing);
      file_ = std::fopen(current.c_str(), "ab");
      if (!file_) {
        Complain("analytics: cannot open " + current + "; events are dropped");
        return;
      }
    }
    // With a limit of 1000 and 950 bytes written, a 50-byte line still fits and a 60-byte one
    // rotates. An empty file is not rotated, so a line longer than the limit is still written.
    if (size_ > 0 && size_ + line.size() > rotateBytes_) {
      std::fclose(file_);
      file_ = nullptr;
      std::error_code ec;
      fs::rename(current, dir_ + "/analytics.1.jsonl", ec);
      if (ec) Complain("analytics: cannot rotate " + current + ": " + ec.message());
      // After a failed rename the old file is still in place, so it is opened for appending; "wb"
      // would erase its events.
      file_ = std::fopen(current.c_str(), ec ? "ab" : "wb");
      if (!file_) return;
      size_ = 0;
      if (ec) {
        std::error_code ec2;
        size_ = static_cast<std::size_t>(fs::file_size(current, ec2));
      }
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
      Complain("analytics: cannot write to " + current);
      continue;
    }
    size_ += line.size();
  }
  if (file_) std::fflush(file_);
}

}  // namespace game
