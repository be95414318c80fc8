#pragma once
// --safe-insets TOP,RIGHT,BOTTOM,LEFT: the pixels a notch or a home bar cover,
// so a desktop window (or the browser page, from CSS env()) lays out as a
// notched phone does.
#include <optional>
#include <string>

#include "engine/input/input.h"

namespace app {

// Four whole numbers 0..8192 separated by commas; nullopt otherwise.
std::optional<engine::SafeInsets> ParseSafeInsets(const std::string& text);
// Empty when the insets leave some of a width x height screen clear, else why not.
std::string CheckSafeInsets(const engine::SafeInsets& in, int width, int height);

}  // namespace app
