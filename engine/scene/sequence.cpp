/*
 * Runs coroutines and timed callbacks from one list, in the order they were added. Start takes
 * over a coroutine's frame and resumes it at once; an awaiter then writes a wake time and frame
 * into the promise, ResumeCoroutine copies them into the entry, and a later Tick resumes it once
 * both have come. SetClock has to come before Tick, because wake times are computed from a
 * file-wide copy of the clocks. Stopping an entry only marks its slot dead; Tick erases dead slots
 * after its loop, so indexes hold while sequences start and stop others.
 */
#include "engine/scene/sequence.h"

#include <algorithm>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace engine {
namespace {
Scheduler* g_current = nullptr;

// Makes `s` the scheduler awaiters report to for the lifetime of the guard.
struct CurrentGuard {
  Scheduler* prev;
  explicit CurrentGuard(Scheduler* s) : prev(g_current) { g_current = s; }
  ~CurrentGuard() { g_current = prev; }
};

struct ClockView {
  double now = 0, realNow = 0;
  int64_t frame = 0;
};
// Awaiters get only the coroutine handle, not the scheduler, so Start and Tick put their clocks
// here before a sequence runs.
ClockView g_clock;
}  // namespace

// Coroutine frames in classes of 64 bytes up to 1 KiB, each class a free list
// of blocks kept for reuse by the thread that frees them. Under AddressSanitizer
// every frame goes to the heap, so a use after the end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SF_SEQUENCE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SF_SEQUENCE_POOL 0
#endif
#endif
#ifndef SF_SEQUENCE_POOL
#define SF_SEQUENCE_POOL 1
#endif

namespace {
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 16;

struct FramePool {
  struct Block {
    Block* next;
  };
  Block* free[kFrameClasses] = {};
  ~FramePool();
};
thread_local FramePool t_framePool;
// Set once the thread's pool is gone: a sequence destroyed later in the thread's
// exit (a static scheduler) goes straight to the heap.
thread_local bool t_framePoolGone = false;

FramePool::~FramePool() {
  t_framePoolGone = true;
  for (Block*& head : free)
    while (head) {
      Block* b = head;
      head = b->next;
      ::operator delete(b);
    }
}

// Rounds up to a class index: 1 to 64 bytes give 0, 65 gives 1, 1024 gives 15; 1025 gives 16,
// which is past the last list and means the heap.
std::size_t FrameClass(std::size_t size) { return (size + kFrameClass - 1) / kFrameClass - 1; }
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!SF_SEQUENCE_POOL || c >= kFrameClasses || t_framePoolGone) return ::operator new(size);
  if (FramePool::Block* b = t_framePool.free[c]) {
    t_framePool.free[c] = b->next;
    return b;
  }
  // The block gets the full size of its class, so another frame of that class can reuse it: 200
  // bytes is class 3 and takes 256.
  return ::operator new((c + 1) * kFrameClass);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  // Pooled blocks also come from the global operator new, so one handed out before the pool went
  // can be deleted directly.
  if (!SF_SEQUENCE_POOL || c >= kFrameClasses || t_framePoolGone) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FramePool::Block*>(p);
  b->next = t_framePool.free[c];
  t_framePool.free[c] = b;
}

Scheduler* CurrentScheduler() { return g_current; }

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realtime = false;
  // At time 2.0 in frame 10, a wait of 0.5 gives wakeTime 2.5 and wakeFrame 11; Tick needs both.
  p.wakeTime = g_clock.now + seconds;
  p.wakeFrame = g_clock.frame + 1;
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realtime = true;
  p.wakeTime = g_clock.realNow + seconds;
  p.wakeFrame = g_clock.frame + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realtime = false;
  // Already reached on the scaled clock, so only the frame number holds the sequence back, even at
  // a time scale of 0.
  p.wakeTime = g_clock.now;
  p.wakeFrame = g_clock.frame + 1;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

void Scheduler::SetClock(double scaledNow, double realNow, int64_t frame) {
  now_ = scaledNow;
  realNow_ = realNow;
  frame_ = frame;
  g_clock = {now_, realNow_, frame_};
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id && e.alive) return &e;
  return nullptr;
}
const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  for (auto& e : entries_)
    if (e.id == id && e.alive) return &e;
  return nullptr;
}

