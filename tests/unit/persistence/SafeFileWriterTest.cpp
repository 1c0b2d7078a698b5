// Saving over whatever stands at the path: a file, a link, a device, a FIFO.
#include "persistence/SafeFileWriter.h"
#include "core/Archive.h"
#include "core/Exceptions.h"

#include "support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvxtest;

namespace {

// Nine bytes, so the tests can tell a finished save from the older contents by value and by length
// alike.
const Bytes kPayload = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

void WritePayload(const std::string& path) {
    WriteFileSafely(path, [](CArchive& ar) { ar.Write(kPayload.data(), kPayload.size()); });
}

// Uses lstat, so a symbolic link is reported as itself and not as the file it names. If the call
// fails, the zeroed struct comes back, and no S_IS... check holds on a mode of 0.
struct stat LinkStat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The errno a refused write reports, 0 when it did not fail.
int ErrorOfWrite(const std::string& path) {
    // Only CFileException is turned into a number. Anything else a save throws goes on to the test
    // and fails it there.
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
    // The old file still stands while its replacement is being made, so its inode number cannot be
    // reused for the new file. Differing numbers therefore prove a replacement.
    const ino_t before = LinkStat(path).st_ino;
    WritePayload(path);
    EXPECT_EQ(ReadFileBytes(path), kPayload);
    EXPECT_NE(LinkStat(path).st_ino, before); // renamed over, never written in place
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"drawing.korvexDWG"});
}

TEST(SafeFileWriterTest, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    // The links are relative and lie directly in the folder, so each resolves from there. In the
    // second case the path runs link.korvexDWG, then second, then sub/real.korvexDWG, and both
    // links must survive the save.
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
        // The regular file the save has to end at. With an existing target that is
        // sub/real.korvexDWG, even when the link names "second"; for the dangling link it is the
        // name the link gives, which the save must create.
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
        // Exactly one entry in sub means that no temporary stayed beside the real file, where the
        // listing of the outer folder would not show it.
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
    // The device numbers decide what a node does, not its name or folder. These private nodes
    // behave like the system's null and full devices, without putting the real ones at risk.
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    WritePayload(null);
    EXPECT_TRUE(S_ISCHR(LinkStat(null).st_mode));
    // A different character device would pass the check before this one, so the device number is
    // compared too.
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
    // Without O_NONBLOCK, opening the read end would wait for a writer, and this thread could
    // never get as far as being that writer.
    ASSERT_GE(reader, 0);
    WritePayload(fifo);
    Bytes got;
    std::uint8_t buf[256];
    ssize_t n;
    // Once the writer has closed its end and the pipe is drained, read returns 0 and the loop
    // stops. Were a writer still open, the non-blocking read would return -1 and stop it as well,
    // so the test cannot hang here.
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
    // The path must fit into sun_path with its terminating zero. A longer one would be cut, and
    // the socket would appear under a name other than the one checked below.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nobody reads the FIFO: refused at once rather than waiting for ever.
    EXPECT_EQ(ErrorOfWrite(fifo), ENXIO);
    EXPECT_TRUE(S_ISFIFO(LinkStat(fifo).st_mode));
    EXPECT_EQ(ErrorOfWrite(socketPath), EINVAL);
    EXPECT_TRUE(S_ISSOCK(LinkStat(socketPath).st_mode));
    EXPECT_EQ(ErrorOfWrite(folder / ""), EINVAL);
    // Closing the descriptor does not remove the name that bind made, so "socket" is still
    // expected in the listing.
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
    // Written out instead of calling ErrorOfWrite because the cause is checked as well as the
    // errno.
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
    // A symbolic link has permission bits of its own, on Linux all set, so a check made on the
    // link itself would let this save through.
    std::filesystem::create_symlink("drawing.korvexDWG", link);
    EXPECT_EQ(ErrorOfWrite(link), EACCES);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'o', 'l', 'd'}));
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"drawing.korvexDWG", "link"}));
}

namespace {

// A directory is listed in no fixed order, so the names are sorted before comparing. The order is
// by byte: a name starting with a dot comes before one starting with a letter, and expected lists
// must follow that.
std::vector<std::string> SortedNames(const CTempFolder& folder) {
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    return names;
}

// The names in the folder that start with prefix.
std::vector<std::string> NamesStartingWith(const CTempFolder& folder, const std::string& prefix) {
    // Filled from the sorted names, so two results taken at different times can be compared
    // directly with ==.
    std::vector<std::string> found;
    for (const std::string& name : SortedNames(folder))
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    return found;
}

// Starts a save in a child process, lets it write some bytes and kills it
// with SIGKILL while the write is still under way.
void KillSaveMidWrite(const std::string& path) {
    // The child sends one byte through this pipe once its data is written, so the parent kills it
    // at a known point and not after a guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        WriteFileSafely(path, [&](CArchive& ar) {
            // One MiB, flushed before the signal, so the kill does not come while the data still
            // waits in the archive.
            const Bytes chunk(1 << 20, 'k');
            ar.Write(chunk.data(), chunk.size());
            ar.Flush();
            const char go = 'x';
            if (write(ready[1], &go, 1) != 1)
                _exit(2);
            // The callback never returns, so the save cannot reach its final steps. The loop is
            // there because pause returns after a handled signal.
            for (;;)
                pause();
        });
        // Reached only if the save returns in spite of the endless callback. _exit ends the child
        // at once, so it never runs on into the parent's test code.
        _exit(3);
    }
    // The parent must drop its copy of the write end. Otherwise, if the child died before
    // signalling, the read below would wait for ever instead of returning 0.
    close(ready[1]);
    char got = 0;
    EXPECT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit with code 2 or 3 fails here, so the helper passes only if the kill ended the save.
    // With the child gone, the kernel has also released its locks.
    ASSERT_TRUE(WIFSIGNALED(status));
}

