// UTF-8 decoding and encoding.
//
// Promises: decoding never fails and never reads past the input. Malformed
// input (stray continuation bytes, overlong forms, surrogates, code points past
// U+10FFFF, truncated sequences) turns into U+FFFD, one per maximal ill-formed
// subpart, as Unicode recommends, so a damaged string still lays out with one
// quad per visible mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it.
// `pos` must be < s.size().
char32_t DecodeNext(std::string_view s, std::size_t& pos);

std::u32string DecodeUtf8(std::string_view s);

// Code points that cannot be encoded (surrogates, > U+10FFFF) are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view s);

bool IsValidUtf8(std::string_view s);

}  // namespace engine::text
