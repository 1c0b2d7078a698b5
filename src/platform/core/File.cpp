/*
 * Wraps a stdio stream and turns its failures into CFileException with a cause drawn from errno.
 * Write may leave bytes in the stream's buffer, so a full disk can show up only in Flush or Close;
 * a writer must call one of them to learn of it, since the destructor closes silently.
 */
#include "platform/core/File.h"

#include "platform/core/Exceptions.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
CFileException::Cause CauseOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return CFileException::accessDenied;
    case ENOSPC:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}
} // namespace

CFile::~CFile() {
    if (m_fp)
        std::fclose(m_fp);
}

void CFile::Open(const std::string& path, Mode mode) {
    Close();
    m_path = path;
    m_mode = mode;
    m_fp = std::fopen(path.c_str(), mode == modeRead ? "rb" : "wb");
    if (!m_fp)
        throw CFileException(CauseOf(errno), path, errno);
    // fopen can open a folder for reading, and only the first read would fail; it is refused here
    // instead.
    if (mode == modeRead) {
        struct stat st {};
        if (fstat(fileno(m_fp), &st) == 0 && S_ISDIR(st.st_mode)) {
            Close();
            throw CFileException(CFileException::accessDenied, path, EISDIR);
        }
    }
}

size_t CFile::Read(void* buffer, size_t count) {
    if (!m_fp || count == 0)
        return 0;
    size_t n = std::fread(buffer, 1, count, m_fp);
    // A short count alone is just the end of the file; the stream's error flag tells a real
    // failure apart.
    if (n < count && std::ferror(m_fp))
        throw CFileException(CFileException::genericException, m_path, errno);
    return n;
}

void CFile::Write(const void* buffer, size_t count) {
    if (!m_fp)
        throw CFileException(CFileException::genericException, m_path);
    if (count && std::fwrite(buffer, 1, count, m_fp) != count)
        throw CFileException(CauseOf(errno), m_path, errno);
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (!m_fp || fstat(fileno(m_fp), &st) != 0)
        return 0;
    // Bytes still in the stream's buffer are not counted, whereas GetPosition includes them.
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::GetPosition() const {
    if (!m_fp)
        return 0;
    long p = std::ftell(m_fp);
    return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

void CFile::Flush() {
    if (!m_fp)
        return;
    // fflush must come first: fsync only reaches what the kernel already has.
    if (std::fflush(m_fp) != 0 || (m_mode == modeWrite && fsync(fileno(m_fp)) != 0))
        throw CFileException(CauseOf(errno), m_path, errno);
}

void CFile::Close() {
    if (!m_fp)
        return;
    std::FILE* fp = m_fp;
    // Cleared before closing, so that after a throw the destructor does not close the stream
    // again.
    m_fp = nullptr;
    if (std::fclose(fp) != 0 && m_mode == modeWrite)
        throw CFileException(CauseOf(errno), m_path, errno);
}
