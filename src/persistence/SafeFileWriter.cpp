#include "persistence/SafeFileWriter.h"

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <cerrno>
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
    close(fd);

    try {
        if (!moded)
            FailWith(errno, path);
        CFile file(temp, CFile::modeWrite);
        {
            CArchive ar(file, CArchive::store);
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
