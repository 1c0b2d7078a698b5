#include "persistence/SafeFileWriter.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/File.h"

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

// The file a path finally names: symbolic links followed, the last one
// possibly dangling (a new file is then made where it points).
std::string FinalName(const std::string& path) {
    std::string at = path;
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            FailWith(n < 0 ? errno : ENAMETOOLONG, path);
        const std::string next(target.data(), static_cast<size_t>(n));
        at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
    }
    FailWith(ELOOP, path);
}

void WriteThrough(CFile& file, const std::function<void(CArchive&)>& write,
                  const std::function<void(std::uint64_t)>& onWrite) {
    CArchive ar(file, CArchive::store);
    ar.m_onFileWrite = onWrite;
    write(ar);
    ar.Close();
}

// A character device or a FIFO (a pipe, /dev/stdout, /dev/null) takes the
// bytes as they come: there is nothing to rename over it.
void WriteDirectly(const std::string& path, const std::function<void(CArchive&)>& write) {
    // A FIFO nobody reads from refuses at once instead of waiting for ever.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        FailWith(errno, path);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        close(fd);
        FailWith(EINVAL, path);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    CFile file;
    try {
        file.Adopt(fd, path);
    } catch (...) {
        close(fd);
        throw;
    }
    WriteThrough(file, write, nullptr);
    file.Close();
}

// A file that may be replaced: write permission for this user, and a write
// bit for someone, so that a read-only file stays read-only for root too.
void RequireWritable(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0)
        FailWith(EACCES, path);
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        FailWith(errno, path);
}

// The folder's entry for the new file reaches the disk as well.
void SyncFolder(const std::string& folder, const std::string& path) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int failed = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    close(fd);
    if (failed)
        FailWith(failed, path);
}

} // namespace

void WriteFileSafely(const std::string& path, const std::function<void(CArchive&)>& write) {
    if (path.empty() || NameOf(path).empty())
        FailWith(EINVAL, path);
    struct stat target {};
    const bool exists = stat(path.c_str(), &target) == 0;
    if (!exists && errno != ENOENT)
        FailWith(errno, path);
    if (exists && S_ISDIR(target.st_mode))
        FailWith(EISDIR, path);
    if (exists && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)))
        return WriteDirectly(path, write);
    // A block device, a socket: no place for a drawing.
    if (exists && !S_ISREG(target.st_mode))
        FailWith(EINVAL, path);
    if (exists)
        RequireWritable(path, target);

    // A symbolic link stays; the file it names is the one replaced.
    const std::string real = FinalName(path);
    const std::string folder = FolderOf(real);
    std::string pattern = folder + "/." + NameOf(real) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        FailWith(errno, path);
    const std::string temp(name.data());
    const mode_t mode = exists ? (target.st_mode & 07777) : NewFileMode();
    CFile file;
    try {
        if (fchmod(fd, mode) != 0)
            FailWith(errno, path);
        // The descriptor that made the file writes it: no second open by name.
        file.Adopt(fd, temp);
    } catch (...) {
        close(fd);
        std::remove(temp.c_str());
        throw;
    }

    try {
        // The disk writes while the rest is being made, so the flush at the
        // end waits for the last few megabytes only.
        std::uint64_t started = 0;
        WriteThrough(file, write, [fd, &started](std::uint64_t written) {
            if (written - started >= kWriteOutStep) {
                StartWriteOut(fd, started, written - started);
                started = written;
            }
        });
        file.Flush();
        file.Close();
        if (std::rename(temp.c_str(), real.c_str()) != 0)
            FailWith(errno, path);
        SyncFolder(folder, path);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
}
