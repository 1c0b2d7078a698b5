/*
 * Pins down the byte layout CArchive stores and loads, and shows that a CFile behind it gives the
 * same results as a byte vector. The memory tests go through two helpers that run a lambda on an
 * archive and hand back either the stored bytes or the cause of the failure. The file tests store
 * through a CFile, close the archive and then the file, and read the result back with a second
 * pair. Others change the file on disk while it is open, to fix where reading ends. The last test
 * leaves archives aside and checks which kinds of path CFile opens for reading.
 */
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/File.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

using Bytes = std::vector<std::uint8_t>;

namespace {
// Hands back the bytes while ar still exists and without calling Close, so the tests count on a
// vector-backed archive having put everything in out by the time write returns.
Bytes Store(const std::function<void(CArchive&)>& write) {
    Bytes out;
    CArchive ar(out, CArchive::store);
    write(ar);
    return out;
}

// Turns the outcome of a load into a value to compare. A read that finishes gives none; an
// exception of another type is not caught here and fails the calling test.
CArchiveException::Cause LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    CArchive ar(bytes);
    try {
        read(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}
} // namespace

TEST(CArchive, ValuesAreLittleEndian) {
    Bytes b = Store([](CArchive& ar) {
        ar << std::uint8_t(0xAB) << std::int16_t(-2) << std::uint16_t(0x1234) << std::int32_t(-1)
           << std::uint32_t(0x01020304) << 1.0;
    });
    // 21 bytes: 1 + 2 + 2 + 4 + 4 + 8. The int16 -2 is 0xFFFE and so comes out as FE FF; the
    // double 1.0 is 0x3FF0000000000000, so its six zero bytes come first and F0 3F last.
    Bytes want = {0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                  0x02, 0x01, 0,    0,    0,    0,    0,    0,    0xF0, 0x3F};
    EXPECT_EQ(b, want);

    CArchive ar(b);
    EXPECT_EQ(ar.ReadU8(), 0xAB);
    EXPECT_EQ(ar.ReadI16(), -2);
    EXPECT_EQ(ar.ReadU16(), 0x1234);
    EXPECT_EQ(ar.ReadI32(), -1);
    EXPECT_EQ(ar.ReadU32(), 0x01020304u);
    EXPECT_EQ(ar.ReadF64(), 1.0);
    // Nothing left over means the reads took exactly the widths that were stored.
    EXPECT_EQ(ar.Remaining(), 0u);
}

TEST(CArchive, WideStringLengthForms) {
    struct Case {
        const char* name;
        size_t length;
        // The bytes expected before the characters: FF FE FF marks a wide string, then comes its
        // length. Up to 254 it is one byte. FF there announces a 16-bit length, used up to 0xFFFD,
        // and FF FF after that announces a 32-bit one. So 255 needs three bytes because its own
        // one-byte form is the escape, and 0xFFFE needs seven.
        Bytes head;
    } cases[] = {
        {"empty", 0, {0xFF, 0xFE, 0xFF, 0x00}},
        {"one byte", 254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {"three bytes at 255", 255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {"three bytes below FFFE", 0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {"seven bytes", 0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CString s(std::u16string(c.length, u'é'));
        Bytes b = Store([&](CArchive& ar) { ar << s; });
        // The length counts UTF-16 units, so the text takes two bytes for each. This has to be an
        // ASSERT, since the lines below index into b.
        ASSERT_EQ(b.size(), c.head.size() + 2 * c.length) << c.name;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.head.size())), c.head) << c.name;
        // The empty string has no first character to look at. For the others é is 0x00E9, low byte
        // first.
        if (c.length) {
            EXPECT_EQ(b[c.head.size()], 0xE9) << c.name;
            EXPECT_EQ(b[c.head.size() + 1], 0x00) << c.name;
        }
        CArchive in(b);
        EXPECT_EQ(in.ReadString(), s) << c.name;
        EXPECT_EQ(in.Remaining(), 0u) << c.name;
    }
}

TEST(CArchive, NarrowStringIsReadAsWindows1252) {
    // Without the FF FE FF mark the first byte is the length and the characters take one byte
    // each: 0x80 becomes the euro sign and 0xE9 becomes é.
    Bytes b = {3, 'A', 0x80, 0xE9};
    CArchive ar(b);
    EXPECT_EQ(ar.ReadString().str(), u"A€é");

    // FF followed by something other than FE FF is a 16-bit length, here 1, and the characters are
    // still narrow.
    Bytes longForm = {0xFF, 0x01, 0x00, 'x'};
    CArchive ar2(longForm);
    EXPECT_EQ(ar2.ReadString().str(), u"x");
}

TEST(CArchive, ShortInputRaisesEndOfFile) {
    using C = CArchiveException;
    // An int32 needs four bytes and one is there.
    EXPECT_EQ(LoadCause({0x01}, [](CArchive& ar) { ar.ReadI32(); }), C::endOfFile);
    EXPECT_EQ(LoadCause({}, [](CArchive& ar) { ar.ReadU8(); }), C::endOfFile);
    // A string claiming 0xFFFFFFFF wide characters must fail before allocating.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},
                        [](CArchive& ar) { ar.ReadString(); }),
              C::endOfFile);
    // The narrow length says 5, but two characters follow.
    EXPECT_EQ(LoadCause({5, 'a', 'b'}, [](CArchive& ar) { ar.ReadString(); }), C::endOfFile);
    // Two wide characters need four bytes and two are there.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 2, 'a', 0}, [](CArchive& ar) { ar.ReadString(); }),
              C::endOfFile);
    // The same bytes with a length of 1 load without error, so the case above fails for its length
    // and not for its form.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 1, 'a', 0}, [](CArchive& ar) { ar.ReadString(); }),
              C::none);
}

