#include "core/OsPath.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at s[i], or 0.
size_t ValidSequence(std::string_view s, size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0)
        len = 2;
    else if ((c & 0xF0) == 0xE0)
        len = 3;
    else if ((c & 0xF8) == 0xF0)
        len = 4;
    if (len == 0 || i + len > s.size())
        return 0;
    char32_t v = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (cc & 0x3F);
    }
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    cp = v;
    return len;
}

} // namespace

CString PathFromOs(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t len = ValidSequence(bytes, i, cp);
        if (len == 0) {
            out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return CString(std::move(out));
}

std::string PathToOs(const CString& path) {
    const std::u16string& s = path.str();
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    // Runs of text go through the UTF-8 conversion; escaped bytes as they were.
    for (size_t i = 0; i <= s.size(); ++i) {
        const bool escaped = i < s.size() && s[i] >= kEscapeBase + 0x80 &&
                             s[i] <= kEscapeBase + 0xFF &&
                             !(i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF);
        if (i < s.size() && !escaped)
            continue;
        out += CString(std::u16string_view(s).substr(from, i - from)).ToUtf8();
        if (escaped)
            out += static_cast<char>(s[i] - kEscapeBase);
        from = i + 1;
    }
    return out;
}
