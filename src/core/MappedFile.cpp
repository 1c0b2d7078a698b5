/*
 * Maps a whole regular file read-only for the life of the object and lets a front-to-back reader
 * give back the pages it has passed. The descriptor stays open until the destructor, for an empty
 * file too.
 */
#include "core/MappedFile.h"

#include "core/Exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CMappedFile::CMappedFile(const std::string& path) {
    // Without O_NONBLOCK a FIFO nobody writes to would hold the open for ever.
    m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw CFileException(errno == ENOENT   ? CFileException::fileNotFound
                             : errno == EACCES ? CFileException::accessDenied
                                               : CFileException::genericException,
                             path, errno);
    struct stat st {};
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        close(m_fd);
        throw CFileException(folder ? CFileException::accessDenied
                                    : CFileException::genericException,
                             path, folder ? EISDIR : EINVAL);
    }
    m_size = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file keeps m_data null and Bytes gives an empty
    // view.
    if (m_size == 0)
        return;
    void* p = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (p == MAP_FAILED) {
        const int err = errno;
        // The destructor does not run when a constructor throws, so the descriptor is closed by
        // hand.
        close(m_fd);
        throw CFileException(CFileException::genericException, path, err);
    }
    m_data = static_cast<const char*>(p);
    madvise(p, m_size, MADV_SEQUENTIAL);
}

CMappedFile::~CMappedFile() {
    if (m_data)
        munmap(const_cast<char*>(m_data), m_size);
    close(m_fd);
}

void CMappedFile::Release(size_t offset) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounded down so that the page holding offset stays: with 4096-byte pages, 10000 gives 8192.
    // m_released keeps earlier pages from being released again.
    const size_t end = offset / page * page;
    if (m_data && end > m_released) {
        madvise(const_cast<char*>(m_data) + m_released, end - m_released, MADV_DONTNEED);
        m_released = end;
    }
}
