#pragma once
// MainThreadQueue: work posted from any thread, run on the main thread when it
// drains the queue (the ad service drains it at the start of every frame).
// Posted work runs in posting order; work posted while draining waits for the
// next drain, so a handler that causes another callback never runs it in the
// same breath. Draining an empty queue allocates nothing.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace game {

class MainThreadQueue {
 public:
  MainThreadQueue();
  void Post(std::function<void()> fn);
  // Runs what was posted so far; returns how many ran. Main thread only.
  size_t Drain();
  size_t pending() const;
  bool OnMainThread() const { return std::this_thread::get_id() == main_; }

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
  std::thread::id main_;
};

}  // namespace game
