// Text layout: code points in, glyph quads out.
//
// Promises:
// - Exactly six vertices per input code point, in reading order, whitespace and
//   line breaks included (their quads are empty: all six corners on the pen
//   position), so vertex 6*i belongs to character i and a mesh modifier can
//   address characters by index.
// - Each quad is two triangles: top-left, top-right, bottom-right, then
//   bottom-right, bottom-left, top-left.
// - Positions are in pixels, y up (origin bottom-left, as the UI uses), inside
//   or around `rect`; pen positions are snapped to whole pixels so text is crisp.
// - Colours come per character from the caller (rich-text tags already parsed);
//   without them every character gets style.color.
// - Wrapping breaks after spaces and around CJK ideographs, and inside a word
//   only when the word alone is wider than the rectangle. Text overflowing the
//   rectangle vertically is still laid out (the UI clips if it wants to).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/font.h"

namespace engine::text {

enum class VerticalAlign { Upper, Middle, Lower };
enum class HorizontalAlign { Left, Center, Right };

struct TextRect {
  float x = 0, y = 0;  // bottom-left corner
  float width = 0, height = 0;
};

struct TextStyle {
  float size = 32;  // em size in pixels
  VerticalAlign vertical = VerticalAlign::Upper;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  glm::vec4 color{1, 1, 1, 1};
};

struct TextVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct TextMesh {
  std::vector<TextVertex> vertices;  // 6 per code point
  int lineCount = 0;
  glm::vec2 extent{0};     // width of the widest line, height of the block of lines
  std::uint64_t epoch = 0;  // Font::Epoch() the UVs belong to
};

// `colors` is either empty or one colour per code point.
TextMesh LayoutText(Font& font, std::u32string_view text, std::span<const glm::vec4> colors, const TextStyle& style,
                    const TextRect& rect);

// The size the text wants: unwrapped, or wrapped at `wrapWidth` when > 0.
glm::vec2 MeasureText(Font& font, std::u32string_view text, float size, float wrapWidth = 0, float lineSpacing = 1.0f);

}  // namespace engine::text
