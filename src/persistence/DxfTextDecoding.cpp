/*
 * Turns the raw strings of a DXF file into readable text and comparable names. MtextLines strips
 * formatting codes and splits at line breaks but leaves \U+ sequences alone, so its lines still
 * need DecodeText, which resolves those and the %% codes. That order matters: a backslash or brace
 * decoded first would be taken for formatting.
 */
#include "persistence/DxfTextDecoding.h"

#include "core/Unicode.h"

namespace kvx::dxfimport {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Changes ASCII letters alone, whatever the locale; the bytes of UTF-8 sequences lie above that
// range and stay intact.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view TrimmedName(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

CString DecodeText(std::string_view s, bool specials) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Seven characters make up the sequence, so the length test covers the last digit at i +
        // 6. "\U+00E9" gives 14 * 16 + 9 = 233.
        if (c == '\\' && s.size() - i >= 7 && (s[i + 1] == 'U' || s[i + 1] == 'u') &&
            s[i + 2] == '+') {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const int d = HexDigit(s[i + 3 + k]);
                ok = ok && d >= 0;
                v = v * 16 + (d < 0 ? 0 : d);
            }
            // With a bad digit the backslash falls through and is copied like an ordinary
            // character.
            if (ok) {
                kvx::AppendUtf16(out, static_cast<char32_t>(v));
                i += 7;
                continue;
            }
        }
        // "45%%d" becomes 45 and a degree sign. An unknown code such as "%%x" falls through and
        // stays as written.
        if (specials && c == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            const char k = s[i + 2];
            const char16_t sign = k == 'd' || k == 'D'   ? u'\u00B0'
                                  : k == 'p' || k == 'P' ? u'\u00B1'
                                  : k == 'c' || k == 'C' ? u'\u2300'
                                  : k == '%'             ? u'%'
                                                         : 0;
            if (sign) {
                out.push_back(sign);
                i += 3;
                continue;
            }
            // Switches for underline, overline and strikethrough have no counterpart in plain text
            // and are dropped.
            if (k == 'u' || k == 'U' || k == 'o' || k == 'O' || k == 'k' || k == 'K') {
                i += 3;
                continue;
            }
        }
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (const size_t len = kvx::Utf8Sequence(s, i, cp)) {
            kvx::AppendUtf16(out, cp);
            i += len;
        } else {
            // Not valid UTF-8: the byte is taken as the code point of the same value, so 0xE9
            // becomes U+00E9.
            out.push_back(static_cast<char16_t>(c));
            ++i;
        }
    }
    return CString(out.c_str());
}

std::vector<std::string> MtextLines(std::string_view s) {
    // Starting with one line keeps back() valid; empty input gives one empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}')
            continue;
        if (c == '^' && i + 1 < s.size()) {
            // Caret codes: a tab, a line feed, a caret.
            const char k = s[i + 1];
            if (k == 'I' || k == 'J' || k == ' ') {
                ++i;
                if (k == 'J')
                    lines.emplace_back();
                else
                    lines.back().push_back(k == 'I' ? ' ' : '^');
                continue;
            }
        }
        // A backslash at the very end has no code letter after it and is kept.
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back().push_back(c);
            continue;
        }
        const char k = s[++i];
        switch (k) {
        case 'P':
        case 'X': // the break between a dimension's text above and below
            lines.emplace_back();
            break;
        case '~':
            lines.back().push_back(kMtextHardSpace);
            break;
        case '\\':
        case '{':
        case '}':
            lines.back().push_back(k);
            break;
        case 'U':
        case 'u':
            // Left for DecodeText.
            lines.back().push_back('\\');
            lines.back().push_back(k);
            break;
        case 'S': {
            // A stacked fraction "a^b;" reads as a/b.
            const size_t end = s.find(';', i);
            std::string_view body =
                s.substr(i + 1, end == std::string_view::npos ? s.npos : end - i - 1);
            for (char b : body)
                lines.back().push_back(b == '^' || b == '#' ? '/' : b);
            // Stops on the ';' so that the loop's increment passes it; without one, the rest of
            // the string is the fraction.
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        // These codes have no argument, so just the letter goes. Searching for a ';' here would
        // swallow text that belongs to the line.
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N':
            break;
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p': {
            // \A1; \C3; \H2.5x; \W0.8; \Q15; \T1; \Ffont|b0; \pxi..; up to their ';'.
            const size_t end = s.find(';', i);
            // Without a ';' the remaining text is dropped.
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        default:
            // Not a code: the backslash stands as written.
            lines.back().push_back('\\');
            lines.back().push_back(k);
            break;
        }
    }
    return lines;
}

// Decoding comes first so that escaped letters are raised too: "\U+0061b" and "AB" share the key
// "AB". The %% codes stay as written in names.
std::string NameKey(std::string_view name) {
    return Upper(DecodeText(name, false).ToUtf8());
}

} // namespace kvx::dxfimport
