/*
 * Breaks a string into lines and turns it into textured triangles, or only measures it. Both entry
 * points build a Shaper, which fetches one glyph per code point, and let it break the lines, so a
 * measured size follows the same rules as the drawn text. LayoutText then places each line in the
 * rectangle and writes six vertices for every code point, blank ones included, so character j is
 * found at vertex j * 6.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::text {

namespace {

bool IsBreakingSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// 0xA0, the no-break space, is blank but not a breaking space: it draws nothing, yet the line may
// not be split at it.
bool IsBlank(char32_t c) { return c < 0x20 || IsBreakingSpace(c) || c == 0xA0 || c == 0x7F; }

// Text in these ranges may break between characters without a space.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation stays on the line of the character before it.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF01:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3009: case 0x300B: case 0x3015:
      return true;
    default:
      return false;
  }
}

// Each line begins where the one before ended, so together they cover the whole text. Text that
// ends in a line break gets a last, empty line.
struct Line {
  std::size_t begin = 0, end = 0;  // code point range, line break included
  float width = 0;                 // up to the last visible character
};

// Keeps a reference to the font and a view of the text, so both must outlive it.
class Shaper {
 public:
  Shaper(Font& font, std::u32string_view text, float size) : font_(font), text_(text), size_(size) {
    // Baking may grow the atlas and stale the UVs of glyphs fetched earlier in
    // this same string; fetch again until one pass sees a stable atlas.
    for (int attempt = 0; attempt < 3; ++attempt) {
      // If the atlas only grew, the second pass finds every glyph cached and the loop ends. The
      // limit stops text whose glyphs keep flushing a full atlas from looping forever.
      const std::uint64_t epoch = font.Epoch();
      Fetch();
      if (font.Epoch() == epoch) break;
    }
    epoch_ = font.Epoch();
  }

  const Glyph& glyph(std::size_t i) const { return glyphs_[i]; }
  std::uint64_t epoch() const { return epoch_; }

  // Advance of character i when it follows character `prev` on the same line.
  float Advance(std::size_t i, std::size_t prev) const {
    float a = glyphs_[i].advance;
    // The first character of a line is passed kNone, so it is not kerned against the line above.
    if (prev != kNone && !IsBlank(text_[prev]) && !IsBlank(text_[i])) a += font_.Kerning(glyphs_[prev], glyphs_[i], size_);
    return a;
  }

  // Greedy: fills a line until a visible character passes the limit, then cuts at the last allowed
  // break. With advances of 10 and a width of 50, "aa bbb" overflows at the last b (50 + 10), is
  // cut after the space, and carries "bb" over as x = 20 before that b is added.
  std::vector<Line> BreakLines(bool wrap, float width) const {
    std::vector<Line> lines;
    const std::size_t n = text_.size();
    if (n == 0) return lines;
    const bool wrapping = wrap && width > 0;
    const float limit = width + 0.01f;  // a line that fits exactly should not wrap on rounding
    std::size_t start = 0, lastBreak = kNone;
    float x = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char32_t c = text_[i];
      if (c == '\n') {
        lines.push_back({start, i + 1, 0});
        start = i + 1;
        x = 0;
        lastBreak = kNone;
        continue;
      }
      if (IsCjk(c) && !NoBreakBefore(c) && i > start) lastBreak = i;
      float adv = Advance(i, i > start ? i - 1 : kNone);
      // Twice at most: the word carried over may still not fit with this character.
      while (wrapping && !IsBlank(c) && x + adv > limit && i > start) {
        // Without an allowed break the word itself is split, just before the character that did
        // not fit.
        const std::size_t cut = (lastBreak != kNone && lastBreak > start) ? lastBreak : i;
        lines.push_back({start, cut, 0});
        start = cut;
        lastBreak = kNone;
        x = 0;
        // Measured afresh rather than subtracted, because the first character carried over loses
        // its kerning.
        for (std::size_t j = start; j < i; ++j) x += Advance(j, j > start ? j - 1 : kNone);
        adv = Advance(i, i > start ? i - 1 : kNone);
      }
      x += adv;
      // Allows a break after a space, or after a CJK character unless closing punctuation follows.
      if (IsBreakingSpace(c) || (IsCjk(c) && i + 1 < n && !NoBreakBefore(text_[i + 1]))) lastBreak = i + 1;
    }
    lines.push_back({start, n, 0});
    for (auto& line : lines) line.width = PenPositions(line, nullptr);
    return lines;
  }

  // Fills pen x offsets for the line (when `out` is set) and returns its visible width.
  float PenPositions(const Line& line, std::vector<float>* out) const {
    // Pen offsets are stored by index in the whole text, so `out` must be as long as the text. For
    // "ab " with advances of 10 they are 0, 10 and 20, and the result is 20: the trailing space
    // does not count.
    float x = 0, visible = 0;
    for (std::size_t j = line.begin; j < line.end; ++j) {
      if (out) (*out)[j] = x;
      x += Advance(j, j > line.begin ? j - 1 : kNone);
      if (!IsBlank(text_[j])) visible = x;
    }
    return visible;
  }

  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

 private:
  void Fetch() {
    glyphs_.assign(text_.size(), Glyph{});
    // Negative means the space has not been fetched yet; text without tabs never asks for it here.
    float space = -1;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      const char32_t c = text_[i];
      if (c == '\t') {
        if (space < 0) space = font_.GetGlyph(' ', size_).advance;
        // A tab is a fixed four spaces wide, not a jump to a tab stop.
        glyphs_[i].advance = 4 * space;
      } else if (c < 0x20 || c == 0x7F) {
        glyphs_[i].codepoint = c;  // line breaks and controls take no room
      } else {
        glyphs_[i] = font_.GetGlyph(c, size_);
        // Keeps the missing-glyph box from showing when no face has one of the blank characters,
        // such as 0x3000.
        if (IsBlank(c)) glyphs_[i].size = {0, 0};
      }
    }
  }

  Font& font_;
  std::u32string_view text_;
  float size_;
  std::vector<Glyph> glyphs_;
  std::uint64_t epoch_ = 0;
};

// The first line takes ascent minus descent, each further one a full step: with 30, -8 and a line
// height of 40, three lines at spacing 1 are 38 + 80 = 118 high.
float BlockHeight(const FontMetrics& m, int lines, float lineSpacing) {
  if (lines <= 0) return 0;
  return m.ascent - m.descent + static_cast<float>(lines - 1) * m.lineHeight * lineSpacing;
}

}  // namespace

TextMesh LayoutText(Font& font, std::u32string_view text, std::span<const glm::vec4> colors, const TextStyle& style,
                    const TextRect& rect) {
  TextMesh mesh;
  if (!font.Loaded()) {
    // Even without a font there are six vertices per code point, collapsed at the top-left corner
    // so that nothing is drawn.
    mesh.vertices.assign(text.size() * 6, TextVertex{{rect.x, rect.y + rect.height}, {0, 0}, style.color});
    return mesh;
  }
  const Shaper shaper(font, text, style.size);
  const std::vector<Line> lines = shaper.BreakLines(style.wrap, rect.width);
  const FontMetrics m = font.Metrics(style.size);
  const float advanceY = m.lineHeight * style.lineSpacing;
  const float block = BlockHeight(m, static_cast<int>(lines.size()), style.lineSpacing);

  float firstBaseline = 0;
  // y points up and rect.y is the bottom edge. In a rect at 0 of height 100, a block of 38 with
  // ascent 30 puts the first baseline at 70, 39 or 8.
  switch (style.vertical) {
    case VerticalAlign::Upper: firstBaseline = rect.y + rect.height - m.ascent; break;
    case VerticalAlign::Middle: firstBaseline = rect.y + (rect.height + block) * 0.5f - m.ascent; break;
    case VerticalAlign::Lower: firstBaseline = rect.y + block - m.ascent; break;
  }
  firstBaseline = std::round(firstBaseline);

  mesh.epoch = shaper.epoch();
  mesh.lineCount = static_cast<int>(lines.size());
  mesh.vertices.resize(text.size() * 6);
  std::vector<float> pen(text.size(), 0);
  float widest = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    shaper.PenPositions(line, &pen);
    widest = std::max(widest, line.width);
    float lineX = rect.x;
    // Left needs no shift. A line wider than the rect gets a negative one: 140 in 100 starts 20 to
    // the left when centred.
    if (style.horizontal == HorizontalAlign::Center) lineX += (rect.width - line.width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right) lineX += rect.width - line.width;
    // Rounds the total distance, not each step, so errors do not add up: a step of 37.25 gives 37,
    // 75 and 112.
    const float baseline = firstBaseline - std::round(static_cast<float>(li) * advanceY);
    for (std::size_t j = line.begin; j < line.end; ++j) {
      const glm::vec4 color = j < colors.size() ? colors[j] : style.color;
      const Glyph& g = shaper.glyph(j);
      // Whole positions keep the bitmap's texels in line with the pixels, so glyphs stay sharp.
      const float x = std::round(lineX + pen[j]);
      TextVertex* v = &mesh.vertices[j * 6];
      if (g.Blank()) {
        // Six equal points make two triangles without area, which hold the character's place in
        // the array.
        for (int k = 0; k < 6; ++k) v[k] = {{x, baseline}, {0, 0}, color};
        continue;
      }
      const float left = x + g.bearing.x, top = baseline + g.bearing.y;
      const float right = left + g.size.x, bottom = top - g.size.y;
      const TextVertex tl{{left, top}, g.uv0, color};
      const TextVertex tr{{right, top}, {g.uv1.x, g.uv0.y}, color};
      const TextVertex br{{right, bottom}, g.uv1, color};
      const TextVertex bl{{left, bottom}, {g.uv0.x, g.uv1.y}, color};
      // Two triangles share the diagonal from top left to bottom right, both wound clockwise with
      // y up.
      v[0] = tl;
      v[1] = tr;
      v[2] = br;
      v[3] = br;
      v[4] = bl;
      v[5] = tl;
    }
  }
  mesh.extent = {widest, block};
  return mesh;
}

// A wrapWidth of zero or less breaks only at line breaks. Measuring fetches glyphs too, so it can
// grow the atlas and change the epoch.
glm::vec2 MeasureText(Font& font, std::u32string_view text, float size, float wrapWidth, float lineSpacing) {
  if (!font.Loaded()) return {0, 0};
  const Shaper shaper(font, text, size);
  const std::vector<Line> lines = shaper.BreakLines(wrapWidth > 0, wrapWidth);
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  return {widest, BlockHeight(font.Metrics(size), static_cast<int>(lines.size()), lineSpacing)};
}

}  // namespace engine::text
