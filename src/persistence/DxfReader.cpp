#include "persistence/DxfReader.h"

#include "core/Exceptions.h"
#include "core/Numbers.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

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
    if (m_again) {
        m_again = false;
        return true;
    }
    // Blank lines between pairs (a file's last line end, padding) are no pair.
    while (m_pos < m_bytes.size()) {
        const std::string_view code = Trimmed(TakeLine());
        if (code.empty())
            continue;
        int value = 0;
        const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
        if (ec != std::errc() || end != code.data() + code.size())
            throw CArchiveException(
                CArchiveException::badClass,
                CString("line " + std::to_string(m_line) + ": the group code \"" +
                        std::string(code.substr(0, 40)) + "\" is not a number"));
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
    const std::string_view s = Trimmed(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc())
        return value;
    // A leading '+' and the forms from_chars leaves to the general parser.
    return kvx::ParseDouble(s).value_or(0.0);
}

long long DxfInteger(std::string_view text) {
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc())
        return value;
    // Some writers put a real where an integer belongs.
    const double d = DxfReal(text);
    return d > -9e18 && d < 9e18 ? static_cast<long long>(d) : 0;
}

bool LooksLikeDxf(std::string_view bytes) {
    CDxfReader reader(bytes.substr(0, 4096));
    try {
        while (reader.Next()) {
            if (reader.Code() == 999)
                continue;
            return reader.Code() == 0 && Trimmed(reader.Value()) == "SECTION";
        }
    } catch (const CArchiveException&) {
    }
    return false;
}