TEST(CArchive, FileRoundTrip) {
    auto path = std::filesystem::temp_directory_path() / "kvx_archive_test.bin";
    {
        CFile f(path.string(), CFile::modeWrite);
        CArchive ar(f, CArchive::store);
        ar << std::int32_t(42) << CString("Layer 0") << -0.5;
        // Enough bytes to pass through the archive's buffer more than once.
        for (int i = 0; i < 20000; ++i)
            ar << std::int32_t(i);
        // The archive may still hold buffered bytes, so it has to close while the file is open to
        // take them.
        ar.Close();
        f.Close();
    }
    CFile f(path.string(), CFile::modeRead);
    CArchive ar(f, CArchive::load);
    EXPECT_EQ(ar.ReadI32(), 42);
    EXPECT_EQ(ar.ReadString(), CString("Layer 0"));
    EXPECT_EQ(ar.ReadF64(), -0.5);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(ar.ReadI32(), i);
    EXPECT_EQ(ar.Remaining(), 0u);
    f.Close();
    std::filesystem::remove(path);

    // The constructor itself opens the file, so a path that cannot be opened throws from there.
    EXPECT_THROW(CFile("/nonexistent-dir/x", CFile::modeRead), CFileException);
}

// Small values, pieces larger than the archive's chunk and long strings give a
// file the same bytes as a buffer, and the archive tells how far the file got.
TEST(CArchive, FileStoreGivesTheBytesOfABufferStore) {
    const Bytes block(200000, 0xA5);
    // 1500 characters are past the one-byte length form, so this string takes 3 + 3 + 3000 bytes.
    const CString longText(std::u16string(1500, u'\u0416'));
    const auto write = [&](CArchive& ar) {
        ar << std::uint8_t(1) << std::int16_t(-2) << 3.25;
        ar.Write(block.data(), block.size());
        ar << longText << std::int32_t(7);
        for (int i = 0; i < 30000; ++i)
            ar << static_cast<double>(i);
        ar.Write(block.data(), 65535);
        ar << CString("end");
    };
    // The same lambda fills both targets, so a difference can come only from the way the archive
    // writes to a file.
    const Bytes expected = Store(write);

    auto path = std::filesystem::temp_directory_path() / "kvx_archive_chunks.bin";
    std::vector<std::uint64_t> reported;
    {
        CFile f(path.string(), CFile::modeWrite);
        CArchive ar(f, CArchive::store);
        // Set before the first value is stored, so that no report is missed. The checks at the end
        // want the numbers never to fall and the last to equal the full size: they are running
        // totals, not the sizes of single writes.
        ar.m_onFileWrite = [&reported](std::uint64_t n) { reported.push_back(n); };
        write(ar);
        ar.Close();
        f.Close();
    }
    CFile f(path.string(), CFile::modeRead);
    CArchive ar(f, CArchive::load);
    // Before anything is read, Remaining is the length of the whole file.
    Bytes got(static_cast<size_t>(ar.Remaining()));
    ar.Read(got.data(), got.size());
    f.Close();
    std::filesystem::remove(path);
    EXPECT_EQ(got, expected);
    // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), expected.size());
}

namespace {
// Removes its file when it goes out of scope, also when a failed ASSERT leaves the test early. The
// constructor only forms the path; the file appears with Write. Declare it before the CFile that
// opens it, so that it is destroyed after it.
struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const char* name) : path(std::filesystem::temp_directory_path() / name) {}
    ~TempFile() { std::filesystem::remove(path); }
    void Write(const Bytes& bytes) const {
        CFile f(path.string(), CFile::modeWrite);
        f.Write(bytes.data(), bytes.size());
        f.Close();
    }
};
} // namespace

