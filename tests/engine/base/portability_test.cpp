// The fallbacks of engine/base/portability.h (what the web build uses) must
// answer as the standard library does here.
#include "engine/base/portability.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::port::fallback::FromChars;
using engine::port::fallback::ToChars;

// Parses one text with both implementations and compares error code, end position and value. The
// result is checked against the standard library at run time, so a new case needs no expected
// value.
template <class T>
void ExpectFromCharsLikeStd(const std::string& text) {
  SCOPED_TRACE(text);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Both start from the same unlikely value. When parsing fails and the standard leaves its output
  // alone, the fallback must leave -7.25 in place too.
  T mine = T(-7.25), theirs = T(-7.25);
  auto a = FromChars(first, last, mine);
  auto b = std::from_chars(first, last, theirs, std::chars_format::general);
  EXPECT_EQ(a.ec, b.ec);
  // Shows how much was consumed: for "123abc" both must stop after three characters.
  EXPECT_EQ(a.ptr - first, b.ptr - first);
  // NaNs can differ in sign and payload, so only being a NaN is compared.
  if (std::isnan(theirs)) {
    EXPECT_TRUE(std::isnan(mine));
  } else {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    // Comparing bits tells -0 from 0, which == would not.
    EXPECT_EQ(std::bit_cast<Bits>(mine), std::bit_cast<Bits>(theirs));
  }
}

TEST(Portability, FromCharsMatchesTheStandardLibrary) {
  const char* cases[] = {
      "0", "-0", "1", "-1.5", "3.14159", ".5", "5.", "1e10", "1E-5", "-2.5e+3", "123abc", "1.5e", "1e+",
      "0x1p3", "-0x10", "inf", "-Infinity", "nan", "NaN(123)", "infx",
      // Errors: nothing to read, a sign the standard refuses, leading space.
      "", "-", "+1", " 1", "abc", ".", "e5",
      // Beyond the type, underflow to zero, subnormals, long mantissas.
      "1e39", "-1e39", "1e-50", "1e-40", "1e309", "1e-400", "4.9e-324", "340282346638528859811704183484516925440",
      "0.000000000000000000000000000000000000000000001", "1.00000005960464477539062500000000000000001",
      "99999999999999999999999999999999999999999999999999999999999999999999999999999999"};
  // The same text can succeed for one type and fail for the other: "1e39" is beyond float but an
  // ordinary double.
  for (const char* c : cases) {
    ExpectFromCharsLikeStd<float>(c);
    ExpectFromCharsLikeStd<double>(c);
  }
}

TEST(Portability, ToCharsMatchesTheStandardLibrary) {
  const float values[] = {0.0f, -0.0f, 1.0f, 1.5f, 999.9999f, 1234.5678f, 1e-7f, 3.4e38f, 1.17549435e-38f,
                          std::numeric_limits<float>::infinity(), 12.3456789f, 100000.0f, 1e7f};
  for (float v : values) {
    // Precision counts significant digits in the general format, so 1234.5678 at 3 becomes
    // 1.23e+03.
    for (int precision : {1, 3, 7, 9}) {
      char mine[64], theirs[64];
      auto a = ToChars(mine, mine + sizeof mine, v, precision);
      auto b = std::to_chars(theirs, theirs + sizeof theirs, v, std::chars_format::general, precision);
      ASSERT_EQ(a.ec, std::errc());
      EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr)) << v << " precision " << precision;
    }
  }
  const double fixedValues[] = {0.0, -0.0, 1.0, 0.1, 2.5, 1234.5, 1e-7, 123456789.125, 1e21, 0.30000000000000004,
                                -42.75, 4.9e-324, 1.7976931348623157e308};
  for (double v : fixedValues) {
    // Fixed notation writes out every place: the largest double takes 309 digits and the smallest
    // subnormal 326 characters.
    char mine[400], theirs[400];
    auto a = engine::port::fallback::ToCharsFixed(mine, mine + sizeof mine, v);
    // Without a precision the standard writes the fewest digits that read back as the same value,
    // so 0.1 stays 0.1 while 0.30000000000000004 keeps all its digits.
    auto b = std::to_chars(theirs, theirs + sizeof theirs, v, std::chars_format::fixed);
    ASSERT_EQ(a.ec, std::errc()) << v;
    EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr)) << v;
  }
  // A buffer too small fails as the standard's does, and says so.
  char small[3];
  // The text 1234.5 needs six characters and the buffer holds three.
  auto r = ToChars(small, small + sizeof small, 1234.5f, 7);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(Portability, BitCastMatchesTheStandardLibrary) {
  for (float f : {0.0f, -0.0f, 1.0f, -2.5f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::denorm_min()}) {
    EXPECT_EQ(engine::port::BitCast<uint32_t>(f), std::bit_cast<uint32_t>(f));
    // The way back is compared as floats, where -0 equals 0; the bit comparison before it is the
    // stricter one.
    EXPECT_EQ(engine::port::BitCast<float>(std::bit_cast<uint32_t>(f)), f);
  }
  // Being in a static_assert, this also requires BitCast to work in constant expressions.
  static_assert(engine::port::BitCast<uint64_t>(1.0) == 0x3ff0000000000000ull);
}

// A coroutine written with the portable names runs as one with the standard's.
struct Counter {
  struct promise_type {
    int value = 0;
    Counter get_return_object() { return Counter{engine::port::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not run until the first resume, so a caller must resume before reading a
    // value.
    engine::port::suspend_always initial_suspend() noexcept { return {}; }
    // Staying suspended at the end keeps the frame alive, so done() can still be asked; the holder
    // must then destroy it.
    engine::port::suspend_always final_suspend() noexcept { return {}; }
    engine::port::suspend_always yield_value(int v) noexcept {
      value = v;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  // Counter has no destructor, so whoever holds it must call destroy on this handle exactly once.
  engine::port::coroutine_handle<promise_type> h;
};

Counter CountTo(int n) {
  for (int i = 1; i <= n; ++i) co_yield i;
}

TEST(Portability, CoroutinesSuspendAndResume) {
  Counter c = CountTo(3);
  int seen = 0;
  // Three resumes yield 1, 2 and 3; the fourth runs off the end of the loop in CountTo, and done()
  // stops the test before a stale value is read.
  for (c.h.resume(); !c.h.done(); c.h.resume()) EXPECT_EQ(c.h.promise().value, ++seen);
  EXPECT_EQ(seen, 3);
  c.h.destroy();
}

}  // namespace
