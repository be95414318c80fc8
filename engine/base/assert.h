#pragma once
// SF_ASSERT(condition, "sentence"): a broken contract stops the program at once
// with the place and a sentence saying what the caller did wrong. Always on: the
// checks guard calls that would otherwise crash later, far from the cause.
#include <cstdio>
#include <cstdlib>

namespace engine::detail {
[[noreturn]] inline void AssertFailed(const char* file, int line, const char* expr, const char* sentence) {
  std::fprintf(stderr, "%s:%d: contract broken (%s): %s\n", file, line, expr, sentence);
  std::fflush(stderr);
  std::abort();
}
}  // namespace engine::detail

#define SF_ASSERT(condition, sentence) \
  ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(__FILE__, __LINE__, #condition, sentence))
