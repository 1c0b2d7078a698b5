#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 and UTF-8, written once for our strings, paths, dumps and imports.
namespace kvx {

constexpr bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// One code point as UTF-16: a pair of surrogates above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t cp);
// The code point at s[i], i stepped past it; a surrogate half without its
// partner comes back as itself, for the caller to replace or escape.
char32_t NextUtf16(std::u16string_view s, size_t& i);

void AppendUtf8(std::string& out, char32_t cp);
// The length of the well-formed UTF-8 sequence at s[i] (shortest form, no
// surrogates, at most U+10FFFF), its code point in cp; 0 when there is none.
size_t Utf8Sequence(std::string_view s, size_t i, char32_t& cp);

} // namespace kvx
