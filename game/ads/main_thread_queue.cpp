/*
 * Collects callables under a lock and runs them in batches on the draining thread.
 */
#include "game/ads/main_thread_queue.h"

namespace game {

MainThreadQueue::MainThreadQueue() : main_(std::this_thread::get_id()) {
  posted_.reserve(16);
  running_.reserve(16);
}

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mu_);
  posted_.push_back(std::move(fn));
}

size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mu_);
    if (posted_.empty()) return 0;
    // Swapping keeps both buffers' capacity and lets the handlers run unlocked, so they can call
    // Post.
    running_.swap(posted_);
  }
  const size_t n = running_.size();
  for (auto& fn : running_) fn();
  running_.clear();
  return n;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mu_);
  return posted_.size();
}

}  // namespace game
