/*
 * Converts between UTF-8 bytes and UTF-32 code points. One strict decoder does the checking:
 * DecodeNext turns its error result into U+FFFD, DecodeUtf8 loops over DecodeNext, and IsValidUtf8
 * stops at the first error. Encoding runs through AppendUtf8, which picks the sequence length from
 * the value.
 */
#include "engine/text/utf8.h"

namespace engine::text {

namespace {

bool InRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// Returns -1 for an ill-formed subpart; `pos` is then past that subpart.
long Decode(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;

  int extra = 0;
  char32_t cp = 0;
  // The allowed range of the second byte carries the overlong, surrogate and
  // upper-limit checks, so later bytes only need to be continuations.
  unsigned char lo = 0x80, hi = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return -1;  // continuation byte, C0, C1 or F5..FF
  }

  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return -1;
    const auto c = static_cast<unsigned char>(s[pos]);
    // The offending byte is not consumed, so it is read again as a lead: 41 after E2 82 gives
    // U+FFFD and then 'A'.
    if (i == 0 ? !InRange(c, lo, hi) : !InRange(c, 0x80, 0xBF)) return -1;
    // E2 82 AC builds 0x2, 0x82, then 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
    ++pos;
  }
  return static_cast<long>(cp);
}

}  // namespace

char32_t DecodeNext(std::string_view s, std::size_t& pos) {
  const long cp = Decode(s, pos);
  return cp < 0 ? kReplacementChar : static_cast<char32_t>(cp);
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Each code point takes at least one byte, so this is enough for the whole result.
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) out.push_back(DecodeNext(s, pos));
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so the output is EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) AppendUtf8(out, cp);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Decode is used directly because a correctly encoded U+FFFD is valid text, which DecodeNext's
    // result could not tell from an error.
    if (Decode(s, pos) < 0) return false;
  }
  return true;
}

}  // namespace engine::text
