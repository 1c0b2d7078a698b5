#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A binary file on disk. Opening failures raise CFileException. Only regular
// files open for reading (a device, a FIFO or a socket could go on for ever or
// never answer), and reading ends at the size the file had when it opened.
class CFile {
public:
    enum Mode { modeRead, modeWrite };
    CFile() = default;
    CFile(const std::string& path, Mode mode) { Open(path, mode); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    void Open(const std::string& path, Mode mode);
    // Takes over a descriptor open for writing (the file's owner made it);
    // it is closed with the file. On failure it stays the caller's.
    void Adopt(int fd, const std::string& path);
    bool IsOpen() const { return m_fp != nullptr; }
    // Reads up to count bytes; returns how many were read.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    // Reading: the size at opening, the most that can be read.
    std::uint64_t GetLength() const;
    std::uint64_t GetPosition() const;
    // Pushes written data to the disk (not only to the OS cache).
    void Flush();
    void Close();
    const std::string& GetFilePath() const { return m_path; }

private:
    std::FILE* m_fp = nullptr;
    std::string m_path;
    Mode m_mode = modeRead;
    // Reading: the bytes left of the size at opening.
    std::uint64_t m_readLeft = 0;
    std::uint64_t m_openLength = 0;
};
