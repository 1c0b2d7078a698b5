#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A regular file mapped for reading; the mapping ends with the object.
// Opening failures raise CFileException, as CFile's do.
class CMappedFile {
public:
    explicit CMappedFile(const std::string& path);
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    std::string_view Bytes() const { return {m_data ? m_data : "", m_data ? m_size : 0}; }
    // Lets the pages before the offset go: the file and the drawing it becomes
    // are then not both in memory. A page read again comes back from the file.
    void Release(size_t offset);

private:
    int m_fd = -1;
    const char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_released = 0;
};
