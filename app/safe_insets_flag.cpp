/*
 * Turns the text of four comma-separated pixel counts into insets, and separately tests insets
 * against a screen size, which the parser does not know.
 */
#include "app/safe_insets_flag.h"

#include <charconv>

namespace app {

std::optional<engine::SafeInsets> ParseSafeInsets(const std::string& text) {
  int v[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return std::nullopt;  // no sign, no space
    auto [next, ec] = std::from_chars(p, end, v[i]);
    // A number too big for int is reported through ec, so v[i] is compared only once it holds a
    // parsed value.
    if (ec != std::errc() || v[i] > 8192) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return engine::SafeInsets{v[0], v[1], v[2], v[3]};
}

std::string CheckSafeInsets(const engine::SafeInsets& in, int width, int height) {
  // An exact fit is refused too: 500 + 460 on a height of 960 leaves zero rows.
  if (in.top + in.bottom >= height)
    return "top and bottom (" + std::to_string(in.top + in.bottom) + ") leave nothing of the screen's " +
           std::to_string(height) + " px height";
  if (in.left + in.right >= width)
    return "left and right (" + std::to_string(in.left + in.right) + ") leave nothing of the screen's " +
           std::to_string(width) + " px width";
  return {};
}

}  // namespace app
