#include "persistence/SafeFileWriter.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/File.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Closes a descriptor when its scope ends.
struct CDescriptor {
    int fd = -1;
    explicit CDescriptor(int fd_) : fd(fd_) {}
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor() {
        if (fd >= 0)
            close(fd);
    }
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr char kTemporarySuffix[] = "XXXXXX";
constexpr size_t kTemporaryRandom = sizeof kTemporarySuffix - 1;

// ".NAME." and six letters or digits, as mkostemp makes them for NAME.
bool IsTemporaryName(const char* entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::string e(entry);
    if (e.size() != prefix.size() + kTemporaryRandom || e.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < e.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(e[i])))
            return false;
    return true;
}

// Temporaries of earlier saves of NAME that were killed before they could
// remove them. A running save holds the lock of its temporary, and a file
// whose lock we cannot take (or that cannot be locked at all) stays: another
// program may use the same names.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int at = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        if (!IsTemporaryName(e->d_name, name))
            continue;
        CDescriptor fd(
            openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {
        }, now{};
        if (fd.fd < 0 || fstat(fd.fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
            flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        // The save that held it may have renamed it over its target meanwhile.
        if (fstatat(at, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, now))
            unlinkat(at, e->d_name, 0);
    }
    closedir(dir);
}

// A new temporary beside the target, its lock held before anyone may take it
// for stale. A cleaner that came between making and locking it has removed
// it: we then make another.
int MakeLockedTemporary(const std::string& pattern, const std::string& path, std::string& made) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            FailWith(errno, path);
        int locked;
        do
            locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat opened {
        }, now{};
        // Where the file system has no locks we write unlocked, as before.
        if (fstat(fd, &opened) == 0 && lstat(name.data(), &now) == 0 && SameFile(opened, now)) {
            made = name.data();
            return fd;
        }
        close(fd);
    }
    FailWith(EAGAIN, path);
}

void CopyBytes(int from, int to, std::uint64_t length, const std::string& path) {
    std::vector<char> buffer(1 << 20);
    for (std::uint64_t at = 0; at < length;) {
        const size_t want =
            static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), length - at));
        const ssize_t got = pread(from, buffer.data(), want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            FailWith(got < 0 ? errno : EIO, path);
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = pwrite(to, buffer.data() + put, static_cast<size_t>(got - put),
                                     static_cast<off_t>(at + static_cast<std::uint64_t>(put)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                FailWith(n < 0 ? errno : EIO, path);
            put += n;
        }
        at += static_cast<std::uint64_t>(got);
    }
}

void SyncOrFail(int fd, const std::string& path) {
    if (fsync(fd) != 0)
        FailWith(errno, path);
}

// A file with other hard links: a new file renamed over this name would part
// it from them, and they would keep the old drawing. So the old bytes go to a
// copy beside it first, flushed to disk, and the file itself is written over;
// the copy goes once the new bytes are on the disk, or once the old ones are
// back after a failure. After a crash while writing, the copy is what is left
// of the old drawing, so no later save removes it.
void WriteInPlace(const std::string& real, const std::string& path,
                  const std::function<void(CArchive&)>& write) {
    CDescriptor target(open(real.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (target.fd < 0 || fstat(target.fd, &st) != 0)
        FailWith(errno, path);
    if (!S_ISREG(st.st_mode))
        FailWith(EINVAL, path);
    const std::uint64_t oldLength = static_cast<std::uint64_t>(st.st_size);
    const std::string folder = FolderOf(real);

    std::string pattern = real + ".old-" + kTemporarySuffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    CDescriptor copy(mkostemp(name.data(), O_CLOEXEC));
    if (copy.fd < 0)
        FailWith(errno, path);
    const std::string copyName(name.data());
    try {
        CopyBytes(target.fd, copy.fd, oldLength, path);
        SyncOrFail(copy.fd, path);
        SyncFolder(folder, path);
    } catch (...) {
        std::remove(copyName.c_str());
        throw;
    }

    try {
        const int fd = dup(target.fd);
        if (fd < 0)
            FailWith(errno, path);
        CFile file;
        try {
            file.Adopt(fd, real);
        } catch (...) {
            close(fd);
            throw;
        }
        WriteThrough(file, write, nullptr);
        file.Flush();
        const off_t end = lseek(target.fd, 0, SEEK_CUR);
        if (end < 0 || ftruncate(target.fd, end) != 0)
            FailWith(errno, path);
        SyncOrFail(target.fd, path);
        file.Close();
    } catch (...) {
        // The old bytes back in place; when even that fails the copy stays.
        try {
            CopyBytes(copy.fd, target.fd, oldLength, path);
            if (ftruncate(target.fd, static_cast<off_t>(oldLength)) != 0)
                FailWith(errno, path);
            SyncOrFail(target.fd, path);
            std::remove(copyName.c_str());
        } catch (...) {
        }
        throw;
    }
    std::remove(copyName.c_str());
    SyncFolder(folder, path);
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
    // Before writing, so that a full disk gets their room back first.
    RemoveStaleTemporaries(folder, NameOf(real));
    if (exists && target.st_nlink > 1)
        return WriteInPlace(real, path, write);

    std::string temp;
    const int fd =
        MakeLockedTemporary(folder + "/." + NameOf(real) + "." + kTemporarySuffix, path, temp);
    // The lock lives as long as any descriptor of the file: this one keeps it
    // until the temporary has its final name.
    const CDescriptor lock(dup(fd));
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
