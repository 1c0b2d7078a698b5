#include "persistence/SafeFileWriter.h"

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::uint64_t kWriteOutStep = 4 << 20;

// Asks the kernel to start writing a range to the disk, without waiting. Only
// a hint: where it is not supported the final flush does all the work.
void StartWriteOut(int fd, std::uint64_t offset, std::uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)length;
#endif
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

[[noreturn]] void FailWith(int err, const std::string& path) {
    CFileException::Cause cause = CFileException::genericException;
    if (err == ENOENT || err == ENOTDIR)
        cause = CFileException::fileNotFound;
    else if (err == EACCES || err == EPERM || err == EROFS)
        cause = CFileException::accessDenied;
    else if (err == ENOSPC)
        cause = CFileException::diskFull;
    throw CFileException(cause, path, err);
}

} // namespace

void WriteFileSafely(const std::string& path, const std::function<void(CArchive&)>& write) {
    if (path.empty() || NameOf(path).empty())
        FailWith(EINVAL, path);
    struct stat target {};
    const bool exists = stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode))
        FailWith(EISDIR, path);

    std::string pattern = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        FailWith(errno, path);
    const std::string temp(name.data());
    const mode_t mode = exists ? (target.st_mode & 07777) : NewFileMode();
    const bool moded = fchmod(fd, mode) == 0;
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() { close(fd); }
    } closeOnExit{fd};

    try {
        if (!moded)
            FailWith(errno, path);
        CFile file(temp, CFile::modeWrite);
        {
            // The disk writes while the rest is being made, so the flush at the
            // end waits for the last few megabytes only; the descriptor from
            // mkstemp names the same file. (Declared before the archive, whose
            // destructor may still flush.)
            std::uint64_t started = 0;
            CArchive ar(file, CArchive::store);
            ar.m_onFileWrite = [fd, &started](std::uint64_t written) {
                if (written - started >= kWriteOutStep) {
                    StartWriteOut(fd, started, written - started);
                    started = written;
                }
            };
            write(ar);
            ar.Close();
        }
        file.Flush();
        file.Close();
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            FailWith(errno, path);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
}
