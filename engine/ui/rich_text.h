#pragma once
// Rich text: colour tags parsed into plain code points with a colour each.
//
// Promises:
// - <color=NAME>..</color>, <color=#RGB>, #RGBA, #RRGGBB and #RRGGBBAA (the value
//   may be quoted) colour the characters between them; tags nest, the innermost
//   wins. NAME is one of the usual web names (red, green, blue, yellow, white,
//   black, orange, grey/gray, cyan/aqua, magenta/fuchsia, lime, navy, maroon,
//   olive, purple, silver, teal, brown, darkblue, lightblue).
// - <b>, <i> and <size=N> are understood and removed, but draw plainly: the font
//   has one face and one size per label.
// - A tag counts only when it is well formed, known and properly closed: a
//   closing tag must close the innermost open one. Anything else (unknown tags,
//   bad colour values, openers never closed, stray or crossed closers) stays in
//   the text literally, angle brackets included, as players would see it typed.
// - A tag's colour replaces the base colour, with its alpha multiplied by the
//   base alpha, so fading a label fades its coloured words too.
// - Tag names are case-insensitive.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine::ui {

struct RichText {
  std::u32string text;        // what is shown, tags removed
  std::vector<Color> colors;  // one per code point of `text`
};

RichText ParseRichText(std::string_view utf8, const Color& base, bool richText = true);

// A colour tag value: a name or #hex. False when it is neither.
bool ParseTagColor(std::string_view value, Color& out);

}  // namespace engine::ui
