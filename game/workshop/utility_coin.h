#pragma once
// UtilityCoin: the workshop's short number format (12.3k, 4.0m, 1.5ab ...) for
// its coin, earnings and price labels, and the capped length of a time span in
// seconds. Not the mission menus' format (GameManagerSig::ShortCash).
//
// Promises:
// - setCoinShow follows the C# runtime's float formatting: the amount is first
//   cut to 7 significant digits, then rounded half away from zero to "#0"
//   (below 1000) or "#0.0" plus a unit; a point as the decimal separator.
// - Every float, NaN and infinities included, gives a defined text; nothing here
//   converts an out-of-range float to an integer. FloatToInt32 is the defined
//   (saturating) conversion for callers that need one.
// - Main thread only: the static scratch fields are shared.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "game/workshop/time_span.h"

namespace game {

class UtilityCoin {
 public:
  static float a;
  static std::string b;
  static const std::array<std::string, 14> unit;
  static float FloatOutTime;

  static std::string setCoinShow(float Count);
  // The amount parsed from decimal text; below 1000 the text itself comes back.
  // Throws std::invalid_argument for text that is not a number and
  // std::out_of_range for a number beyond the float range.
  static std::string setCoinShow(const std::string& Count);
  // The same without exceptions, for frame code: the error says why.
  static engine::Result<std::string> TrySetCoinShow(const std::string& Count);
  static float GetFloatOuttime(const TimeSpan& Ts);

  // Where GetFloatOuttime's trace line goes (this library has no log of its own);
  // the workshop's boot points it at the engine log. Empty: dropped.
  static std::function<void(std::string_view)> log;
};

// C#'s (int) cast with every result defined: toward zero, saturating at the
// int range, NaN gives 0.
std::int32_t FloatToInt32(float v);

}  // namespace game
