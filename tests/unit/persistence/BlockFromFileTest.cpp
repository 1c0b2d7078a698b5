/*
 * Checks how a saved drawing is brought into an open one as a block. Each test writes a source
 * file to a temporary folder and calls Prepare, which reads it, asks about a block that already
 * exists and leaves the open drawing alone. Define then adds the block with the layers and nested
 * blocks it needs, and FillReference gives a new reference its entities. Most of the tests are
 * about name clashes, where the open drawing's own records have to win. They give the two sides
 * different entity counts or names to show whose definition was used.
 */
#include "persistence/BlockFromFile.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace kvxtest;

namespace {

// A drawing saved at folder/name: two lines on layer "Walls" (which the
// drawing that loads it lacks), its view window at (10, 10).
std::string WriteSourceFile(const CTempFolder& folder, const std::string& name,
                            const std::function<void(CKorvexCADDoc&)>& extra = nullptr) {
    auto doc = NewDrawing();
    auto* walls = new CLayer("Walls", 0, LinetypeContinuous(), 1, 0.5);
    doc->m_layers.SetAt(walls->name, walls);
    // The view origin becomes the base point of the block. Both lines start there, so inside the
    // block they start at (0, 0).
    doc->m_settings.viewOrigin = CPoint2D(10, 10);
    doc->m_settings.viewSize = CPoint2D(40, 30);
    auto* a = new CLineEntity(doc->m_settings, CPoint2D(10, 10), CPoint2D(20, 10));
    a->layer = walls;
    doc->AppendEntity(a);
    // This line gets no layer of its own and is later expected on layer "0".
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(10, 10), CPoint2D(10, 30)));
    // Whatever extra adds comes after the two lines, so tests find it at the tail of the list.
    if (extra)
        extra(*doc);
    const std::string path = folder / name;
    WriteFileBytes(path, DrawingBytes(*doc));
    return path;
}

// Defines a block of one line under the given name and places a reference to it.
CInsertEntity* PlaceFreeLineGroup(CKorvexCADDoc& doc, const CString& name, const CPoint2D& at) {
    CEntityList strokes;
    strokes.AddTail(new CLineEntity(doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    const CBlockDef* def = doc.m_blocks.CreateBlock(name, strokes, CPoint2D(), CPoint2D());
    auto* ref = new CInsertEntity(doc.m_settings, name, at, 1, 1, 0);
    doc.AppendEntity(ref);
    // The reference has to be in the drawing by now, as this call fills the references it finds
    // there.
    doc.RedefineBlockReferences(*def);
    return ref;
}

TEST(BlockFromFileTest, NameIsTheFileNameWithoutFolderAndExtension) {
    // Only the last dot of the file name starts the extension. The dot in the folder "b.c" does
    // not count.
    EXPECT_EQ(CBlockFromFile::BlockNameOf("/a/b.c/Door.korvexDWG"), CString("Door"));
    EXPECT_EQ(CBlockFromFile::BlockNameOf("plain"), CString("plain"));
    EXPECT_EQ(CBlockFromFile::BlockNameOf("C:\\plans\\Door.korvexDWG"), CString("Door"));
    // After the last backslash, then after the last slash in that.
    EXPECT_EQ(CBlockFromFile::BlockNameOf("C:\\plans/sub\\x/Door.v2.korvexDWG"),
              CString("Door.v2"));
}

TEST(BlockFromFileTest, NewBlockRelativeToTheFilesViewOrigin) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Door.korvexDWG");
    auto doc = NewDrawing();
    // Kept from before the loading, to show later that layer "0" is still the same object.
    CLayer* zero = doc->m_layers.Find("0");
    CMessageRecorder messages;
    CBlockFromFile loader;
    ASSERT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kReady);
    EXPECT_TRUE(doc->m_blocks.IsEmpty()); // nothing changes before the first reference
    CBlockDef* def = loader.Define(*doc);
    // Block names are found without regard to case, but the block keeps the spelling of the file
    // name.
    ASSERT_EQ(def, doc->m_blocks.FindBlock("DOOR"));
    EXPECT_EQ(def->name, CString("Door"));
    EXPECT_EQ(def->basePoint, CPoint2D(10, 10));
    EXPECT_EQ(def->frameSize, CPoint2D(40, 30));
    ASSERT_EQ(def->entities.GetCount(), 2);
    const CLineEntity* first = def->entities.GetHead()->AsLine();
    // Coordinates are stored relative to the base point: (10, 10) to (20, 10) becomes (0, 0) to
    // (10, 0).
    EXPECT_EQ(first->start, CPoint2D(0, 0));
    EXPECT_EQ(first->end, CPoint2D(10, 0));
    // The loaded layer was adopted; layer "0" is the drawing's own.
    ASSERT_NE(doc->m_layers.Find("Walls"), nullptr);
    EXPECT_EQ(first->layer, doc->m_layers.Find("Walls"));
    EXPECT_EQ(def->entities.GetTail()->layer, zero);
    // No block of this name existed, so nothing was asked.
    EXPECT_TRUE(messages.messages.empty());

    auto* ref = new CInsertEntity(doc->m_settings, "Door", CPoint2D(100, 100), 2, 2, 0);
    CBlockFromFile::FillReference(*doc, *def, *ref);
    doc->AppendEntity(ref);
    ASSERT_EQ(ref->entities.GetCount(), 2);
    // The line's end (10, 0) is scaled by 2 and moved by (100, 100), which gives (120, 100).
    EXPECT_EQ(ref->entities.GetHead()->AsLine()->end, CPoint2D(120, 100));
    EXPECT_EQ(ref->entities.GetHead()->layer, doc->m_layers.Find("Walls"));
}

