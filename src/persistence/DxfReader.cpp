/*
 * Splits DXF bytes into group codes and values and turns value text into numbers. The constructor
 * settles ASCII or binary by the sentinel and, for binary, the width of the codes; Next() then
 * runs its line loop or hands over to NextBinary(), and both leave their result in m_code and
 * m_value. Values are views into the caller's bytes or the reader's own chunks, so they last no
 * longer than those do. A malformed pair throws, whereas an unreadable number becomes 0.
 */
#include "persistence/DxfReader.h"

#include "core/Exceptions.h"
#include "core/Numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// The explicit length keeps the closing zero byte, at which a plain literal would stop.
constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};
constexpr size_t kChunk = 64 * 1024;

// The release a binary file names in its $ACADVER, found as a peer does: in
// its first kilobyte, the value after a one- or two-byte code.
bool HasShortCodes(std::string_view bytes) {
    const size_t at = bytes.substr(0, 1024).find(std::string_view("$ACADVER\0", 9));
    if (at == std::string_view::npos)
        return true;
    // The name and its zero byte take 9 bytes, so at + 9 holds the group code and at + 10 the
    // version text if that code is one byte wide. With a two-byte code, at + 10 is the code's high
    // byte rather than an 'A', and the text starts one further on.
    size_t value = at + 10;
    if (value < bytes.size() && bytes[value] != 'A')
        ++value;
    const std::string_view version = bytes.substr(std::min(value, bytes.size()), 6);
    // Equal lengths make the text comparison follow the release order: "AC1009" means short codes,
    // "AC1015" long ones. A cut-off version counts as short.
    return version.size() < 6 || version <= "AC1009";
}

enum class Kind { text, real, int16, int32, int64, byte, chunk };

// A binary value carries no type of its own, so the code alone decides how many bytes are
// consumed. A range wrong here would put the reader out of step for the rest of the file.
Kind KindOf(int code) {
    if ((code >= 310 && code <= 319) || code == 1004)
        return Kind::chunk;
    if ((code >= 10 && code < 60) || (code >= 110 && code < 150) || (code >= 210 && code < 240) ||
        (code >= 460 && code < 470) || (code >= 1010 && code < 1060))
        return Kind::real;
    if ((code >= 60 && code < 80) || (code >= 170 && code < 180) || (code >= 270 && code < 290) ||
        (code >= 370 && code < 390) || (code >= 400 && code < 410) || (code >= 1060 && code < 1071))
        return Kind::int16;
    if ((code >= 90 && code < 100) || (code >= 420 && code < 460) || code == 1071)
        return Kind::int32;
    if (code >= 160 && code < 170)
        return Kind::int64;
    if (code >= 290 && code < 300)
        return Kind::byte;
    return Kind::text;
}

