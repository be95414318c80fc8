/*
 * Turns marked-up UTF-8 into plain characters with one colour for each. ParseRichText decodes the
 * text, splits it into characters and well-formed tags, pairs openers with closers, and then emits
 * the characters while a stack tracks the current colour. Pairing comes before output because an
 * opener can only be hidden once its closer is known. Paired bold, italic and size tags vanish
 * from the text without changing the colour, and tags left unpaired come out literally.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cstdlib>

#include "engine/text/utf8.h"

namespace engine::ui {

namespace {

enum class Tag { None, Color, Bold, Italic, Size };

// One decoded character or one recognised tag. c matters only for Char; tag, begin, end and
// matched only for the other two kinds, and color only for an opening colour tag.
struct Token {
  enum Kind { Char, Open, Close } kind = Char;
  char32_t c = 0;
  Tag tag = Tag::None;
  Color color;
  size_t begin = 0, end = 0;  // the tag's source range, for showing it literally
  bool matched = false;
};

struct Named {
  const char* name;
  Color color;
};
constexpr float k = 1.0f / 255.0f;
const Named kNamed[] = {
    {"aqua", {0, 1, 1}},
    {"black", {0, 0, 0}},
    {"blue", {0, 0, 1}},
    {"brown", {0xa5 * k, 0x2a * k, 0x2a * k}},
    {"cyan", {0, 1, 1}},
    {"darkblue", {0, 0, 0xa0 * k}},
    {"fuchsia", {1, 0, 1}},
    {"gray", {0x80 * k, 0x80 * k, 0x80 * k}},
    {"green", {0, 0x80 * k, 0}},
    {"grey", {0x80 * k, 0x80 * k, 0x80 * k}},
    {"lightblue", {0xad * k, 0xd8 * k, 0xe6 * k}},
    {"lime", {0, 1, 0}},
    {"magenta", {1, 0, 1}},
    {"maroon", {0x80 * k, 0, 0}},
    {"navy", {0, 0, 0x80 * k}},
    {"olive", {0x80 * k, 0x80 * k, 0}},
    {"orange", {1, 0xa5 * k, 0}},
    {"purple", {0x80 * k, 0, 0x80 * k}},
    {"red", {1, 0, 0}},
    {"silver", {0xc0 * k, 0xc0 * k, 0xc0 * k}},
    {"teal", {0, 0x80 * k, 0x80 * k}},
    {"white", {1, 1, 1}},
    {"yellow", {1, 1, 0}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Tag TagNamed(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "color") return Tag::Color;
  if (n == "b") return Tag::Bold;
  if (n == "i") return Tag::Italic;
  if (n == "size") return Tag::Size;
  return Tag::None;
}

// The whole value must be consumed, so 12 passes while 12px, 0 and a quoted number fail. The copy
// supplies the terminating zero that strtod needs and a string_view lacks.
bool PositiveNumber(std::string_view v) {
  if (v.empty()) return false;
  const std::string s(v);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && d > 0;
}

// A tag's text between '<' and '>', as ASCII; false when it is not a known, well-formed tag.
bool ReadTag(std::string_view body, Token& t) {
  bool closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  size_t n = 0;
  while (n < body.size() && std::isalpha(static_cast<unsigned char>(body[n]))) ++n;
  if (n == 0) return false;
  t.tag = TagNamed(body.substr(0, n));
  if (t.tag == Tag::None) return false;
  std::string_view rest = body.substr(n);
  t.kind = closing ? Token::Close : Token::Open;
  // A closer carries no value, and any leftover character, even a trailing space, makes the tag
  // plain text.
  if (closing) return rest.empty();
  const bool wantsValue = t.tag == Tag::Color || t.tag == Tag::Size;
  if (!wantsValue) return rest.empty();
  if (rest.empty() || rest.front() != '=') return false;
  rest.remove_prefix(1);
  if (t.tag == Tag::Color) return ParseTagColor(rest, t.color);
  return PositiveNumber(rest);
}

}  // namespace

// Accepts a hex form after # or a name from the table in any letter case, and writes out only on
// success. Outer spaces go first, then one matching pair of quotes; spaces inside the quotes stay
// and make the lookup fail.
bool ParseTagColor(std::string_view v, Color& out) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.empty()) return false;
  if (v.front() == '#') {
    v.remove_prefix(1);
    const size_t len = v.size();
    if (len != 3 && len != 4 && len != 6 && len != 8) return false;
    // Alpha starts at 1, so the 3 and 6 digit forms come out opaque.
    float ch[4] = {1, 1, 1, 1};
    const bool shortForm = len <= 4;
    const size_t channels = shortForm ? len : len / 2;
    for (size_t i = 0; i < channels; ++i) {
      int value;
      if (shortForm) {
        const int d = HexDigit(v[i]);
        if (d < 0) return false;
        // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88, and F becomes 255.
        value = d * 17;
      } else {
        const int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        value = hi * 16 + lo;
      }
      ch[i] = static_cast<float>(value) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  const std::string name = Lower(v);
  for (const auto& n : kNamed)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

RichText ParseRichText(std::string_view utf8, const Color& base, bool richText) {
  RichText out;
  const std::u32string src = text::DecodeUtf8(utf8);
  if (!richText) {
    out.text = src;
    out.colors.assign(src.size(), base);
    return out;
  }

  std::vector<Token> tokens;
  tokens.reserve(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '<') {
      size_t j = i + 1;
      std::string body;
      bool ascii = true;
      // Stopping at another opening bracket leaves the first one as a plain character and gives
      // the second its own chance to start a tag.
      while (j < src.size() && src[j] != '>' && src[j] != '<') {
        // Narrowing to char could turn a foreign letter into a tag name, as U+0162 would become b,
        // so such a body is refused.
        if (src[j] >= 0x80) ascii = false;
        body.push_back(static_cast<char>(src[j]));
        ++j;
      }
      Token t;
      if (j < src.size() && src[j] == '>' && ascii && ReadTag(body, t)) {
        t.begin = i;
        t.end = j + 1;
        tokens.push_back(t);
        // The loop's own increment then steps past the closing bracket.
        i = j;
        continue;
      }
    }
    Token c;
    c.c = src[i];
    tokens.push_back(c);
  }

  // A closer ends the innermost open tag only; everything unpaired is shown as typed.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == Token::Open) {
      open.push_back(i);
    } else if (t.kind == Token::Close && !open.empty() && tokens[open.back()].tag == t.tag) {
      t.matched = tokens[open.back()].matched = true;
      open.pop_back();
    }
  }

  // The base colour sits at the bottom. Matched tags nest properly, so each pop undoes its own
  // push and the stack never empties.
  std::vector<Color> colors{base};
  out.text.reserve(src.size());
  out.colors.reserve(src.size());
  // Characters and colours are appended together, which keeps the two sequences the same length.
  auto emit = [&](char32_t c) {
    out.text.push_back(c);
    out.colors.push_back(colors.back());
  };
  for (const Token& t : tokens) {
    if (t.kind == Token::Char) {
      emit(t.c);
    } else if (!t.matched) {
      for (size_t i = t.begin; i < t.end; ++i) emit(src[i]);
    } else if (t.kind == Token::Open) {
      Color c = colors.back();
      // A tag replaces the enclosing colour but scales its alpha by the base alpha, so fading the
      // text fades tagged parts too: alpha 0.5 in the tag over a base of 0.5 gives 0.25.
      if (t.tag == Tag::Color) c = {t.color.r, t.color.g, t.color.b, t.color.a * base.a};
      colors.push_back(c);
    } else {
      colors.pop_back();
    }
  }
  return out;
}

}  // namespace engine::ui
