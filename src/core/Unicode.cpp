/*
 * Converts single code points to and from UTF-16 and UTF-8, so a caller converts text by looping:
 * read one code point, append it in the other encoding. The readers need i inside the text and
 * differ on bad input: NextUtf16 still steps forward, while Utf8Sequence returns 0, leaves cp
 * untouched and leaves the skipping to its caller. The appenders check nothing.
 */
#include "core/Unicode.h"

namespace kvx {

void AppendUtf16(std::u16string& out, char32_t cp) {
    // U+1F600 leaves 0xF600 after the subtraction, which gives the pair D83D DE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

char32_t NextUtf16(std::u16string_view s, size_t& i) {
    const char32_t c = s[i++];
    if (IsHighSurrogate(c) && i < s.size() && IsSurrogate(s[i]) && !IsHighSurrogate(s[i]))
        return 0x10000 + ((c - 0xD800) << 10) + (s[i++] - 0xDC00);
    return c;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8Sequence(std::string_view s, size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t len = 0;
    if ((c & 0xE0) == 0xC0)
        len = 2;
    else if ((c & 0xF0) == 0xE0)
        len = 3;
    else if ((c & 0xF8) == 0xF0)
        len = 4;
    if (len == 0 || i + len > s.size())
        return 0;
    // The mask keeps the lead byte's payload bits: for E2 82 AC it is 0x0F, and v runs 0x2, 0x82,
    // 0x20AC.
    char32_t v = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (cc & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 where two
    // bytes begin.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minimum[len] || v > 0x10FFFF || IsSurrogate(v))
        return 0;
    cp = v;
    return len;
}

} // namespace kvx