template <class T> T LittleEndian(const char* p) {
    using U = std::make_unsigned_t<T>;
    // Assembled byte by byte, so the host's byte order doesn't matter; the unsigned char cast
    // keeps 0xFF from sign-extending over the higher bytes.
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<U>(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

CDxfReader::CDxfReader(std::string_view bytes) : m_bytes(bytes) {
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        m_binary = true;
        m_shortCodes = HasShortCodes(bytes);
        m_pos = kBinarySentinel.size();
    }
}

std::string CDxfReader::Where(size_t line) const {
    if (m_binary)
        return "byte " + std::to_string(m_pairStart);
    return "line " + std::to_string(line ? line : m_line);
}

void CDxfReader::BinaryBroken(const char* what) const {
    throw CArchiveException(CArchiveException::badClass,
                            CString("byte " + std::to_string(m_pairStart) + ": " + what));
}

// Chunks are added but never resized or freed while the reader lives, so views handed out earlier
// stay valid. m_chunkLeft starts at 0, which makes the first call allocate before back() is used.
// The size must not exceed kChunk; the callers ask for 32 and 24.
char* CDxfReader::Room(size_t size) {
    if (size > m_chunkLeft) {
        m_chunks.push_back(std::make_unique<char[]>(kChunk));
        m_chunkLeft = kChunk;
    }
    char* at = m_chunks.back().get() + (kChunk - m_chunkLeft);
    m_chunkLeft -= size;
    return at;
}

bool CDxfReader::NextBinary() {
    if (m_pos >= m_bytes.size())
        return false;
    m_pairStart = m_pos;
    const char* p = m_bytes.data();
    const size_t size = m_bytes.size();
    const auto need = [&](size_t n) {
        if (size - m_pos < n)
            BinaryBroken("the file ends inside a group");
    };
    if (m_shortCodes) {
        need(1);
        m_code = static_cast<unsigned char>(p[m_pos++]);
        // 255 announces a two-byte code: the bytes FF E9 03 give 0x03E9, which is 1001.
        if (m_code == 255) {
            need(2);
            m_code = LittleEndian<std::uint16_t>(p + m_pos);
            m_pos += 2;
        }
    } else {
        need(2);
        m_code = LittleEndian<std::uint16_t>(p + m_pos);
        m_pos += 2;
    }
    // Counts pairs here, not lines; messages use the byte offset instead.
    ++m_line;
    char* text = nullptr;
    size_t length = 0;
    switch (KindOf(m_code)) {
    case Kind::text: {
        const void* nul = std::memchr(p + m_pos, 0, size - m_pos);
        if (!nul)
            BinaryBroken("a text without its end");
        const size_t n = static_cast<const char*>(nul) - (p + m_pos);
        m_value = std::string_view(p + m_pos, n);
        m_pos += n + 1;
        return true;
    }
    case Kind::chunk: {
        need(1);
        // One length byte, so a chunk holds at most 255 bytes, passed on raw.
        const size_t n = static_cast<unsigned char>(p[m_pos++]);
        need(n);
        m_value = std::string_view(p + m_pos, n);
        m_pos += n;
        return true;
    }
    case Kind::real: {
        need(8);
        const double v = std::bit_cast<double>(LittleEndian<std::uint64_t>(p + m_pos));
        m_pos += 8;
        // Shortest text that reads back as the same double.
        text = Room(32);
        length = std::to_chars(text, text + 32, v).ptr - text;
        break;
    }
    case Kind::int16:
    case Kind::int32:
    case Kind::int64:
    case Kind::byte: {
        const Kind kind = KindOf(m_code);
        const size_t n = kind == Kind::int16   ? 2
                         : kind == Kind::int32 ? 4
                         : kind == Kind::int64 ? 8
                                               : 1;
        need(n);
        // The wider integers are signed, the single byte is not: FF FF reads as -1, a lone FF as
        // 255.
        const long long v = n == 2   ? LittleEndian<std::int16_t>(p + m_pos)
                            : n == 4 ? LittleEndian<std::int32_t>(p + m_pos)
                            : n == 8 ? LittleEndian<std::int64_t>(p + m_pos)
                                     : static_cast<unsigned char>(p[m_pos]);
        m_pos += n;
        text = Room(24);
        length = std::to_chars(text, text + 24, v).ptr - text;
        break;
    }
    }
    m_value = std::string_view(text, length);
    return true;
}

std::string_view CDxfReader::TakeLine() {
    const char* begin = m_bytes.data() + m_pos;
    const size_t left = m_bytes.size() - m_pos;
    const void* nl = std::memchr(begin, '\n', left);
    size_t length = nl ? static_cast<const char*>(nl) - begin : left;
    m_pos += nl ? length + 1 : length;
    ++m_line;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    return {begin, length};
}

bool CDxfReader::Next() {
    // The pair put back is still in m_code and m_value, so nothing is read again.
    if (m_again) {
        m_again = false;
        return true;
    }
    if (m_binary)
        return NextBinary();
    // Blank lines between pairs (a file's last line end, padding) are no pair.
    while (m_pos < m_bytes.size()) {
        // Set anew after each blank line skipped, so it ends up on the code line itself.
        m_pairStart = m_pos;
        const std::string_view code = DxfTrimmed(TakeLine());
        if (code.empty())
            continue;
        int value = 0;
        const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
        // The end check refuses a partly numeric line: "10x" would otherwise pass as 10.
        if (ec != std::errc() || end != code.data() + code.size())
            throw CArchiveException(
                CArchiveException::badClass,
                CString("line " + std::to_string(m_line) + ": the group code \"" +
                        std::string(code.substr(0, 40)) + "\" is not a number"));
        // An empty value line is fine, a missing one is not: "1\n\n" gives code 1 with an empty
        // value, "1\n" throws.
        if (m_pos >= m_bytes.size())
            throw CArchiveException(CArchiveException::badClass,
                                    CString("line " + std::to_string(m_line) + ": the group code " +
                                            std::to_string(value) + " has no value line"));
        m_code = value;
        m_value = TakeLine();
        return true;
    }
    return false;
}

double CDxfReader::Real() const {
    return DxfReal(m_value);
}

long long CDxfReader::Integer() const {
    return DxfInteger(m_value);
}

double DxfReal(std::string_view text) {
    const std::string_view s = DxfTrimmed(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing characters are ignored: "2.5mm" reads as 2.5.
    if (ec == std::errc())
        return value;
    // A leading '+' and the forms from_chars leaves to the general parser.
    return kvx::ParseDouble(s).value_or(0.0);
}

long long DxfInteger(std::string_view text) {
    std::string_view s = DxfTrimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12.0" already ends here with 12, as parsing stops at the point; ".5" or a number too big
    // for long long goes on below.
    if (ec == std::errc())
        return value;
    // Some writers put a real where an integer belongs.
    const double d = DxfReal(text);
    // Casting a double outside the range of long long is undefined, hence the limits just inside
    // 2^63. NaN fails both comparisons and gives 0.
    return d > -9e18 && d < 9e18 ? static_cast<long long>(d) : 0;
}

bool LooksLikeDxf(std::string_view bytes) {
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel)
        return true;
    // The first pair that isn't a 999 comment decides. A pair cut off by the 4096-byte limit
    // throws, which counts as no.
    CDxfReader reader(bytes.substr(0, 4096));
    try {
        while (reader.Next()) {
            if (reader.Code() == 999)
                continue;
            return reader.Code() == 0 && DxfTrimmed(reader.Value()) == "SECTION";
        }
    } catch (const CArchiveException&) {
    }
    return false;
}

std::string_view DxfTrimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