// Stands in for a running save. The lock lasts until the caller closes the returned descriptor. It
// belongs to this one opening of the file, so it also shuts out other openings in the same
// process.
int OpenLocked(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << path;
    return fd;
}

// Eleven bytes, two more than kPayload. Written over in place without shortening the file, it
// would read "new bytesng", so comparing the contents also checks the length.
const Bytes kOld = {'o', 'l', 'd', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'};

} // namespace

TEST(SafeFileWriterTest, ATemporaryLeftByAKilledSaveIsRemovedByTheNextSave) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, kOld);
    KillSaveMidWrite(path);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // Makes sure there is something to clean up; without a leftover, the final listing would pass
    // without testing the removal.
    ASSERT_EQ(NamesStartingWith(folder, ".drawing.korvexDWG.").size(), 1u);
    WritePayload(path);
    EXPECT_EQ(ReadFileBytes(path), kPayload);
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"drawing.korvexDWG"});
}

// Only our own pattern for this target, and only files nobody holds the lock of.
TEST(SafeFileWriterTest, OnlyUnlockedTemporariesOfTheSameTargetAreRemoved) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, kOld);
    // The held name must stay first, since kept[0] is the one locked below. Its ending has six
    // letters and digits, so only the lock tells it from the files that are removed.
    const std::vector<std::string> kept = {
        ".drawing.korvexDWG.Held01",   // a running save holds its lock
        ".drawing.korvexDWG.Ab12C",    // five letters: not our pattern
        ".drawing.korvexDWG.Ab12Cd7",  // seven
        ".drawing.korvexDWG.Ab-2Cd",   // mkostemp makes letters and digits only
        ".other.korvexDWG.Ab12Cd",     // another target's
        "drawing.korvexDWG.Ab12Cd",    // not hidden
        "drawing.korvexDWG.old-Ab12Cd" // the old drawing beside a hard-linked one
    };
    for (const std::string& name : kept)
        WriteFileBytes(folder / name, kOld);
    // This file and the next fit the pattern and are unlocked, so both must go in a single save.
    WriteFileBytes(folder / ".drawing.korvexDWG.Ab12Cd", kOld);
    WriteFileBytes(folder / ".drawing.korvexDWG.zzzzzz", kOld);
    // "Folder" has six letters and fits the pattern too, yet a directory must be left standing.
    std::filesystem::create_directory(folder.path() / ".drawing.korvexDWG.Folder");
    const int held = OpenLocked(folder / kept[0]);
    WritePayload(path);
    // Closed only after the save, because closing gives up the lock.
    close(held);
    std::vector<std::string> expected = kept;
    expected.push_back("drawing.korvexDWG");
    expected.push_back(".drawing.korvexDWG.Folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedNames(folder), expected);
    EXPECT_EQ(ReadFileBytes(path), kPayload);
}

TEST(SafeFileWriterTest, ASaveHoldsTheLockOfItsTemporaryUntilItIsRenamed) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, kOld);
    // The checks sit inside the callback because the temporary exists only while the save is under
    // way.
    WriteFileSafely(path, [&](CArchive& ar) {
        const std::vector<std::string> temps = NamesStartingWith(folder, ".drawing.korvexDWG.");
        ASSERT_EQ(temps.size(), 1u);
        // A fresh open is needed: flock conflicts between separate openings of a file, even within
        // one process.
        const int fd = open((folder / temps[0]).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
        close(fd);
        // A second save of the same target meanwhile leaves it alone.
        WriteFileSafely(path, [](CArchive& inner) { inner.Write(kOld.data(), kOld.size()); });
        // The inner save has finished and its own temporary is gone, so the list must again hold
        // just the outer one, under the same name.
        EXPECT_EQ(NamesStartingWith(folder, ".drawing.korvexDWG."), temps);
        ar.Write(kPayload.data(), kPayload.size());
    });
    // The outer save is renamed last, so its bytes win over the kOld that the inner one put there.
    EXPECT_EQ(ReadFileBytes(path), kPayload);
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"drawing.korvexDWG"});
}

