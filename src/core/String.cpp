/*
 * Implements the UTF-16 string: UTF-8 conversion, case mapping, comparison, searching, slicing and
 * printf-style formatting. Positions, lengths and widths count 16-bit units, so a character stored
 * as a surrogate pair counts as two. Comparison without case and the Make methods rest on MapCase,
 * which does not depend on the user's locale. FormatV parses a specification into a Conversion and
 * passes it with the next argument to FormatInteger or FormatFloat, or handles text itself; the
 * results go through Pad.
 */
#include "core/String.h"

#include "core/Numbers.h"
#include "core/Unicode.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace {

// The case tables of the built-in C.UTF-8 locale: the simple Unicode mappings,
// independent of what the user's locale is set to.
locale_t UnicodeCaseLocale() {
    // Made once, at first use, and kept for the life of the program. A null result sends MapCase
    // to its Latin-1 ranges.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Maps one unit to one unit, so MakeUpper and MakeLower can work in place and never change the
// length. ASCII is settled first, without the locale tables.
char16_t MapCase(char16_t ch, bool upper) {
    if (ch < 0x80) {
        if (upper && ch >= u'a' && ch <= u'z')
            return static_cast<char16_t>(ch - 0x20);
        if (!upper && ch >= u'A' && ch <= u'Z')
            return static_cast<char16_t>(ch + 0x20);
        return ch;
    }
    if (kvx::IsSurrogate(ch))
        return ch; // surrogate halves have no case of their own
    if (locale_t loc = UnicodeCaseLocale()) {
        wint_t r = upper ? towupper_l(ch, loc) : towlower_l(ch, loc);
        // A result that does not fit in one unit is dropped and the character stays as it was.
        return r <= 0xFFFF ? static_cast<char16_t>(r) : ch;
    }
    // Without the Unicode tables, at least Latin-1.
    if (upper && ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
        return static_cast<char16_t>(ch - 0x20);
    // U+00D7 and U+00F7, the multiplication and division signs, lie inside the letter ranges but
    // have no case.
    if (!upper && ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return static_cast<char16_t>(ch + 0x20);
    return ch;
}

} // namespace

char16_t ToUpperChar(char16_t ch) {
    return MapCase(ch, true);
}
char16_t ToLowerChar(char16_t ch) {
    return MapCase(ch, false);
}

CString CString::FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = kvx::Utf8Sequence(s, i, cp);
        kvx::AppendUtf16(out, len ? cp : 0xFFFD);
        // A bad byte moves the position by one and yields one U+FFFD, so the loop always advances
        // and decoding resumes at the next byte.
        i += len ? len : 1;
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const {
    std::string out;
    out.reserve(m_s.size());
    for (size_t i = 0; i < m_s.size();) {
        const char32_t c = kvx::NextUtf16(m_s, i);
        // UTF-8 cannot hold a lone surrogate, so the escaped bytes of PathFromOs are lost here;
        // file names need PathToOs instead.
        kvx::AppendUtf8(out, kvx::IsSurrogate(c) ? 0xFFFD : c);
    }
    return out;
}

// Orders by code unit value, not by any language's alphabet, and reduces the result to -1, 0 or 1.
int CString::Compare(const CString& other) const {
    int r = m_s.compare(other.m_s);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folds to upper case, which decides where the signs between 'Z' and 'a' fall: "a_" comes after
// "AB", since '_' is 0x5F and 'B' is 0x42. When one string begins the other, the shorter comes
// first.
int CString::CompareNoCase(const CString& other) const {
    size_t n = std::min(m_s.size(), other.m_s.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t a = ToUpperChar(m_s[i]), b = ToUpperChar(other.m_s[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_s.size() == other.m_s.size())
        return 0;
    return m_s.size() < other.m_s.size() ? -1 : 1;
}

CString& CString::MakeUpper() {
    for (char16_t& c : m_s)
        c = ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower() {
    for (char16_t& c : m_s)
        c = ToLowerChar(c);
    return *this;
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const CString& sub, int start) const {
    // Unlike the search for one character, start may equal the length, where an empty sub is still
    // found.
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(sub.m_s, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // Out-of-range arguments are pulled in rather than refused: on "abcdef", Mid(4, 10) gives "ef"
    // and Mid(-1, 2) gives "ab". first must be settled before count, whose limit depends on it.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

static bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

CString& CString::TrimRight() {
    while (!m_s.empty() && IsBlank(m_s.back()))
        m_s.pop_back();
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

int CString::Replace(char16_t from, char16_t to) {
    int n = 0;
    for (char16_t& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

namespace {

// One parsed % specification. A width or precision of -1 means none was given, which differs from
// 0: "%.0f" asks for no decimals, "%f" for six.
struct Conversion {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1, precision = -1;
    char kind = 0;
};

// Copies byte by byte, so it suits ASCII only; its callers pass number text.
std::u16string Widen(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Fills body up to the width and never cuts it. Left alignment wins over zero filling, and zeros
// apply to numbers only.
std::u16string Pad(std::u16string body, const Conversion& conv_, bool numeric) {
    if (conv_.width < 0 || static_cast<int>(body.size()) >= conv_.width)
        return body;
    size_t fill = static_cast<size_t>(conv_.width) - body.size();
    if (conv_.left)
        return body + std::u16string(fill, u' ');
    if (conv_.zero && numeric) {
        // Zeros go after the sign and any 0x prefix.
        size_t at = 0;
        if (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' '))
            at = 1;
        if (body.size() >= at + 2 && body[at] == u'0' &&
            (body[at + 1] == u'x' || body[at + 1] == u'X'))
            at += 2;
        // "%06d" with -42 inserts three zeros at 1, giving "-00042"; "%#06x" with 255 inserts two
        // at 2, giving "0x00ff".
        return body.insert(at, fill, u'0');
    }
    return std::u16string(fill, u' ') + body;
}

// Keeps the sign apart from the magnitude, so that digits, precision and prefix can be built
// separately and joined at the end. The argument's own type decides how it is read; a string
// argument counts as 0.
std::u16string FormatInteger(const CString::FormatArg& arg, const Conversion& conv_) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (auto* v = std::get_if<long long>(&arg)) {
        negative = *v < 0;
        // Negating as unsigned also works for the lowest long long, whose positive counterpart
        // does not fit the signed type.
        magnitude = negative ? 0ULL - static_cast<unsigned long long>(*v)
                             : static_cast<unsigned long long>(*v);
    } else if (auto* u = std::get_if<unsigned long long>(&arg)) {
        magnitude = *u;
    } else if (auto* d = std::get_if<double>(&arg)) {
        negative = *d < 0;
        magnitude = static_cast<unsigned long long>(negative ? -*d : *d);
    }
    bool isSigned = conv_.kind == 'd' || conv_.kind == 'i';
    int base = 10;
    if (conv_.kind == 'x' || conv_.kind == 'X')
        base = 16;
    else if (conv_.kind == 'o')
        base = 8;
    if (!isSigned && negative) {
        // Unsigned conversions show the 32-bit pattern, as the string table expects of int.
        magnitude = static_cast<unsigned int>(-static_cast<long long>(magnitude));
        negative = false;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, res.ptr);
    if (conv_.kind == 'X')
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (conv_.precision >= 0) {
        // As in printf, zero with a precision of 0 has no digits at all.
        if (conv_.precision == 0 && magnitude == 0)
            digits.clear();
        if (static_cast<int>(digits.size()) < conv_.precision)
            digits.insert(0, static_cast<size_t>(conv_.precision) - digits.size(), '0');
    }
    std::string prefix;
    if (negative)
        prefix = '-';
    else if (isSigned && conv_.plus)
        prefix = '+';
    else if (isSigned && conv_.space)
        prefix = ' ';
    if (conv_.alt && base == 16 && magnitude != 0)
        prefix += conv_.kind == 'X' ? "0X" : "0x";
    Conversion padConv = conv_;
    // A precision switches zero filling off: "%08.3d" with 5 gives "005" after five spaces.
    if (conv_.precision >= 0)
        padConv.zero = false;
    return Pad(Widen(prefix + digits), padConv, true);
}

std::u16string FormatFloat(const CString::FormatArg& arg, const Conversion& conv_) {
    double v = 0;
    if (auto* d = std::get_if<double>(&arg))
        v = *d;
    else if (auto* i = std::get_if<long long>(&arg))
        v = static_cast<double>(*i);
    else if (auto* u = std::get_if<unsigned long long>(&arg))
        v = static_cast<double>(*u);
    std::string body =
        kvx::FormatReadable(v, conv_.kind, conv_.precision < 0 ? 6 : conv_.precision);
    // The sign is judged on the finished text: "%+.2f" with -0.001 reads "0.00" by now and becomes
    // "+0.00".
    if (body[0] != '-') {
        if (conv_.plus)
            body.insert(body.begin(), '+');
        else if (conv_.space)
            body.insert(body.begin(), ' ');
    }
    return Pad(Widen(body), conv_, true);
}

} // namespace

// Takes arguments strictly in order and converts by the type each one holds, so a letter that does
// not match its argument still reads a valid value. Extra arguments are ignored.
CString CString::FormatV(const CString& format, const std::vector<FormatArg>& args) {
    const std::u16string& f = format.m_s;
    std::u16string out;
    size_t next = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') {
            out += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        Conversion conv_;
        const size_t start = i;
        size_t j = i + 1;
        // Flags may come in any order. A leading 0 is taken here, so the width below starts at its
        // first other digit.
        for (; j < f.size(); ++j) {
            char16_t c = f[j];
            if (c == u'-')
                conv_.left = true;
            else if (c == u'+')
                conv_.plus = true;
            else if (c == u' ')
                conv_.space = true;
            else if (c == u'#')
                conv_.alt = true;
            else if (c == u'0')
                conv_.zero = true;
            else
                break;
        }
        // The -1 start is replaced at the first digit: "%12d" goes from -1 to 1, then to 12.
        for (; j < f.size() && f[j] >= u'0' && f[j] <= u'9'; ++j)
            conv_.width = (conv_.width < 0 ? 0 : conv_.width * 10) + (f[j] - u'0');
        if (j < f.size() && f[j] == u'.') {
            // A point with no digits after it means precision 0.
            conv_.precision = 0;
            for (++j; j < f.size() && f[j] >= u'0' && f[j] <= u'9'; ++j)
                conv_.precision = conv_.precision * 10 + (f[j] - u'0');
        }
        // Size letters such as l and h carry no information here, since the argument knows its own
        // type.
        while (j < f.size() && (f[j] == u'l' || f[j] == u'h' || f[j] == u'L' || f[j] == u'I'))
            ++j;
        if (j >= f.size()) {
            out.append(f, i, std::u16string::npos); // a dangling % stands as written
            break;
        }
        conv_.kind = static_cast<char>(f[j]);
        // Leaves i on the conversion letter, which the loop's own step then passes; start still
        // marks the '%' for the default case.
        i = j;
        if (next >= args.size())
            continue; // a missing argument prints nothing
        const FormatArg& arg = args[next++];
        switch (conv_.kind) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            out += FormatInteger(arg, conv_);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            out += FormatFloat(arg, conv_);
            break;
        case 'c': {
            std::u16string ch;
            if (auto* v = std::get_if<long long>(&arg))
                ch = std::u16string(1, static_cast<char16_t>(*v));
            else if (auto* u = std::get_if<unsigned long long>(&arg))
                ch = std::u16string(1, static_cast<char16_t>(*u));
            else if (auto* s = std::get_if<std::u16string>(&arg))
                ch = s->substr(0, 1);
            out += Pad(ch, conv_, false);
            break;
        }
        case 's':
        case 'S': {
            std::u16string s;
            if (auto* str = std::get_if<std::u16string>(&arg))
                s = *str;
            else if (auto* d = std::get_if<double>(&arg))
                s = Widen(kvx::FormatDouble(*d, 'g', 6));
            else
                s = FormatInteger(arg, Conversion{.kind = 'd'});
            // For text, precision is a maximum length: "%.3s" with "abcdef" gives "abc". The cut
            // comes before padding, so the width still holds.
            if (conv_.precision >= 0 && static_cast<int>(s.size()) > conv_.precision)
                s.resize(static_cast<size_t>(conv_.precision));
            out += Pad(s, conv_, false);
            break;
        }
        default:
            // With the single argument 5, "%y %d" gives "%y 5".
            --next; // unknown conversion: print it as written, keep the argument
            out.append(f, start, j - start + 1);
            break;
        }
    }
    return CString(std::move(out));
}
