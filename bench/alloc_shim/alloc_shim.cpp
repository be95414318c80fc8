// Counts heap allocations of a whole process, loaded with LD_PRELOAD: C++
// operator new (our code, and the C++ libraries it calls) apart from C malloc,
// calloc and realloc (Mesa, SDL, X11, Dear ImGui's allocator). The counts go to
// stderr at exit as "alloc_shim: new N malloc M". bench/window_allocs.sh runs
// the launcher twice, for two frame counts, and divides the difference, so
// start-up and shut-down cancel out.
//
// SF_ALLOC_TRACE_AFTER=N prints a stack for every operator new after the Nth one.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long> g_new{0};
std::atomic<long> g_malloc{0};
long g_traceAfter = -1;
thread_local bool t_busy = false;

void Trace() {
  if (g_traceAfter < 0 || t_busy) return;
  if (g_new.load(std::memory_order_relaxed) <= g_traceAfter) return;
  t_busy = true;
  void* frames[20];
  const int n = backtrace(frames, 20);
  const char line[] = "--- operator new\n";
  (void)!write(2, line, sizeof line - 1);
  backtrace_symbols_fd(frames, n, 2);
  t_busy = false;
}

void* New(std::size_t n) {
  g_new.fetch_add(1, std::memory_order_relaxed);
  Trace();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* NewAligned(std::size_t n, std::align_val_t a) {
  g_new.fetch_add(1, std::memory_order_relaxed);
  Trace();
  if (void* p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}

struct Report {
  Report() {
    if (const char* s = std::getenv("SF_ALLOC_TRACE_AFTER")) g_traceAfter = std::atol(s);
  }
  ~Report() { std::fprintf(stderr, "alloc_shim: new %ld malloc %ld\n", g_new.load(), g_malloc.load()); }
} g_report;

}  // namespace

extern "C" {
void* malloc(std::size_t n) noexcept {
  if (!t_busy) g_malloc.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  if (!t_busy) g_malloc.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  if (!t_busy) g_malloc.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}

void* operator new(std::size_t n) { return New(n); }
void* operator new[](std::size_t n) { return New(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return New(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return New(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
