/*
 * Converts file names between system bytes and UTF-16 without loss, by carrying undecodable bytes
 * as lone low surrogates that PathToOs recognises and turns back.
 */
#include "core/OsPath.h"

#include "core/Unicode.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

} // namespace

CString PathFromOs(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t len = kvx::Utf8Sequence(bytes, i, cp);
        if (len == 0) {
            // A stray byte 0xE9 becomes 0xDC00 + 0xE9 = U+DCE9.
            out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        kvx::AppendUtf16(out, cp);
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
        // A low surrogate right after a high one is half of a real character, not an escaped byte.
        // The loop runs one step past the end so that the last run of text is written too.
        const bool escaped = i < s.size() && s[i] >= kEscapeBase + 0x80 &&
                             s[i] <= kEscapeBase + 0xFF &&
                             !(i > 0 && kvx::IsHighSurrogate(s[i - 1]));
        if (i < s.size() && !escaped)
            continue;
        out += CString(std::u16string_view(s).substr(from, i - from)).ToUtf8();
        if (escaped)
            out += static_cast<char>(s[i] - kEscapeBase);
        from = i + 1;
    }
    return out;
}