SequenceHandle Scheduler::Start(Component* owner, Sequence seq) {
  Sequence::Handle h = seq.Release();
  if (!h) return {};
  Entry e;
  e.id = nextId_++;
  e.owner = owner;
  if (owner) e.ownerToken = owner->lifeToken();
  e.co = h;
  entries_.push_back(std::move(e));
  size_t index = entries_.size() - 1;
  uint64_t id = entries_[index].id;
  g_clock = {now_, realNow_, frame_};
  // The sequence may end, or be stopped, before its first wait; the empty handle says there is
  // nothing left to stop.
  if (!ResumeCoroutine(index)) return {};
  return {id};
}

bool Scheduler::ResumeCoroutine(size_t index) {
  CurrentGuard guard(this);
  Sequence::Handle h = entries_[index].co;
  entries_[index].running = true;
  h.resume();
  // The vector may have grown while the sequence ran; index stays valid.
  Entry& e = entries_[index];
  e.running = false;
  // Stopped while running, or finished. final_suspend keeps a finished frame, so it has to be
  // destroyed here; deadCount_ rises only if Kill has not counted the entry yet.
  if (!e.alive || h.done()) {
    if (e.alive) {
      e.alive = false;
      ++deadCount_;
    }
    e.co = {};
    e.fn = nullptr;
    h.destroy();
    return false;
  }
  const auto& p = h.promise();
  e.nextTime = p.wakeTime;
  e.minFrame = p.wakeFrame;
  return true;
}

SequenceHandle Scheduler::Repeat(Component* owner, std::function<void()> fn, float first, float every) {
  Entry e;
  e.id = nextId_++;
  e.owner = owner;
  if (owner) e.ownerToken = owner->lifeToken();
  e.fn = std::move(fn);
  e.nextTime = now_ + first;
  e.every = every;
  // A first call "at once" still waits for the scheduler's turn in this frame.
  e.minFrame = frame_;
  entries_.push_back(std::move(e));
  return {entries_.back().id};
}

void Scheduler::Kill(Entry& e) {
  if (!e.alive) return;
  e.alive = false;
  ++deadCount_;
  if (e.running) return;  // destroyed by ResumeCoroutine once it suspends
  if (e.co) {
    Sequence::Handle h = e.co;
    e.co = {};
    h.destroy();
  }
  e.fn = nullptr;
}

void Scheduler::Stop(SequenceHandle h) {
  if (Entry* e = Find(h.id)) Kill(*e);
}

void Scheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].alive && entries_[i].owner == owner) Kill(entries_[i]);
}

bool Scheduler::IsRunning(SequenceHandle h) const { return h.id != 0 && Find(h.id) != nullptr; }

size_t Scheduler::count() const { return entries_.size() - deadCount_; }

void Scheduler::Tick() {
  ticking_ = true;
  g_clock = {now_, realNow_, frame_};
  // Entries added during the loop lie past n and wait for the next Tick, though a started sequence
  // has already run to its first wait.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = &entries_[i];
    if (!e->alive || e->running) continue;
    if (e->ownerToken && !e->ownerToken->alive) {
      Kill(*e);
      continue;
    }
    if (frame_ < e->minFrame) continue;
    if (e->co) {
      double clock = e->co.promise().realtime ? realNow_ : now_;
      if (clock + 1e-9 < e->nextTime) continue;
      ResumeCoroutine(i);
    } else {
      if (now_ + 1e-9 < e->nextTime) continue;
      bool once = e->every <= 0;
      if (once) {
        // Run from a local copy: the call may stop or start entries.
        auto fn = std::move(e->fn);
        Kill(*e);
        CurrentGuard guard(this);
        fn();
      } else {
        // Keeps the rhythm when on time and drops missed calls when late: with every 0.1 and
        // nextTime 1.0, a Tick at 1.02 gives 1.1, but one at 1.5 gives 1.6 instead of a burst.
        e->nextTime += e->every;
        if (e->nextTime <= now_) e->nextTime = now_ + e->every;
        e->running = true;
        {
          CurrentGuard guard(this);
          entries_[i].fn();
        }
        Entry& again = entries_[i];
        again.running = false;
        if (!again.alive) again.fn = nullptr;
      }
    }
  }
  ticking_ = false;
  if (deadCount_ > 0) {
    std::erase_if(entries_, [](const Entry& x) { return !x.alive && !x.running; });
    deadCount_ = 0;
  }
}

// Entries hold bare handles that free nothing by themselves, so each frame is destroyed here
// before the vector is emptied.
void Scheduler::Clear() {
  for (auto& e : entries_) {
    e.running = false;
    Kill(e);
  }
  entries_.clear();
  deadCount_ = 0;
}

}  // namespace engine
