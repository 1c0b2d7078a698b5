#pragma once

#include <cstddef>
#include <string_view>

// The group-code pairs of an ASCII DXF file, one at a time, straight from the
// bytes: nothing is copied, no line is longer than the file, and a broken pair
// ends the file as an error rather than a guess.
class CDxfReader {
public:
    explicit CDxfReader(std::string_view bytes) : m_bytes(bytes) {}

    // The next pair; false at the end of the bytes. A code that is not a whole
    // number, or a code without its value line, raises CArchiveException
    // saying so, with the line.
    bool Next();
    // Steps back one pair, so that the next Next() gives the current pair again.
    void PutBack() { m_again = true; }

    int Code() const { return m_code; }
    // The value line without its line end; text keeps its leading blanks.
    std::string_view Value() const { return m_value; }
    bool Is(int code, std::string_view value) const { return m_code == code && m_value == value; }
    // Numbers read locale-free; an unreadable number reads as 0.
    double Real() const;
    long long Integer() const;
    size_t Line() const { return m_line; }
    // How far into the bytes the reader has come.
    size_t Position() const { return m_pos; }
    size_t Left() const { return m_bytes.size() - m_pos; }

private:
    std::string_view TakeLine();

    std::string_view m_bytes;
    size_t m_pos = 0;
    size_t m_line = 0;
    int m_code = 0;
    std::string_view m_value;
    bool m_again = false;
};

// A value line as a number, locale-free; what is unreadable reads as 0.
double DxfReal(std::string_view value);
long long DxfInteger(std::string_view value);

// The bytes look like an ASCII DXF file: after blanks and comments, a 0 group
// opening a SECTION.
bool LooksLikeDxf(std::string_view bytes);