// Every kind of numbered anonymous block the program makes clashes the same way.
class ClashingAnonymousBlockTest : public testing::TestWithParam<const char*> {
protected:
    // Joins the prefix of the current test run and a number, such as "*D" and 3 to "*D3".
    CString Named(int n) const { return CString::Formatted(CString(GetParam()) + "%d", n); }
};

TEST_P(ClashingAnonymousBlockTest, TakesANumberFreeInBoth) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Sketch.korvexDWG", [&](CKorvexCADDoc& src) {
        // The file has numbers 1 and 3 and the drawing has 1 and 2, so only 1 clashes and 4 is the
        // first number free in both.
        PlaceFreeLineGroup(src, Named(1), CPoint2D(12, 12));
        PlaceFreeLineGroup(src, Named(3), CPoint2D(14, 14));
    });
    auto doc = NewDrawing();
    PlaceFreeLineGroup(*doc, Named(1), CPoint2D(0, 0));
    PlaceFreeLineGroup(*doc, Named(2), CPoint2D(0, 0));
    CMessageRecorder messages;
    CBlockFromFile loader;
    ASSERT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kReady);
    // <prefix>2 is taken here, <prefix>3 there: the file's <prefix>1 becomes <prefix>4.
    CKorvexCADDoc& source = loader.Source();
    // The renaming happens in the loaded source during Prepare, before Define brings anything
    // over.
    EXPECT_EQ(source.m_blocks.FindBlock(Named(1)), nullptr);
    ASSERT_NE(source.m_blocks.FindBlock(Named(4)), nullptr);
    EXPECT_EQ(source.m_blocks.FindBlock(Named(4))->name, Named(4));
    const CBlockDef* def = loader.Define(*doc);
    std::vector<CString> refs;
    for (const CEntity* e : def->entities)
        if (const CInsertEntity* insert = e->AsInsert())
            refs.push_back(insert->blockName);
    // The reference has to follow its block to the new name, or it would show the drawing's own
    // group of that number. The one to number 3 does not clash and stays as it was.
    EXPECT_EQ(refs, (std::vector<CString>{Named(4), Named(3)}));
    EXPECT_NE(doc->m_blocks.FindBlock(Named(4)), nullptr);
    EXPECT_NE(doc->m_blocks.FindBlock(Named(3)), nullptr);
    EXPECT_EQ(doc->m_blocks.FindBlock(Named(1))->entities.GetCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, ClashingAnonymousBlockTest, testing::Values("*FLD", "*D", "*H"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Skips the leading asterisk, since test names may hold only letters,
                             // digits and underscores.
                             return std::string(info.param + 1);
                         });

