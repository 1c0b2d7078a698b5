/*
 * Writes small linetype libraries to a temporary folder, loads them and compares the names and
 * patterns that come back. The fixture creates the folder before each test and removes it
 * afterwards, so a file lasts for one test only. Further tests derive the library's path from the
 * program's path and read the library that lies beside the test program itself.
 */
#include "core/Module.h"
#include "drawing/tables/Linetype.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
class LinetypeLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kvx_lts_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The module name set by a test outlives the fixture, so it is cleared here; otherwise
        // later tests would look for files in a folder that is gone.
        SetModuleFileNameForTesting(CString());
        fs::remove_all(dir);
    }
    // Writes text as UTF-16LE, as the library is stored.
    CString Write(const std::u16string& text, const char* name = "lib.LTS") {
        fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary);
        // Low byte first and no byte order mark: U+041B goes out as 1B 04. The binary mode keeps
        // "\n" as one unit.
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
        return CString(p.string());
    }
    fs::path dir;
};

std::vector<std::string> Names(const CLinetypeArray& a) {
    std::vector<std::string> out;
    for (const auto& lt : a)
        out.push_back(lt->name.ToUtf8());
    return out;
}
} // namespace

TEST_F(LinetypeLibrary, ReadsRecordsSkippingBlankLinesAndTrailingSpaces) {
    CLinetypeArray got;
    ASSERT_TRUE(LoadLinetypeLibraryFrom(Write(u"header line\r\nDASHED  \r\n\r\nDashed __ __\r\n12, "
                                              u"-6\r\n\n\nDOT\nDot . .\n0, -6   \n"),
                                        got));
    ASSERT_EQ(Names(got), (std::vector<std::string>{"DASHED", "DOT"}));
    EXPECT_EQ(got[0]->description, CString("Dashed __ __"));
    EXPECT_EQ(got[0]->elements, (std::vector<double>{12, -6}));
    EXPECT_EQ(got[1]->maxGap, 6);
    EXPECT_FALSE(got[1]->builtIn);
}

TEST_F(LinetypeLibrary, EdgeFiles) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::string> names;
    } cases[] = {
        {"header only", u"just a header\r\n", {}},
        {"empty file", u"", {}},
        {"incomplete last record", u"h\nA\nAaa\n1,-1\nB\nBbb\n", {"A"}},
        {"no final newline", u"h\nA\nAaa\n1,-1", {"A"}},
        {"unicode names", u"h\nЛИНИЯ\nштрих\n2,-1\n", {"ЛИНИЯ"}},
    };
    // A record takes three lines after the header: name, description and pattern. B lacks its
    // pattern and is dropped while A stays, and a file without records still loads with success.
    for (const Case& c : cases) {
        CLinetypeArray got;
        EXPECT_TRUE(LoadLinetypeLibraryFrom(Write(c.text), got)) << c.name;
        EXPECT_EQ(Names(got), c.names) << c.name;
    }
}

TEST_F(LinetypeLibrary, MissingFileFails) {
    CLinetypeArray got;
    EXPECT_FALSE(LoadLinetypeLibraryFrom(CString((dir / "none.LTS").string()), got));
    EXPECT_TRUE(got.empty());
}

TEST_F(LinetypeLibrary, FoundBesideTheProgram) {
    struct Case {
        const char* program;
        const char* library;
    } cases[] = {
        {"/opt/kvx/korvexcad", "/opt/kvx/korvexcad.LTS"},
        {"/opt/kvx/korvexcad.exe", "/opt/kvx/korvexcad.LTS"},
        {"/opt/kvx.d/korvexcad", "/opt/kvx.d/korvexcad.LTS"}, // a dot in a folder does not count
        {"/a.b/c.d.e", "/a.b/c.d.LTS"},
    };
    // Only a dot after the last slash starts an extension, and only the last such part is
    // replaced: c.d.e becomes c.d.LTS.
    for (const Case& c : cases)
        EXPECT_EQ(LinetypeLibraryPath(c.program).ToUtf8(), c.library) << c.program;

    Write(u"h\nX\nXx\n1,-1\n", "prog.LTS");
    SetModuleFileNameForTesting(CString((dir / "prog").string()));
    CLinetypeArray got;
    ASSERT_TRUE(LoadLinetypeLibrary(got));
    EXPECT_EQ(Names(got), (std::vector<std::string>{"X"}));
}

// The library the build installs beside the program parses into the usual set.
TEST_F(LinetypeLibrary, ShippedLibraryHasTheDraftingLinetypes) {
    // Test programs are built into the program's folder.
    CLinetypeArray got;
    ASSERT_TRUE(
        LoadLinetypeLibraryFrom(FolderOf(GetModuleFileName()) + CString("korvexcad.LTS"), got));
    std::vector<std::string> names = Names(got);
    for (const char* base :
         {"DASHED", "HIDDEN", "CENTER", "PHANTOM", "DOT", "DASHDOT", "BORDER", "DIVIDE"})
        for (const std::string& suffix : {std::string(), std::string("2"), std::string("X2")})
            EXPECT_NE(std::find(names.begin(), names.end(), base + suffix), names.end())
                << base + suffix;
    // Elements come in dash and gap pairs; an odd count would leave the last dash without a gap,
    // running into the next repeat.
    for (const auto& lt : got)
        EXPECT_EQ(lt->elements.size() % 2, 0u) << lt->name.ToUtf8();
}