// Values and strings that straddle the edges of the window a file is read
// through come out as from the same bytes in memory.
TEST(CArchive, FileLoadReadsAcrossTheWindowAsMemoryDoes) {
    const CString wide(std::u16string(40000, u'\u0416'));
    const Bytes bytes = Store([&](CArchive& ar) {
        // One round is 1 + 8 + 2 = 11 bytes, so the values keep shifting against any even boundary
        // over these 99000 bytes. The casts wrap, and the reader repeats them to get the same
        // values.
        for (int i = 0; i < 9000; ++i)
            ar << std::uint8_t(i) << static_cast<double>(i) << std::int16_t(-i);
        ar << wide;
        ar << std::int32_t(-7);
        // Laid out by hand, length 5 and then five one-byte characters, because storing a CString
        // gives the wide form.
        Bytes narrow = {5, 'a', 0x80, 'c', 'd', 'e'};
        for (int i = 0; i < 20000; ++i)
            ar.Write(narrow.data(), narrow.size());
        const Bytes block(150000, 0x5A);
        ar.Write(block.data(), block.size());
        ar << CString("end");
    });
    // Run on the memory archive first and then on the file. An ASSERT that fails in here leaves
    // only this lambda, not the test.
    const auto read = [&](CArchive& ar) {
        for (int i = 0; i < 9000; ++i) {
            ASSERT_EQ(ar.ReadU8(), std::uint8_t(i));
            ASSERT_EQ(ar.ReadF64(), static_cast<double>(i));
            ASSERT_EQ(ar.ReadI16(), std::int16_t(-i));
        }
        EXPECT_EQ(ar.ReadString(), wide);
        EXPECT_EQ(ar.ReadI32(), -7);
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(ar.ReadString(), CString(u"a\u20ACcde"));
        Bytes block(150000);
        ar.Read(block.data(), block.size());
        EXPECT_EQ(block, Bytes(150000, 0x5A));
        EXPECT_EQ(ar.ReadString(), CString("end"));
        EXPECT_EQ(ar.Remaining(), 0u);
        // With Remaining at zero, even a single byte more must throw.
        EXPECT_THROW(ar.ReadU8(), CArchiveException);
    };
    {
        CArchive ar(bytes);
        read(ar);
    }
    TempFile temp("kvx_archive_window.bin");
    temp.Write(bytes);
    CFile f(temp.path.string(), CFile::modeRead);
    CArchive ar(f, CArchive::load);
    EXPECT_EQ(ar.Remaining(), bytes.size());
    read(ar);
}

// The end is the size the file had when it was opened: what is appended
// later is never read, and a file cut short ends where it now ends.
TEST(CArchive, FileLoadEndsAtTheSizeAtOpening) {
    const Bytes bytes(200000, 0x11);
    TempFile temp("kvx_archive_grows.bin");
    temp.Write(bytes);
    {
        CFile f(temp.path.string(), CFile::modeRead);
        // The file grows after f is opened and before ar is made. A size taken by the archive's
        // constructor would be 300000; the test wants the 200000 that f saw.
        std::FILE* more = std::fopen(temp.path.c_str(), "ab");
        ASSERT_NE(more, nullptr);
        const Bytes extra(100000, 0x22);
        std::fwrite(extra.data(), 1, extra.size(), more);
        std::fclose(more);
        CArchive ar(f, CArchive::load);
        EXPECT_EQ(ar.Remaining(), bytes.size());
        Bytes got(bytes.size());
        ar.Read(got.data(), got.size());
        EXPECT_EQ(got, bytes);
        try {
            // 0x22 bytes do follow on disk, yet this read has to fail.
            ar.ReadU8();
            ADD_FAILURE() << "read past the size at opening";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
    temp.Write(bytes);
    CFile f(temp.path.string(), CFile::modeRead);
    CArchive ar(f, CArchive::load);
    // Cut after the archive was made. The file now holds 125 doubles and the loop asks for 25000,
    // so the exception has to come partway.
    std::filesystem::resize_file(temp.path, 1000);
    try {
        for (size_t i = 0; i < bytes.size(); i += 8)
            ar.ReadF64();
        ADD_FAILURE() << "read past the end of a file cut short";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// Reading opens regular files only: a device that never ends, a FIFO that
// nobody writes to and a folder are refused at once.
TEST(CFile, OnlyRegularFilesOpenForReading) {
    const auto folder = std::filesystem::temp_directory_path() / "kvx_file_kinds";
    // Clears what an interrupted run may have left; mkfifo fails if the name already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo, folder.string()}) {
        // Opened with Open and not through the constructor, so that the object is still there
        // after the throw and can be asked whether it is open.
        CFile f;
        EXPECT_THROW(f.Open(path, CFile::modeRead), CFileException) << path;
        EXPECT_FALSE(f.IsOpen()) << path;
    }
    std::filesystem::remove_all(folder);
}