// A named block that only looks like ours keeps the drawing's definition.
TEST(BlockFromFileTest, ANameOfOurPrefixWithoutANumberIsAnOrdinaryBlock) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Sketch.korvexDWG", [](CKorvexCADDoc& src) {
        PlaceFreeLineGroup(src, "*DOOR", CPoint2D(12, 12));
    });
    auto doc = NewDrawing();
    PlaceFreeLineGroup(*doc, "*Door", CPoint2D(0, 0));
    CBlockFromFile loader;
    ASSERT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kReady);
    // The two names differ only in case and so clash, yet the file's block is not renamed, because
    // no number follows the prefix.
    EXPECT_NE(loader.Source().m_blocks.FindBlock("*DOOR"), nullptr);
    EXPECT_EQ(loader.Source().m_blocks.GetCount(), 1);
}

namespace {
// A drawing whose own "chair" block is two lines, where the files' chairs are one.
std::unique_ptr<CKorvexCADDoc> DrawingWithItsOwnChair() {
    // Two lines against the files' one let a test tell from the entity count alone which
    // definition a reference shows.
    auto doc = NewDrawing();
    CEntityList mine;
    mine.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(0, 5)));
    mine.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(5, 0)));
    doc->m_blocks.CreateBlock("chair", mine, CPoint2D(), CPoint2D());
    return doc;
}
} // namespace

TEST(BlockFromFileTest, LoadedReferencesUseTheDrawingsDefinitions) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Plan.korvexDWG", [](CKorvexCADDoc& src) {
        CEntityList one;
        one.AddTail(new CLineEntity(src.m_settings, CPoint2D(0, 0), CPoint2D(1, 0)));
        const CBlockDef* def = src.m_blocks.CreateBlock("Chair", one, CPoint2D(), CPoint2D());
        // The reference spells the name in another case than the definition, which must not keep
        // the two apart.
        src.AppendEntity(new CInsertEntity(src.m_settings, "CHAIR", CPoint2D(10, 10), 1, 1, 0));
        src.RedefineBlockReferences(*def);
    });
    auto doc = DrawingWithItsOwnChair();
    CBlockFromFile loader;
    ASSERT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kReady);
    const CBlockDef* def = loader.Define(*doc);
    // The reference was added after the file's two lines, so it is the last entity of the new
    // block.
    const CInsertEntity* chair = def->entities.GetTail()->AsInsert();
    ASSERT_NE(chair, nullptr);
    // The file stored this reference with one line. Two show that it was rebuilt from the
    // drawing's definition.
    EXPECT_EQ(chair->entities.GetCount(), 2);
    EXPECT_EQ(doc->m_blocks.FindBlock("CHAIR")->entities.GetCount(), 2);
}

// A block of the file that the drawing lacks comes over with its reference to
// a block the drawing has showing the drawing's definition, as at the top.
TEST(BlockFromFileTest, ReferencesInsideTheFilesOwnBlocksUseTheDrawingsDefinitions) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Room.korvexDWG", [](CKorvexCADDoc& src) {
        CEntityList one;
        one.AddTail(new CLineEntity(src.m_settings, CPoint2D(0, 0), CPoint2D(1, 0)));
        const CBlockDef* chair = src.m_blocks.CreateBlock("Chair", one, CPoint2D(), CPoint2D());
        CEntityList seat;
        seat.AddTail(new CInsertEntity(src.m_settings, "CHAIR", CPoint2D(0, 0), 1, 1, 0));
        // The reference sits in a loose list and not in the drawing, so it is filled through the
        // list before the list becomes the content of "Table".
        CKorvexCADDoc::RedefineReferences(seat, *chair);
        const CBlockDef* table = src.m_blocks.CreateBlock("Table", seat, CPoint2D(), CPoint2D());
        src.AppendEntity(new CInsertEntity(src.m_settings, "TABLE", CPoint2D(10, 10), 1, 1, 0));
        src.RedefineBlockReferences(*table);
    });
    auto doc = DrawingWithItsOwnChair();
    CBlockFromFile loader;
    ASSERT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kReady);
    // The block made from the whole file is not needed here. What matters is the nested "Table"
    // that comes into the drawing with it.
    loader.Define(*doc);
    const CBlockDef* table = doc->m_blocks.FindBlock("TABLE");
    ASSERT_NE(table, nullptr);
    const CInsertEntity* inner = table->entities.GetHead()->AsInsert();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->entities.GetCount(), 2);
}

