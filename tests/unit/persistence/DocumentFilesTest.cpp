/*
 * Exercises saving, opening and exporting a drawing against real files in a temporary folder.
 * Tests put the document in a known state, make the call, then compare the document, the bytes on
 * disk and the recorded messages. A native save or an open that succeeds takes over the path and
 * clears the modified flag, while a failure has to leave path, flag and contents alone. The
 * recorder is created before the call under test so that it catches that call's messages. Damaged
 * and missing files run through one parameterized test at the end.
 */
#include "persistence/DocumentFiles.h"
#include "core/Exceptions.h"
#include "persistence/SafeFileWriter.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>
#include <ostream>

#include <stdexcept>
#include <sys/stat.h>

using namespace kvxtest;

namespace {

// The mask drops the file type bits and keeps the permission, set-id and sticky bits, so a regular
// file's 0100640 becomes 0640.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(DocumentFilesTest, SaveThenOpen) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    auto doc = SampleDrawing();
    // Set beforehand, so that the cleared flag below is the work of the save and not the starting
    // state.
    doc->SetModifiedFlag(TRUE);
    CMessageRecorder messages;
    ASSERT_TRUE(SaveDrawingFile(*doc, CString(path)));
    EXPECT_EQ(doc->GetPathName(), CString(path));
    EXPECT_EQ(doc->GetTitle(), CString("drawing.korvexDWG"));
    EXPECT_FALSE(doc->IsModified());
    // The disk holds exactly what serializing the document gives, with no extra wrapper around it.
    EXPECT_EQ(ReadFileBytes(path), DrawingBytes(*doc));

    auto other = NewDrawing();
    other->SetModifiedFlag(TRUE);
    ASSERT_TRUE(OpenDrawingFile(*other, CString(path)));
    EXPECT_EQ(other->GetEntities().GetCount(), doc->GetEntities().GetCount());
    EXPECT_NE(other->m_layers.Find("Walls"), nullptr);
    EXPECT_EQ(other->GetPathName(), CString(path));
    EXPECT_FALSE(other->IsModified());
    EXPECT_EQ(DrawingBytes(*other), DrawingBytes(*doc));
    // One recorder spans both calls: neither a successful save nor a successful open may tell the
    // user anything.
    EXPECT_TRUE(messages.messages.empty());
}

TEST(DocumentFilesTest, TakenContentsKeepTheirTableOrder) {
    auto from = SampleDrawing();
    // Taken before the move, because the source is empty afterwards and could no longer be
    // compared.
    const Bytes before = DrawingBytes(*from);
    auto to = NewDrawing();
    TakeDrawingContents(*to, *from);
    EXPECT_EQ(DrawingBytes(*to), before);
    EXPECT_TRUE(from->m_layers.IsEmpty());
    EXPECT_TRUE(from->GetEntities().IsEmpty());
}

TEST(DocumentFilesTest, SaveOverwritesAndKeepsPermissions) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    // chmod is not filtered by the umask, so the old file has exactly mode 0640 before it is
    // replaced.
    chmod(path.c_str(), 0640);
    auto doc = NewDrawing();
    CMessageRecorder messages;
    ASSERT_TRUE(SaveDrawingFile(*doc, CString(path)));
    EXPECT_EQ(ReadFileBytes(path).size(), 291u);
    EXPECT_EQ(ModeOf(path), 0640u);
    // The folder lists one name, so a helper file used while writing must be gone once the save
    // returns.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"drawing.korvexDWG"});
}

TEST(DocumentFilesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    CTempFolder folder;
    const std::string path = folder / "drawing.korvexDWG";
    const Bytes old = DrawingBytes(*SampleDrawing());
    WriteFileBytes(path, old);
    // The callback puts four bytes in the archive and then throws. The same exception type has to
    // reach the caller, and the partial output must never show up under the target name.
    EXPECT_THROW(WriteFileSafely(path,
                                 [](CArchive& ar) {
                                     ar << std::int32_t(42);
                                     throw std::runtime_error("disk gone");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"drawing.korvexDWG"});
}

TEST(DocumentFilesTest, SaveIntoMissingFolderFailsAndTells) {
    CTempFolder folder;
    auto doc = NewDrawing();
    doc->SetModifiedFlag(TRUE);
    CMessageRecorder messages;
    // Two folder levels are missing, so the save fails unless it creates folders, which it must
    // not do.
    const std::string path = folder / "no/such/drawing.korvexDWG";
    EXPECT_FALSE(SaveDrawingFile(*doc, CString(path)));
    // Our message, then the file and the system's reason.
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Failed to save document.\n" + path +
                                                          ": No such file or directory"});
    // The failed path is not adopted, and the flag stays set so that the unsaved work still counts
    // as unsaved.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_TRUE(doc->IsModified());
}

TEST(DocumentFilesTest, DxfExportLeavesPathTitleAndModifiedFlag) {
    CTempFolder folder;
    auto doc = SampleDrawing();
    // Gives the document a native path and, through it, a title. The export must keep both, unlike
    // a native save, which takes the new path.
    doc->SetPathName(CString(folder / "mine.korvexDWG"));
    doc->SetModifiedFlag(TRUE);
    const std::string dxf = folder / "mine.dxf";
    CMessageRecorder messages;
    ASSERT_TRUE(SaveDrawingAs(*doc, CString(dxf), kSaveDxf));
    EXPECT_EQ(doc->GetPathName(), CString(folder / "mine.korvexDWG"));
    EXPECT_EQ(doc->GetTitle(), CString("mine.korvexDWG"));
    EXPECT_TRUE(doc->IsModified());
    const Bytes bytes = ReadFileBytes(dxf);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), DxfOf(*doc));
}

