#pragma once
// What some standard libraries lack, in one place. The web build's libc++ (13)
// has coroutines only in std::experimental, no std::bit_cast and no
// floating-point from_chars/to_chars; elsewhere these are the standard's own.
// The fallbacks are always compiled so the desktop tests them against the
// standard library.
#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::port {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::port
#else
#include <experimental/coroutine>
namespace engine::port {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::port
#endif

namespace engine::port {

// False in the page, which is built without threads: a worker's jobs then run on
// the calling thread (std::thread would throw there).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// GCC and clang both have the builtin behind std::bit_cast.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

namespace fallback {

// std::from_chars for chars_format::general through strtod: the same text is
// accepted (no leading space or '+', no hex), and a value beyond the type, or
// a non-zero text that rounds to zero, is result_out_of_range with value kept.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N')) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  // strtod would read "0x1p3" as hex; general format stops after the "0".
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<size_t>(p + 1 - first));
  char* end = nullptr;
  errno = 0;
  T v = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                 : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

// std::to_chars(first, last, value, chars_format::general, precision): printf's %.*g.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, int precision) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
  if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

// std::to_chars(first, last, value, chars_format::fixed): the fewest decimals
// that read back as the same value.
template <class T>
std::to_chars_result ToCharsFixed(char* first, char* last, T value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  char buf[400];  // the longest: 1.7e308 or 4.9e-324 written out
  int n = -1;
  for (int decimals = 0; decimals <= 330; ++decimals) {
    n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return {last, std::errc::value_too_large};
    const double back = std::strtod(buf, nullptr);
    if (!std::isfinite(value) || static_cast<T>(back) == value) break;
  }
  if (n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::general, precision);
}
template <class T>
std::to_chars_result ToCharsFixed(char* first, char* last, T value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
#else
using fallback::FromChars;
using fallback::ToChars;
using fallback::ToCharsFixed;
#endif

}  // namespace engine::port