// One possible answer to the question whether to reload a block. Declining the reload still ends
// in kReady, with the old definition in use, and only cancelling stops the loading.
struct AnswerCase {
    const char* name;
    int answer;
    CBlockFromFile::Outcome outcome;
    int entitiesAfter; // in the definition once defined, -1 when cancelled
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AlreadyDefinedTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(AlreadyDefinedTest, Asks) {
    CTempFolder folder;
    const std::string path = WriteSourceFile(folder, "Door.korvexDWG");
    auto doc = NewDrawing();
    CEntityList one;
    one.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(3, 3)));
    // One line, base point (1, 1) and frame (2, 2) all differ from the file's two lines, (10, 10)
    // and (40, 30), so the checks below can tell which definition is in place.
    const CBlockDef* old = doc->m_blocks.CreateBlock("DOOR", one, CPoint2D(1, 1), CPoint2D(2, 2));
    doc->AppendEntity(new CInsertEntity(doc->m_settings, "DOOR", CPoint2D(50, 50), 1, 1, 0));
    doc->RedefineBlockReferences(*old);

    // The recorder collects the messages and answers each question with the value of the case.
    CMessageRecorder messages(GetParam().answer);
    CBlockFromFile loader;
    EXPECT_EQ(loader.Prepare(*doc, CString(path)), GetParam().outcome);
    // Asked exactly once, and with the name taken from the file, not the "DOOR" of the existing
    // block.
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{
                  "The block Door is already defined!\n\nDo you want to reload it?"});
    // After a cancel the very same definition object must still be in the table, and Define is not
    // called.
    if (GetParam().entitiesAfter < 0) {
        EXPECT_EQ(doc->m_blocks.FindBlock("DOOR"), old);
        return;
    }
    // Define is called for both other answers. It returns the existing block of one line after a
    // no and the reloaded one of two lines after a yes.
    const CBlockDef* def = loader.Define(*doc);
    EXPECT_EQ(def->entities.GetCount(), GetParam().entitiesAfter);
    // A reload rebuilds the references already in the drawing.
    const auto* ref = doc->GetEntities().GetHead()->AsInsert();
    EXPECT_EQ(ref->entities.GetCount(), GetParam().entitiesAfter);
    // Keeping the block also keeps its base point and frame, since the references already placed
    // depend on them.
    if (GetParam().answer == IDNO) {
        EXPECT_EQ(def->basePoint, CPoint2D(1, 1));
        EXPECT_EQ(def->frameSize, CPoint2D(2, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlreadyDefinedTest,
    testing::Values(AnswerCase{"Cancel", IDCANCEL, CBlockFromFile::kCancelled, -1},
                    AnswerCase{"KeepExisting", IDNO, CBlockFromFile::kReady, 1},
                    AnswerCase{"Reload", IDYES, CBlockFromFile::kReady, 2}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(BlockFromFileTest, UnreadableFileEndsTheLoadingAndLeavesTheDrawing) {
    CTempFolder folder;
    const std::string path = folder / "Broken.korvexDWG";
    WriteFileBytes(path, Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '4', 1, 2, 3});
    auto doc = SampleDrawing();
    // Comparing the whole saved form before and after catches a change in any record that gets
    // saved, not just in the blocks.
    const Bytes before = DrawingBytes(*doc);
    CMessageRecorder messages;
    CBlockFromFile loader;
    EXPECT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kFailed);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Unexpected file format."});
    EXPECT_EQ(DrawingBytes(*doc), before);
}

TEST(BlockFromFileTest, AMissingFileIsToldWithTheSystemsReason) {
    CTempFolder folder;
    // Nothing is written at this path, so opening it fails before any format check. The message
    // carries the full path and the system's own text.
    const std::string path = folder / "Gone.korvexDWG";
    auto doc = SampleDrawing();
    CMessageRecorder messages;
    CBlockFromFile loader;
    EXPECT_EQ(loader.Prepare(*doc, CString(path)), CBlockFromFile::kFailed);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Failed to open document.\n" + path +
                                                          ": No such file or directory"});
}

} // namespace
