/*
 * Reads or writes a file through a stdio stream and turns system errors into CFileException with
 * the path and errno. Open and Adopt first close what was open, then set the path and mode that
 * later calls use for their checks and error reports. Reading is bounded by the size taken at
 * opening: Read counts m_readLeft down from it, while GetLength goes on giving the full figure.
 */
#include "core/File.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

// Ignores the result of fclose, since a destructor must not throw; a writer learns of a failed
// last write by calling Close itself.
CFile::~CFile() {
    if (m_fp)
        std::fclose(m_fp);
}

void CFile::Open(const std::string& path, Mode mode) {
    Close();
    m_path = path;
    m_mode = mode;
    if (mode == modeWrite) {
        m_fp = std::fopen(path.c_str(), "wb");
        if (!m_fp)
            throw CFileException(CauseOf(errno), path, errno);
        return;
    }
    // Without O_NONBLOCK a FIFO nobody writes to would hold the open for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw CFileException(CauseOf(errno), path, errno);
    struct stat st {};
    // A folder opens for reading without an error, so it has to be caught here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        throw CFileException(err == EISDIR ? CFileException::accessDenied
                                           : CFileException::genericException,
                             path, err);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fp = fdopen(fd, "rb");
    if (!m_fp) {
        // close may change errno, so it is saved first.
        const int err = errno;
        close(fd);
        throw CFileException(CauseOf(err), path, err);
    }
    m_readLeft = m_openLength = static_cast<std::uint64_t>(st.st_size);
}

// When fdopen fails it leaves fd open and m_fp stays null, so the caller still has to close fd.
void CFile::Adopt(int fd, const std::string& path) {
    Close();
    m_path = path;
    m_mode = modeWrite;
    m_fp = fdopen(fd, "wb");
    if (!m_fp)
        throw CFileException(CauseOf(errno), path, errno);
}

size_t CFile::Read(void* buffer, size_t count) {
    if (!m_fp || m_mode != modeRead)
        return 0;
    // With 10 bytes left, a request for 64 becomes 10.
    count = static_cast<size_t>(std::min<std::uint64_t>(count, m_readLeft));
    if (count == 0)
        return 0;
    size_t n = std::fread(buffer, 1, count, m_fp);
    // A short count without a stream error means the file shrank after opening; it is returned as
    // it is.
    if (n < count && std::ferror(m_fp))
        throw CFileException(CFileException::genericException, m_path, errno);
    m_readLeft -= n;
    return n;
}

void CFile::Write(const void* buffer, size_t count) {
    if (!m_fp)
        throw CFileException(CFileException::genericException, m_path);
    if (count && std::fwrite(buffer, 1, count, m_fp) != count)
        throw CFileException(CauseOf(errno), m_path, errno);
}

std::uint64_t CFile::GetLength() const {
    if (m_fp && m_mode == modeRead)
        return m_openLength;
    struct stat st {};
    if (!m_fp || fstat(fileno(m_fp), &st) != 0)
        return 0;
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
    // The order matters: fsync covers only what fflush has already handed to the system.
    if (std::fflush(m_fp) != 0 || (m_mode == modeWrite && fsync(fileno(m_fp)) != 0))
        throw CFileException(CauseOf(errno), m_path, errno);
}

void CFile::Close() {
    if (!m_fp)
        return;
    std::FILE* fp = m_fp;
    // Cleared before fclose, which ends the stream even when it fails, so that the destructor
    // cannot close it again.
    m_fp = nullptr;
    if (std::fclose(fp) != 0 && m_mode == modeWrite)
        throw CFileException(CauseOf(errno), m_path, errno);
}