TEST(DocumentFilesTest, DxfExportIntoMissingFolderIsAnInvalidFilename) {
    CTempFolder folder;
    auto doc = NewDrawing();
    CMessageRecorder messages;
    const std::string path = folder / "none/x.dxf";
    // The same system error as in a native save, but the first line of the message differs for an
    // export.
    EXPECT_FALSE(ExportDxfFile(*doc, CString(path)));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Invalid filename.\n" + path +
                                                          ": No such file or directory"});
}

TEST(DocumentFilesTest, SaveAsNativeTakesThePath) {
    CTempFolder folder;
    auto doc = NewDrawing();
    const std::string path = folder / "as.korvexDWG";
    CMessageRecorder messages;
    ASSERT_TRUE(SaveDrawingAs(*doc, CString(path), kSaveNative));
    EXPECT_EQ(doc->GetPathName(), CString(path));
}

TEST(DocumentFilesTest, SaveAsksForAPathOnlyWhenThereIsNone) {
    CTempFolder folder;
    auto doc = NewDrawing();
    doc->SetTitle("Untitled");
    CMessageRecorder messages;
    int asked = 0;
    const std::string path = folder / "first.korvexDWG";
    // The chooser gets a proposed name, fills in the path and the filter, and returns true.
    // Returning false means the user cancelled, and SaveDrawing then returns false as well.
    auto ask = [&](const CString& proposed, CString& chosen, int& filter) {
        ++asked;
        EXPECT_EQ(proposed, CString("Untitled.korvexDWG"));
        chosen = CString(path);
        filter = kSaveNative;
        return true;
    };
    ASSERT_TRUE(SaveDrawing(*doc, ask));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->GetPathName(), CString(path));
    // The document has a path by now, so the second save must write without asking: the counter
    // stays at 1.
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(SaveDrawing(*doc, ask));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(doc->IsModified());
    auto unsaved = NewDrawing();
    EXPECT_FALSE(SaveDrawing(*unsaved, [](const CString&, CString&, int&) { return false; }));
}

TEST(DocumentFilesTest, ProposedName) {
    auto doc = NewDrawing();
    doc->SetTitle("Untitled");
    // Without a path the proposal is the title plus the extension; once a path is set, the whole
    // path is proposed unchanged. The file need not exist.
    EXPECT_EQ(ProposedSaveAsName(*doc), CString("Untitled.korvexDWG"));
    doc->SetPathName("/tmp/x/a.korvexDWG");
    EXPECT_EQ(ProposedSaveAsName(*doc), CString("/tmp/x/a.korvexDWG"));
}

// One unreadable file together with what the user should be told about it.
struct BadFileCase {
    const char* name;
    std::function<Bytes()> bytes; // empty function: no file at all
    const char* message;
    const char* reason = ""; // the system's, on a second line; "" for none
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedOpenTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(FailedOpenTest, TellsAndLeavesTheOpenDrawing) {
    CTempFolder folder;
    const std::string path = folder / "bad.korvexDWG";
    if (GetParam().bytes)
        WriteFileBytes(path, GetParam().bytes());
    auto doc = SampleDrawing();
    doc->SetPathName("/somewhere/open.korvexDWG");
    doc->SetModifiedFlag(TRUE);
    const Bytes before = DrawingBytes(*doc);
    CMessageRecorder messages;
    EXPECT_FALSE(OpenDrawingFile(*doc, CString(path)));
    // Must stop the test here if nothing was recorded, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(messages.messages.empty());
    const std::string reason = GetParam().reason;
    // Compares the last message only, so earlier ones are allowed. For the missing file it is the
    // message, a line break, the path, a colon and the system's reason.
    EXPECT_EQ(messages.messages.back(),
              GetParam().message + (reason.empty() ? "" : "\n" + path + ": " + reason));
    // The drawing that was open must come through a failed read unchanged, so contents may not be
    // replaced until the whole file has been read.
    EXPECT_EQ(DrawingBytes(*doc), before);
    EXPECT_EQ(doc->GetPathName(), CString("/somewhere/open.korvexDWG"));
    EXPECT_TRUE(doc->IsModified());
}

Bytes Truncated() {
    Bytes b = DrawingBytes(*SampleDrawing());
    b.resize(b.size() / 2);
    return b;
}

// Four 0xFF bytes make the ordinal -1. The offset is 39: 24 bytes of magic and counts, then 15
// into the layer record. This case expects the general failure message, not the one about the file
// format.
Bytes NegativeOrdinal() {
    Bytes b = DrawingBytes(*NewDrawing());
    // Layer "0"'s linetype ordinal.
    for (int i = 0; i < 4; ++i)
        b[8 + 8 + 8 + 15 + i] = 0xFF;
    return b;
}

// The lambda supplies the test name suffixes, so case names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOpenTest,
    testing::Values(BadFileCase{"Empty", [] { return Bytes{}; }, "Unexpected file format."},
                    BadFileCase{"ShortOfTheMagic",
                                [] {
                                    return Bytes{'Q', 'O', 'R'};
                                },
                                "Unexpected file format."},
                    BadFileCase{"OtherMagic",
                                [] {
                                    Bytes b = DrawingBytes(*NewDrawing());
                                    // Only the first byte differs from a valid file, so the magic
                                    // alone must cause the refusal.
                                    b[0] = 'X';
                                    return b;
                                },
                                "Unexpected file format."},
                    BadFileCase{"Truncated", Truncated, "Unexpected file format."},
                    BadFileCase{"NegativeOrdinal", NegativeOrdinal, "Failed to open document."},
                    BadFileCase{"Missing", nullptr, "Failed to open document.",
                                "No such file or directory"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

} // namespace
