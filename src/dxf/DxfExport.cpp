#include "dxf/DxfExport.h"

#include "core/Exceptions.h"
#include "dxf/DxfText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "%.6f" of values below 2^40 in magnitude, at most 22 characters; null for
// the others. Exact: the value times 10^6 is an integer over a power of two,
// rounded half to even as printf rounds.
char* FormatFixed6(char* p, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased >= 1023 + 40)
        return nullptr;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // value * 10^6 = mantissa * 5^6 * 2^(exponent + 6); below 2^40 the shift
    // is always to the right.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 15625;
    const int right = -(exponent + 6);
    std::uint64_t units = 0;
    if (right < 120) {
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (right - 1);
        const auto odd = static_cast<unsigned>(scaled >> right) & 1;
        units = static_cast<std::uint64_t>((scaled + half - 1 + odd) >> right);
    }
    if (bits >> 63)
        *p++ = '-';
    p = std::to_chars(p, p + 16, units / 1000000).ptr;
    *p = '.';
    // The three pairs of decimals apart, not one after another.
    const auto fraction = static_cast<unsigned>(units % 1000000);
    std::memcpy(p + 1, kDigitPairs + 2 * (fraction / 10000), 2);
    std::memcpy(p + 3, kDigitPairs + 2 * (fraction / 100 % 100), 2);
    std::memcpy(p + 5, kDigitPairs + 2 * (fraction % 100), 2);
    return p + 7;
}

// "%.6f" of any value into a buffer of 400 characters.
char* FormatFixed6Any(char* p, double value) {
    if (char* end = FormatFixed6(p, value))
        return end;
    // As printf prints the values without digits.
    if (std::isnan(value)) {
        const std::string_view text = std::signbit(value) ? "-nan" : "nan";
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
    }
    // Fixed notation of 1e308 needs about 310 digits before the point.
    return std::to_chars(p, p + 400, value, std::chars_format::fixed, 6).ptr;
}

} // namespace

void AppendFixed6(std::string& out, double value) {
    char buf[400];
    out.append(buf, FormatFixed6Any(buf, value));
}

CDxfExport::CDxfExport(CArchive& ar, bool counting)
    : m_ar(ar), m_previous(ar.m_pContext), m_counting(counting) {
    ar.m_pContext = this;
    if (!counting) {
        m_buffer = std::make_unique<char[]>(kFlushAt + kSlack);
        m_put = m_buffer.get();
        m_end = m_put + kFlushAt + kSlack;
    }
}

CDxfExport::~CDxfExport() {
    m_ar.m_pContext = m_previous;
    try {
        Flush();
    } catch (...) {
        // The caller's Close reports a failing archive.
    }
}

CDxfExport& CDxfExport::Of(CArchive& ar) {
    // Asked once per entity: the exact type is a cheaper test than a cast.
    CArchiveContext* context = ar.m_pContext;
    if (!context || typeid(*context) != typeid(CDxfExport))
        throw CArchiveException(CArchiveException::genericException);
    return *static_cast<CDxfExport*>(context);
}

void CDxfExport::LongText(std::string_view text) {
    Flush();
    if (text.size() <= static_cast<size_t>(m_end - m_put)) {
        std::memcpy(m_put, text.data(), text.size());
        m_put += text.size();
        Written();
    } else {
        m_ar.Write(text.data(), text.size());
    }
}

void CDxfExport::Handle() {
    Hex(static_cast<unsigned>(TakeHandle()));
}

void CDxfExport::Hex(unsigned value) {
    if (m_counting)
        return;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int digits = (std::bit_width(value | 1u) + 3) / 4;
    char* p = m_put;
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        p[i] = kHex[value & 15];
    p[digits] = '\n';
    m_put = p + digits + 1;
    Written();
}

