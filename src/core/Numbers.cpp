/*
 * Converts between doubles and text with std::to_chars and std::from_chars, which ignore the
 * locale. FormatReadable works on the text FormatDouble made, so it judges zero after rounding,
 * and the UTF-16 ParseDouble narrows its text and hands it to the other.
 */
#include "core/Numbers.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace kvx {

// A conv outside the listed letters acts as 'g', and a negative precision becomes 6.
std::string FormatDouble(double value, char conv, int precision) {
    std::chars_format fmt = std::chars_format::general;
    bool upper = false;
    switch (conv) {
    case 'F':
        upper = true;
        [[fallthrough]];
    case 'f':
        fmt = std::chars_format::fixed;
        break;
    case 'E':
        upper = true;
        [[fallthrough]];
    case 'e':
        fmt = std::chars_format::scientific;
        break;
    case 'G':
        upper = true;
        [[fallthrough]];
    default:
        fmt = std::chars_format::general;
        break;
    }
    if (precision < 0)
        precision = 6;
    // Fixed notation of 1e308 needs about 310 digits before the point.
    std::string buf(static_cast<size_t>(precision) + 400, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, fmt, precision);
    buf.resize(res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf.data()) : 0);
    // Raises the exponent letter and also words such as "inf".
    if (upper)
        for (char& c : buf)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return buf;
}

std::string FormatReadable(double value, char conv, int precision) {
    std::string text = FormatDouble(value, conv, precision);
    if (text.empty() || text[0] != '-')
        return text;
    // Only digits before the exponent decide: "-0.00e+00" loses its sign, while "-0.01" keeps it
    // at the 1 and "-inf" at the i.
    for (char c : text.substr(1)) {
        if (c == 'e' || c == 'E')
            break;
        if (c != '0' && c != '.')
            return text;
    }
    return text.substr(1);
}

std::optional<double> ParseDouble(std::string_view text, size_t* consumed) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    size_t start = i;
    if (i < text.size() && text[i] == '+') {
        ++i;
        // from_chars reads a '-' but no '+', so the '+' is skipped by hand; without this test
        // "+-5" would pass as -5.
        if (i < text.size() && text[i] == '-')
            return std::nullopt;
    }
    double value = 0;
    auto res = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (res.ec == std::errc::invalid_argument || res.ptr == text.data() + i) {
        (void)start;
        return std::nullopt;
    }
    // Out-of-range text still names a number; from_chars leaves value alone then.
    if (consumed)
        *consumed = static_cast<size_t>(res.ptr - text.data());
    return value;
}

std::optional<double> ParseDouble(std::u16string_view text, size_t* consumed) {
    // Numbers are ASCII; any other code unit ends the number.
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        // Stopping here also keeps the cast below from turning U+0131 into '1'.
        if (c >= 0x80)
            break;
        narrow.push_back(static_cast<char>(c));
    }
    // Each unit became one byte, so consumed is also a position in the UTF-16 text.
    return ParseDouble(std::string_view(narrow), consumed);
}

} // namespace kvx
