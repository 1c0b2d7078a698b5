/*
 * Checks the round trip of entities through the clipboard. MakeClipboardDrawing copies a list of
 * entities into a small drawing together with just the layers, styles and blocks they use, and
 * this is turned into bytes or DXF text. On the other side Prepare reads the bytes and sorts out
 * clashing names without touching the target, and Place then adds the entities shifted by an
 * offset. Where both drawings have a record of one name, the target's own is kept.
 */
#include "persistence/ClipboardDrawing.h"
#include "support/ClipboardSource.h"
#include "support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace kvxtest;

namespace {

// The clipboard drawing is gone when this returns, so the bytes have to hold everything a paste
// needs.
Bytes ClipboardBytesOf(CKorvexCADDoc& from, const CEntityList& list) {
    std::unique_ptr<CKorvexCADDoc> clip = MakeClipboardDrawing(from, list);
    return ClipboardDrawingBytes(*clip);
}

// Returns the first reference nested in the outer one, or null if there is none. The outer entity
// must itself be a reference, because its AsInsert result is used unchecked.
const CInsertEntity* InnerReference(const CEntity& outer) {
    for (const CEntity* e : outer.AsInsert()->entities)
        if (const CInsertEntity* insert = e->AsInsert())
            return insert;
    return nullptr;
}

TEST(ClipboardDrawingTest, HoldsCopiesOfTheEntitiesAndOnlyWhatTheyUse) {
    ClipboardSource src = MakeClipboardSource();
    CLayer* zero = src.doc->m_layers.Find("0");
    // Layer "0" exists in every test drawing, so it gets a colour and linetype of its own here to
    // show that its looks are copied too.
    src.doc->ChangeTable(DocTable::layers, [&] {
        zero->SetColor(2);
        zero->linetype = src.doc->m_linetypes.Find("Dash");
    });
    const Bytes bytes = ClipboardBytesOf(*src.doc, src.doc->GetEntities());
    auto clip = ReadBytes(bytes);

    ASSERT_EQ(clip->GetEntities().GetCount(), 3);
    // Layer "0" looks as it did where it was copied.
    EXPECT_EQ(clip->m_layers.Find("0")->colorIndex, 2);
    // Compares pointers: the layer must use the linetype in the clipboard drawing's own table, not
    // merely one of the same name.
    EXPECT_EQ(clip->m_layers.Find("0")->linetype, clip->m_linetypes.Find("Dash"));
    EXPECT_EQ(clip->GetEntities().GetTail()->layer, clip->m_layers.Find("0"));
    const CEntity* door = clip->GetEntities().GetHead();
    ASSERT_EQ(door->GetTypeCode(), kEntityInsert);
    // The copies keep their coordinates. The base point is stored apart, as the view origin
    // checked below.
    EXPECT_EQ(door->AsInsert()->insertionPoint, CPoint2D(10, 10));
    EXPECT_EQ(door->layer->name, CString("Doors"));
    EXPECT_EQ(door->layer->colorIndex, 1);
    EXPECT_EQ(door->layer->linetype->name, CString("Dash"));
    EXPECT_NE(clip->GetEntities().GetTail()->AsLine(), nullptr);

    for (const char* name : {"0", "Doors", "Knobs"})
        EXPECT_NE(clip->m_layers.Find(name), nullptr) << name;
    // The source has records that no copied entity uses, and these must stay behind.
    EXPECT_EQ(clip->m_layers.Find("Spare"), nullptr);
    EXPECT_NE(clip->m_textStyles.Find("Notes"), nullptr);
    EXPECT_EQ(clip->m_textStyles.Find("Unused"), nullptr);
    EXPECT_NE(clip->m_blocks.FindBlock("Door"), nullptr);
    EXPECT_NE(clip->m_blocks.FindBlock("Knob"), nullptr); // only used inside "Door"
    EXPECT_EQ(clip->m_blocks.FindBlock("Unused"), nullptr);
    // The base point of a paste: the lower-left corner of the extents.
    EXPECT_EQ(clip->m_settings.viewOrigin, CPoint2D(5, 10));

    // The drawing copied from is untouched.
    EXPECT_EQ(src.doc->GetEntities().GetHead(), src.door);
    EXPECT_EQ(src.doc->m_layers.Find("Doors"), src.door->layer);
    // Neither the table change above nor the copying marks the source as modified.
    EXPECT_FALSE(src.doc->IsModified());
}

TEST(ClipboardDrawingTest, APartOfTheDrawingTakesOnlyItsOwnRecords) {
    ClipboardSource src = MakeClipboardSource();
    CEntityList one(false);
    // The line remains in the source drawing, and this second list refers to the same entity.
    one.AddTail(src.line);
    auto clip = ReadBytes(ClipboardBytesOf(*src.doc, one));
    ASSERT_EQ(clip->GetEntities().GetCount(), 1);
    EXPECT_TRUE(clip->m_blocks.IsEmpty());
    EXPECT_EQ(clip->m_layers.Find("Doors"), nullptr);
    EXPECT_EQ(clip->m_linetypes.Find("Dash"), nullptr);
    // With the line as the only entity, the lower-left corner is now (5, 20) and no longer (5,
    // 10).
    EXPECT_EQ(clip->m_settings.viewOrigin, CPoint2D(5, 20));
    // A flat line still gives the window an aspect.
    EXPECT_GT(clip->m_settings.viewSize.y, 0.0);
}

TEST(ClipboardDrawingTest, TheDxfTextHoldsTheEntities) {
    ClipboardSource src = MakeClipboardSource();
    auto clip = MakeClipboardDrawing(*src.doc, src.doc->GetEntities());
    const Bytes dxf = ClipboardDxfBytes(*clip);
    const std::string text(dxf.begin(), dxf.end());
    // The clipboard text must be the same as the ordinary DXF output of that drawing.
    EXPECT_EQ(text, DxfOf(*clip));
    EXPECT_EQ(DxfRecords(text, "INSERT", "ENTITIES").empty(), false);
    EXPECT_EQ(DxfRecords(text, "LINE", "ENTITIES").empty(), false);
    EXPECT_NE(text.find("Doors"), std::string::npos);
}

TEST(ClipboardDrawingTest, PasteBringsTheBlocksAndRecordsTheDrawingLacks) {
    ClipboardSource src = MakeClipboardSource();
    const Bytes bytes = ClipboardBytesOf(*src.doc, src.doc->GetEntities());
    auto target = NewDrawing();
    CClipboardPaste paste;
    ASSERT_EQ(paste.Prepare(*target, bytes), CClipboardPaste::kReady);
    // The base point is known as soon as Prepare is done, before anything is placed.
    EXPECT_EQ(paste.BasePoint(), CPoint2D(5, 10));
    EXPECT_TRUE(target->m_blocks.IsEmpty()); // nothing changes before Place
    EXPECT_EQ(target->m_layers.Find("Doors"), nullptr);

    // The point passed is a shift and not a target position, so the door at (10, 10) moves to
    // (110, 10). The result is the number of entities placed.
    EXPECT_EQ(paste.Place(*target, CPoint2D(100, 0)), 3);
    ASSERT_EQ(target->GetEntities().GetCount(), 3);
    const CEntity* door = target->GetEntities().GetHead();
    EXPECT_EQ(door->AsInsert()->insertionPoint, CPoint2D(110, 10));
    CLayer* doors = target->m_layers.Find("Doors");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(door->layer, doors);
    EXPECT_EQ(doors->colorIndex, 1);
    EXPECT_EQ(doors->linetype, target->m_linetypes.Find("Dash"));
    EXPECT_NE(target->m_textStyles.Find("Notes"), nullptr);

    // Both block levels arrived, bound to this drawing's tables.
    const CBlockDef* doorDef = target->m_blocks.FindBlock("Door");
    const CBlockDef* knobDef = target->m_blocks.FindBlock("Knob");
    ASSERT_NE(doorDef, nullptr);
    ASSERT_NE(knobDef, nullptr);
    EXPECT_EQ(knobDef->entities.GetHead()->layer, target->m_layers.Find("Knobs"));
    const CInsertEntity* knob = InnerReference(*door);
    ASSERT_NE(knob, nullptr);
    // The knob sits at (1, 4) from the door's insertion point, so the contents of the reference
    // moved along with the door.
    EXPECT_EQ(knob->insertionPoint, CPoint2D(111, 14));
    ASSERT_EQ(knob->entities.GetCount(), 1);
    EXPECT_EQ(knob->entities.GetHead()->layer, target->m_layers.Find("Knobs"));
    EXPECT_EQ(target->m_layers.Find("Spare"), nullptr);
}

TEST(ClipboardDrawingTest, NamesTheDrawingHasKeepItsOwnRecords) {
    ClipboardSource src = MakeClipboardSource();
    const Bytes bytes = ClipboardBytesOf(*src.doc, src.doc->GetEntities());
    auto target = NewDrawing();
    // Colour 5 against the source's 1 shows which of the two layers survives the paste.
    CLayer* doors = AddLayer(*target, "Doors", 5);
    CEntityList line;
    line.AddTail(new CLineEntity(target->m_settings, 0, 0, 3, 0));
    CBlockDef* knobDef = DefineBlock(*target, "KNOB", line);

    CClipboardPaste paste;
    ASSERT_EQ(paste.Prepare(*target, bytes), CClipboardPaste::kReady);
    paste.Place(*target, CPoint2D(0, 0));
    const CEntity* door = target->GetEntities().GetHead();
    EXPECT_EQ(door->layer, doors);
    EXPECT_EQ(doors->colorIndex, 5);
    EXPECT_EQ(doors->linetype, LinetypeContinuous());
    // The definition must still be the same object. A replacement under the same name would not
    // do.
    EXPECT_EQ(target->m_blocks.FindBlock("Knob"), knobDef);
    EXPECT_EQ(knobDef->name, CString("KNOB"));
    // The pasted door shows this drawing's knob, and so does its definition.
    const CInsertEntity* knob = InnerReference(*door);
    ASSERT_NE(knob, nullptr);
    ASSERT_EQ(knob->entities.GetCount(), 1);
    ASSERT_NE(knob->entities.GetHead()->AsLine(), nullptr);
    // The drawing's knob is a line ending at (3, 0). With the knob at (11, 14) inside the
    // unshifted door, that end falls on (14, 14).
    EXPECT_EQ(knob->entities.GetHead()->AsLine()->end, CPoint2D(14, 14));
    const CBlockDef* doorDef = target->m_blocks.FindBlock("Door");
    ASSERT_NE(doorDef, nullptr);
    // The door's definition must hold the drawing's knob as well, or a door placed later would
    // look different from the pasted one.
    bool defHoldsLine = false;
    for (const CEntity* e : doorDef->entities)
        if (const CInsertEntity* insert = e->AsInsert())
            defHoldsLine = insert->entities.GetHead()->AsLine() != nullptr;
    EXPECT_TRUE(defHoldsLine);
}

// Free-line groups, dimensions and hatches: each prefix numbers on its own.
class ClashingAnonymousPasteTest : public testing::TestWithParam<const char*> {
protected:
    CString Named(int n) const { return CString::Formatted(CString(GetParam()) + "%d", n); }
};

TEST_P(ClashingAnonymousPasteTest, IsRenumbered) {
    auto from = NewDrawing();
    CEntityList strokes;
    strokes.AddTail(new CLineEntity(from->m_settings, 0, 0, 1, 1));
    const CBlockDef* group = DefineBlock(*from, Named(1).ToUtf8().c_str(), strokes);
    from->AppendEntity(MakeReference(*from, *group, CPoint2D(3, 3), from->m_layers.Find("0")));
    const Bytes bytes = ClipboardBytesOf(*from, from->GetEntities());

    auto target = NewDrawing();
    // Two lines here against one in the pasted block let the counts below tell the two definitions
    // apart.
    CEntityList mine;
    mine.AddTail(new CLineEntity(target->m_settings, 0, 0, 0, 5));
    mine.AddTail(new CLineEntity(target->m_settings, 0, 0, 5, 0));
    DefineBlock(*target, Named(1).ToUtf8().c_str(), mine);
    CClipboardPaste paste;
    ASSERT_EQ(paste.Prepare(*target, bytes), CClipboardPaste::kReady);
    paste.Place(*target, CPoint2D(0, 0));
    EXPECT_EQ(target->m_blocks.FindBlock(Named(1))->entities.GetCount(), 2);
    // Number 1 is taken in the target and 2 is free on both sides, so the pasted block and its
    // reference both become number 2.
    ASSERT_NE(target->m_blocks.FindBlock(Named(2)), nullptr);
    EXPECT_EQ(target->GetEntities().GetHead()->AsInsert()->blockName, Named(2));
    EXPECT_EQ(target->GetEntities().GetHead()->AsInsert()->entities.GetCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, ClashingAnonymousPasteTest, testing::Values("*FLD", "*D", "*H"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1);
                         });

TEST(ClipboardDrawingTest, ForeignBytesAreNotOursAndEveryCutShortFileIsDamaged) {
    ClipboardSource src = MakeClipboardSource();
    const Bytes bytes = ClipboardBytesOf(*src.doc, src.doc->GetEntities());
    auto target = NewDrawing();
    CMessageRecorder messages;
    // Tries each length from empty to one byte short. Until the whole magic is there the bytes
    // cannot be known as a drawing, so they are not ours. From then on they are recognised but
    // damaged.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CClipboardPaste paste;
        ASSERT_EQ(paste.Prepare(*target, Bytes(bytes.begin(), bytes.begin() + n)),
                  n < sizeof kDrawingMagic ? CClipboardPaste::kNotOurs : CClipboardPaste::kDamaged)
            << n;
    }
    // The bytes must be used up exactly: a single one left over at the end also counts as damage.
    Bytes longer = bytes;
    longer.push_back(0);
    CClipboardPaste paste;
    EXPECT_EQ(paste.Prepare(*target, longer), CClipboardPaste::kDamaged);
    // Plain DXF text does not begin with the magic, so it is taken as foreign and not as a damaged
    // drawing.
    const std::string text = "0\nSECTION\n2\nHEADER\n";
    EXPECT_EQ(paste.Prepare(*target, Bytes(text.begin(), text.end())), CClipboardPaste::kNotOurs);
    // Prepare tells the outcome only through its result and shows no message, unlike the loading
    // of a block from a file.
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(target->GetEntities().IsEmpty());
    EXPECT_TRUE(target->m_blocks.IsEmpty());
    // Just the one layer a new drawing starts with: none of the failed attempts left a record
    // behind.
    EXPECT_EQ(target->m_layers.GetCount(), 1);
}

} // namespace
