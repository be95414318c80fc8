#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Blink(...) { co_await engine::WaitSeconds(0.5f); ...; co_await engine::NextFrame(); }
//   StartCoroutine(Blink(...));
//
// A started sequence runs at once up to its first co_await. Waits are in scaled
// game time (a time scale of 0 freezes them); a wait always lasts at least until
// the next frame. Sequences due in the same frame resume in the order they were
// started. A sequence stops when its owner's object is deactivated or destroyed,
// or through its handle. Repeated invocation ("every N seconds, first after M")
// lives in the same scheduler, so the order rule covers both.
#include "engine/base/portability.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct LifeToken;

class Sequence {
 public:
  struct promise_type {
    double wakeTime = 0;       // scaled time (or real time when realtime)
    int64_t wakeFrame = 0;     // resume no earlier than this frame
    bool realtime = false;
    Sequence get_return_object() { return Sequence(port::coroutine_handle<promise_type>::from_promise(*this)); }
    port::suspend_always initial_suspend() noexcept { return {}; }
    port::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames come from per-size free lists: a walker setting off on each leg of
    // its route starts a sequence, and that must not cost the heap every time.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = port::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// co_await WaitSeconds(s): resume after s seconds of scaled game time.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitSecondsRealtime(s): like WaitSeconds, but ignores the time scale.
struct WaitSecondsRealtime {
  float seconds;
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Identifies one started sequence or repeated call; Stop() through the scheduler.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // now/realNow: clocks at the time of the call; frame: the current frame number.
  void SetClock(double scaledNow, double realNow, int64_t frame);

  SequenceHandle Start(Component* owner, Sequence seq);
  // fn runs after `first` seconds, then every `every` seconds (every <= 0: once).
  SequenceHandle Repeat(Component* owner, std::function<void()> fn, float first, float every);
  void Stop(SequenceHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(SequenceHandle h) const;
  size_t count() const;

  // Resume everything due, in start order.
  void Tick();
  // Stop everything (world teardown).
  void Clear();

  void Reserve(size_t n) { entries_.reserve(n); }

 private:
  struct Entry {
    uint64_t id = 0;
    const Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    Sequence::Handle co;             // coroutine, or
    std::function<void()> fn;        // repeated call
    double nextTime = 0;
    float every = 0;
    int64_t minFrame = 0;
    bool alive = true;
    bool running = false;
  };
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  void Kill(Entry& e);
  bool ResumeCoroutine(size_t index);  // false when the entry is finished

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  double now_ = 0, realNow_ = 0;
  int64_t frame_ = 0;
  bool ticking_ = false;
  size_t deadCount_ = 0;
};

// The scheduler that awaiters report to: the one resuming or starting a sequence.
Scheduler* CurrentScheduler();

}  // namespace engine
