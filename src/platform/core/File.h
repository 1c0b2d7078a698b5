#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A binary file on disk. Opening failures raise CFileException.
class CFile {
public:
    enum Mode { modeRead, modeWrite };
    CFile() = default;
    CFile(const std::string& path, Mode mode) { Open(path, mode); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    void Open(const std::string& path, Mode mode);
    bool IsOpen() const { return m_fp != nullptr; }
    // Reads up to count bytes; returns how many were read.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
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
};