// The file keeps its inode, so every name of it shows the new drawing.
TEST(SafeFileWriterTest, AHardLinkedFileIsWrittenInPlaceForAllItsNames) {
    struct Case {
        const char* name;
        const char* other; // the second name, relative to the folder
        const char* saved; // the name saved through
        Bytes old;
    } cases[] = {
        {"second name beside it", "copy.korvexDWG", "drawing.korvexDWG", kOld},
        {"second name in a subfolder", "sub/copy.korvexDWG", "drawing.korvexDWG", kOld},
        {"saved through a symbolic link", "copy.korvexDWG", "link", kOld},
        {"old drawing longer than the new", "copy.korvexDWG", "drawing.korvexDWG",
         Bytes(3 << 20, 'o')},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        // Made in every case, needed or not, so that "sub" belongs to each expected listing.
        std::filesystem::create_directory(folder.path() / "sub");
        const std::string path = folder / "drawing.korvexDWG", other = folder / c.other;
        WriteFileBytes(path, c.old);
        // Set before the save, so that the mode check afterwards shows whether these bits
        // survived.
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        std::filesystem::create_hard_link(path, other);
        std::filesystem::create_symlink("drawing.korvexDWG", folder.path() / "link");
        const ino_t before = LinkStat(path).st_ino;
        WriteFileSafely(folder / c.saved, [&](CArchive& ar) {
            // The old bytes are safely beside it before the file is written over.
            const auto copies = NamesStartingWith(folder, "drawing.korvexDWG.old-");
            // One copy, holding all the old bytes, must exist before the callback writes anything.
            ASSERT_EQ(copies.size(), 1u) << c.name;
            EXPECT_EQ(ReadFileBytes(folder / copies[0]), c.old) << c.name;
            ar.Write(kPayload.data(), kPayload.size());
        });
        EXPECT_EQ(ReadFileBytes(path), kPayload) << c.name;
        EXPECT_EQ(ReadFileBytes(other), kPayload) << c.name;
        EXPECT_EQ(LinkStat(path).st_ino, before) << c.name;
        // Had the save renamed a new file over the path, the two names would have parted and each
        // file would count 1 link.
        EXPECT_EQ(LinkStat(path).st_nlink, 2u) << c.name;
        // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
        EXPECT_EQ(LinkStat(path).st_mode & 07777, 0640u) << c.name;
        EXPECT_TRUE(S_ISLNK(LinkStat(folder / "link").st_mode)) << c.name;
        std::vector<std::string> expected = {"drawing.korvexDWG", "link", "sub"};
        // Only a second name in the folder itself shows in this listing. Put at the front it keeps
        // the list sorted, as "copy" comes before "drawing".
        if (std::string(c.other) == "copy.korvexDWG")
            expected.insert(expected.begin(), "copy.korvexDWG");
        EXPECT_EQ(SortedNames(folder), expected) << c.name;
    }
}

TEST(SafeFileWriterTest, AFailedWriteOfAHardLinkedFilePutsTheOldBytesBack) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG", other = folder / "copy.korvexDWG";
    const Bytes old(2 << 20, 'o');
    WriteFileBytes(path, old);
    std::filesystem::create_hard_link(path, other);
    EXPECT_THROW(WriteFileSafely(path,
                                 [](CArchive& ar) {
                                     // Five MiB over an old file of two: putting the old bytes
                                     // back must also cut the file to its former length, or three
                                     // MiB of 'n' would remain at the end.
                                     const Bytes part(5 << 20, 'n');
                                     ar.Write(part.data(), part.size());
                                     ar.Flush();
                                     // The caller must get this very exception type after the old
                                     // bytes are restored, not an error from the restoring.
                                     throw CArchiveException(CArchiveException::genericException);
                                 }),
                 CArchiveException);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(ReadFileBytes(other), old);
    EXPECT_EQ(SortedNames(folder),
              (std::vector<std::string>{"copy.korvexDWG", "drawing.korvexDWG"}));
}

// Killed while writing over the file: the old drawing is what stays beside
// it, and no later save takes that away.
TEST(SafeFileWriterTest, AKilledInPlaceSaveLeavesTheOldDrawingBeside) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, kOld);
    // The second name is what makes the save write in place; with a single name it would go
    // through a hidden temporary.
    std::filesystem::create_hard_link(path, folder / "copy.korvexDWG");
    KillSaveMidWrite(path);
    const auto copies = NamesStartingWith(folder, "drawing.korvexDWG.old-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFileBytes(folder / copies[0]), kOld);
    WritePayload(path);
    EXPECT_EQ(ReadFileBytes(folder / "copy.korvexDWG"), kPayload);
    // The later save makes a copy of its own and removes it again. Comparing with the earlier list
    // shows that the one left by the killed save is still there under its old name.
    EXPECT_EQ(NamesStartingWith(folder, "drawing.korvexDWG.old-"), copies);
    EXPECT_EQ(ReadFileBytes(folder / copies[0]), kOld);
}
