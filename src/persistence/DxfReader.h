#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The group-code pairs of a DXF file, one at a time, straight from the bytes.
// ASCII: nothing is copied, no line is longer than the file. Binary (after its
// sentinel, typed values): text is read in place and numbers are written out
// as the text an ASCII file would hold, so that both read alike. A broken pair
// ends the file as an error rather than a guess.
class CDxfReader {
public:
    explicit CDxfReader(std::string_view bytes);

    // The next pair; false at the end of the bytes. A code that is not a whole
    // number, or a code without its value, raises CArchiveException saying
    // so, and where.
    bool Next();
    // Steps back one pair, so that the next Next() gives the current pair again.
    void PutBack() { m_again = true; }
    bool HasPutBack() const { return m_again; }
    // Reads on from the offset, counting that many lines before it (ASCII: a
    // split reader starts at a line's beginning).
    void Seek(size_t pos, size_t line) {
        m_pos = pos;
        m_line = line;
        m_again = false;
    }
    // Where the current pair's code line begins (its first byte in binary).
    size_t PairStart() const { return m_pairStart; }

    int Code() const { return m_code; }
    // The value line without its line end; text keeps its leading blanks.
    std::string_view Value() const { return m_value; }
    bool Is(int code, std::string_view value) const { return m_code == code && m_value == value; }
    // Numbers read locale-free; an unreadable number reads as 0.
    double Real() const;
    long long Integer() const;
    size_t Line() const { return m_line; }
    bool IsBinary() const { return m_binary; }
    // "line N", or in a binary file "byte N".
    std::string Where(size_t line = 0) const;
    // How far into the bytes the reader has come.
    size_t Position() const { return m_pos; }
    size_t Left() const { return m_bytes.size() - m_pos; }

private:
    std::string_view TakeLine();
    bool NextBinary();
    [[noreturn]] void BinaryBroken(const char* what) const;
    // Room for a number's text that stays where it is while the import runs.
    char* Room(size_t size);

    std::string_view m_bytes;
    size_t m_pos = 0;
    size_t m_line = 0;
    int m_code = 0;
    std::string_view m_value;
    bool m_again = false;
    bool m_binary = false;
    bool m_shortCodes = false; // binary files before release 13: one-byte codes
    size_t m_pairStart = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkLeft = 0;
};

// A value line as a number, locale-free; what is unreadable reads as 0.
double DxfReal(std::string_view value);
long long DxfInteger(std::string_view value);

// The bytes look like a DXF file: binary by its sentinel, or ASCII with, after
// blanks and comments, a 0 group opening a SECTION.
bool LooksLikeDxf(std::string_view bytes);
// A line of an ASCII file without the blanks before and after it and its
// carriage return.
std::string_view DxfTrimmed(std::string_view line);
