/*
 * Parses the text twice: a first pass builds no values and only checks syntax and depth while
 * recording where a fault lies, and a second pass builds the document from text that passed.
 * Faults from either pass, thrown or reported, become an Invalid error with the library's prefixes
 * stripped.
 */
#include "engine/platform/json_text.h"

#include <algorithm>

namespace engine {
namespace {

// Finds where and why a parse fails, and how deep the text nests.
struct Locator : nlohmann::json_sax<nlohmann::json> {
  std::size_t position = 0;
  std::string what;
  bool failed = false;
  int depth = 0;
  bool tooDeep = false;

  bool Open() {
    // Level 256 is accepted; opening level 257 returns false, which stops the parse at once.
    if (++depth > kMaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool Close() {
    --depth;
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  // For "[1e400]" the position 6 and a token of 5 characters give 6 - 5 + 1 = 2, the first digit
  // counted from 1. Returning false ends the pass.
  bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) override {
    failed = true;
    // A number too large is reported past its end: point at its first digit.
    position = ex.id == 406 && pos > token.size() ? pos - token.size() + 1 : pos;
    what = ex.what();
    return false;
  }
};

// nlohmann's messages start "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; the place is given separately.
std::string Plain(std::string what) {
  if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  // Other kinds of message carry no place, so they lose only the bracketed prefix.
  if (what.rfind("parse error", 0) == 0)
    if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  return what;
}

}  // namespace

// In "a\nb", offset 2 gives 2:1. A newline belongs to the line it ends, so offset 1 gives 1:2.
// Columns count bytes, and an offset past the end is clamped to it.
std::string TextPlace(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
  std::size_t nl = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  std::size_t column = nl == std::string_view::npos ? offset + 1 : offset - nl;
  return std::to_string(line) + ":" + std::to_string(column);
}

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view name) {
  Locator loc;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &loc);
  } catch (const nlohmann::json::exception& e) {
    loc.failed = true;
    loc.what = e.what();
  }
  if (!ok || loc.failed || loc.tooDeep) {
    // The locator's position counts the offending character itself.
    if (loc.tooDeep)
      return Error{Errc::Invalid, std::string(name) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    // Position 0 means none was recorded, as after a caught exception; subtracting from it would
    // wrap around.
    std::size_t at = loc.position > 0 ? loc.position - 1 : 0;
    return Error{Errc::Invalid, std::string(name) + ":" + TextPlace(text, at) + ": " + Plain(loc.what)};
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Error{Errc::Invalid, std::string(name) + ": " + Plain(e.what())};
  }
}

}  // namespace engine