void CDxfExport::Double(double value) {
    if (m_counting)
        return;
    // A damaged drawing's setting; no reader takes "nan" or "inf".
    if (!std::isfinite(value))
        value = 0;
    char* p = FormatFixed6(m_put, value);
    if (!p) {
        char buf[400];
        char* end = FormatFixed6Any(buf, value);
        *end++ = '\n';
        return Text(std::string_view(buf, static_cast<size_t>(end - buf)));
    }
    *p++ = '\n';
    m_put = p;
    Written();
}

void CDxfExport::Int(long long value) {
    if (m_counting)
        return;
    char* p = std::to_chars(m_put, m_put + 24, value).ptr;
    *p++ = '\n';
    m_put = p;
    Written();
}

void CDxfExport::Int6(long long value) {
    if (m_counting)
        return;
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const auto digits = static_cast<size_t>(res.ptr - buf);
    char* p = m_put;
    for (size_t i = digits; i < 6; ++i)
        *p++ = ' ';
    std::memcpy(p, buf, digits);
    p += digits;
    *p++ = '\n';
    m_put = p;
    Written();
}

void CDxfExport::Name(const CString& text, bool nameMode) {
    if (m_counting)
        return;
    const std::u16string& units = text.str();
    if (units.size() < (kSlack - 1) / kDxfTextMaxBytesPerUnit) {
        m_put = ToDxfText(units.data(), units.size(), m_put, nameMode);
        return Written();
    }
    std::string line;
    ToDxfText(text, line, nameMode);
    Text(line);
}

namespace {

// The placeholder's name, or an empty view for an ordinary line.
std::string_view PlaceholderName(const char* line) {
    if (line[0] != '\x01')
        return {};
    const char* close = line + 1;
    while (*close && *close != '>')
        ++close;
    if (!*close || close == line + 1)
        return {};
    return std::string_view(line + 1, static_cast<size_t>(close - line - 1));
}

// The same lines, as the template holds them now.
bool SameLines(const char* const* key, const std::vector<const char*>& known,
               const char* const* lines) {
    if (key != lines)
        return false;
    for (const char* line : known)
        if (*lines++ != line)
            return false;
    return *lines == nullptr;
}

} // namespace

const std::vector<DxfTemplatePiece>& CDxfExport::Pieces(const char* const* lines) {
    // Known by the address of the array and of every line, so a template that
    // was built in place and changed is worked out anew.
    if (m_lastCompiled && SameLines(m_lastCompiled->key, m_lastCompiled->lines, lines))
        return m_lastCompiled->pieces;
    for (const auto& c : m_compiled) {
        if (SameLines(c->key, c->lines, lines)) {
            m_lastCompiled = c.get();
            return c->pieces;
        }
    }
    auto c = std::make_unique<CompiledTemplate>();
    c->key = lines;
    // Ordinary text first gathers in one string; the views into it are made
    // once it no longer grows.
    struct Span {
        size_t at = 0, size = 0;
        const char* line = nullptr;
        std::string_view name;
    };
    std::vector<Span> spans;
    for (const char* const* l = lines; *l; ++l) {
        c->lines.push_back(*l);
        const std::string_view name = PlaceholderName(*l);
        if (!name.empty()) {
            spans.push_back({0, 0, *l, name});
            continue;
        }
        if (spans.empty() || spans.back().line)
            spans.push_back({c->literals.size(), 0, nullptr, {}});
        const std::string_view text(*l);
        c->literals.append(text);
        spans.back().size += text.size();
    }
    for (const Span& span : spans) {
        if (span.line)
            c->pieces.push_back({std::string_view(span.line), span.name});
        else
            c->pieces.push_back({std::string_view(c->literals).substr(span.at, span.size), {}});
    }
    m_lastCompiled = c.get();
    m_compiled.push_back(std::move(c));
    return m_lastCompiled->pieces;
}

void CDxfExport::Flush() {
    if (m_put == m_buffer.get())
        return;
    const size_t size = static_cast<size_t>(m_put - m_buffer.get());
    m_put = m_buffer.get();
    m_ar.Write(m_buffer.get(), size);
}
