// Saving over whatever stands at the path: a file, a link, a device, a FIFO.
#include "persistence/SafeFileWriter.h"
#include "core/Archive.h"
#include "core/Exceptions.h"

#include "support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kvxtest;

namespace {

const Bytes kPayload = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

void WritePayload(const std::string& path) {
    WriteFileSafely(path, [](CArchive& ar) { ar.Write(kPayload.data(), kPayload.size()); });
}

struct stat LinkStat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The errno a refused write reports, 0 when it did not fail.
int ErrorOfWrite(const std::string& path) {
    try {
        WritePayload(path);
    } catch (const CFileException& e) {
        return e.m_osError;
    }
    return 0;
}

} // namespace

TEST(SafeFileWriterTest, AFileIsReplacedByANewOne) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    const ino_t before = LinkStat(path).st_ino;
    WritePayload(path);
    EXPECT_EQ(ReadFileBytes(path), kPayload);
    EXPECT_NE(LinkStat(path).st_ino, before); // renamed over, never written in place
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"drawing.korvexDWG"});
}

TEST(SafeFileWriterTest, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    struct Case {
        const char* name;
        const char* linkTo; // relative to the folder
        bool targetExists;
    } cases[] = {
        {"link into a subfolder", "sub/real.korvexDWG", true},
        {"link to a link", "second", true},
        {"dangling link", "sub/new.korvexDWG", false},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        std::filesystem::create_directory(folder.path() / "sub");
        const std::string real = folder / (c.targetExists ? "sub/real.korvexDWG" : c.linkTo);
        if (c.targetExists)
            WriteFileBytes(real, Bytes{'o', 'l', 'd'});
        std::filesystem::create_symlink("sub/real.korvexDWG", folder.path() / "second");
        const std::string link = folder / "link.korvexDWG";
        std::filesystem::create_symlink(c.linkTo, link);
        WritePayload(link);
        EXPECT_TRUE(S_ISLNK(LinkStat(link).st_mode)) << c.name;
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), c.linkTo) << c.name;
        EXPECT_TRUE(S_ISREG(LinkStat(real).st_mode)) << c.name;
        EXPECT_EQ(ReadFileBytes(real), kPayload) << c.name;
        auto names = folder.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"link.korvexDWG", "second", "sub"})) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "sub"),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name;
    }
}

// Device nodes can be made by root only; elsewhere the FIFO cases still run.
TEST(SafeFileWriterTest, ADeviceIsWrittenDirectlyAndStaysADevice) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    CTempFolder folder;
    const std::string null = folder / "null", full = folder / "full";
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    WritePayload(null);
    EXPECT_TRUE(S_ISCHR(LinkStat(null).st_mode));
    EXPECT_EQ(LinkStat(null).st_rdev, makedev(1, 3));
    // A device that takes nothing fails the save, and stays what it was.
    EXPECT_EQ(ErrorOfWrite(full), ENOSPC);
    EXPECT_TRUE(S_ISCHR(LinkStat(full).st_mode));
    EXPECT_EQ(LinkStat(full).st_rdev, makedev(1, 7));
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"full", "null"}));
}

TEST(SafeFileWriterTest, AFifoWithAReaderGetsTheBytes) {
    CTempFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the writer opens; the few bytes fit in the
    // pipe, so one thread does both.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WritePayload(fifo);
    Bytes got;
    std::uint8_t buf[256];
    ssize_t n;
    while ((n = read(reader, buf, sizeof buf)) > 0)
        got.insert(got.end(), buf, buf + n);
    close(reader);
    EXPECT_EQ(got, kPayload);
    EXPECT_TRUE(S_ISFIFO(LinkStat(fifo).st_mode));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe"});
}

TEST(SafeFileWriterTest, RefusedTargetsStayAsTheyWere) {
    CTempFolder folder;
    const std::string fifo = folder / "pipe", socketPath = folder / "socket";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nobody reads the FIFO: refused at once rather than waiting for ever.
    EXPECT_EQ(ErrorOfWrite(fifo), ENXIO);
    EXPECT_TRUE(S_ISFIFO(LinkStat(fifo).st_mode));
    EXPECT_EQ(ErrorOfWrite(socketPath), EINVAL);
    EXPECT_TRUE(S_ISSOCK(LinkStat(socketPath).st_mode));
    EXPECT_EQ(ErrorOfWrite(folder / ""), EINVAL);
    close(sock);
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pipe", "socket"}));
}

// Root may write anywhere, yet a file nobody may write stays read-only.
TEST(SafeFileWriterTest, AReadOnlyFileIsRefusedForEveryone) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    try {
        WritePayload(path);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        EXPECT_EQ(e.m_osError, EACCES);
    }
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'o', 'l', 'd'}));
    // Through a link the file it names decides.
    const std::string link = folder / "link";
    std::filesystem::create_symlink("drawing.korvexDWG", link);
    EXPECT_EQ(ErrorOfWrite(link), EACCES);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'o', 'l', 'd'}));
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"drawing.korvexDWG", "link"}));
}
