/*
 * Runs Copy, Cut and Paste with scripted pen and prompt input on a small drawing, with an
 * in-memory clipboard between them. Input is queued first and takes effect in RunScript; a check
 * needed halfway goes into script.Call. What was copied is judged by reading the clipboard's bytes
 * back into a second document, and many pastes start from bytes put on the clipboard directly. Two
 * parameterized suites cover data that Paste refuses, and a clipboard command started while the
 * Line command still waits for a point.
 */
#include "DrawFixture.h"
#include "MemoryClipboard.h"

#include "commands/ClipboardCommands.h"
#include "commands/ClipboardService.h"
#include "core/Archive.h"
#include "msg/CmdUI.h"
#include "persistence/ClipboardDrawing.h"
#include "persistence/DrawingFile.h"
#include "unit/persistence/support/ClipboardSource.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using kvxtest::ClipboardSource;
using kvxtest::MakeClipboardSource;

CClipboardService::Bytes ToBytes(const std::string& s) {
    return CClipboardService::Bytes(s.begin(), s.end());
}

// The clipboard commands on the 100 by 100 drawing of InputFixture, with the
// draw commands beside them.
class ClipboardCommandsTest : public DrawFixture {
protected:
    void SetUp() override {
        // The base class goes first: the clipboard commands are added to the registry and view it
        // has prepared.
        DrawFixture::SetUp();
        RegisterClipboardCommands(registry, view, clipboard);
    }
    // The drawing the last Copy or Cut left on the clipboard.
    std::unique_ptr<CKorvexCADDoc> ClipboardDrawing() const {
        auto clip = std::make_unique<CKorvexCADDoc>();
        const auto bytes = clipboard.GetData(kDrawingMimeType);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
        // has one to return. With the type missing the caller gets an empty document, not null,
        // and then fails on its entity count.
        EXPECT_TRUE(bytes.has_value());
        if (bytes) {
            CArchive ar(*bytes);
            ReadDrawing(ar, *clip);
        }
        return clip;
    }
    // What the clipboard holds when the source's entities were copied.
    void CopiedFrom(CKorvexCADDoc& source) {
        std::unique_ptr<CKorvexCADDoc> clip = MakeClipboardDrawing(source, source.GetEntities());
        // Set directly and not through Copy, so the test's own document and selection play no
        // part. Just the drawing type is offered, without the DXF and text forms a real Copy adds.
        clipboard.formats = {{kDrawingMimeType, ClipboardDrawingBytes(*clip)}};
    }
    // Selection is kept twice, in the document's list and as a flag on each entity, so both are
    // checked after a command has ended.
    void ExpectEnded() {
        EXPECT_EQ(view.activeCommandId, 0);
        EXPECT_TRUE(doc.m_selection.IsEmpty());
        for (const CEntity* e : doc.GetEntities())
            EXPECT_FALSE(e->selected);
    }
    // Searches the whole record of prompts, not just the latest, so a false answer means the
    // prompt did not come up at any time in it.
    bool Asked(const std::string& prompt) const {
        return std::find(host.prompts.begin(), host.prompts.end(), prompt) != host.prompts.end();
    }
    // Asks the frame for the command's state as a menu would. Nothing is started, so no RunScript
    // is needed before the answer counts.
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        frame.UpdateCmdUI(ui);
        return ui.IsEnabled();
    }

    CMemoryClipboard clipboard;
};

TEST_F(ClipboardCommandsTest, CopyTakesTheSelectionInDrawingOrderAndChangesNothing) {
    CLineEntity* a = AddLine(10, 10, 30, 10);
    AddLine(10, 40, 30, 40);
    CLineEntity* c = AddLine(60, 60, 80, 70);
    // Selected against the drawing order, c before a: a copy that followed the selection would put
    // the line from (60, 60) first and fail below.
    doc.SelectEntity(c);
    doc.SelectEntity(a);
    Start(ID_EDIT_COPY);
    RunScript();

    EXPECT_EQ(clipboard.Types(),
              (std::vector<std::string>{kDrawingMimeType, kDxfMimeType, kPlainTextMimeType}));
    // The DXF text is offered under two types with the same bytes, so a program that takes plain
    // text gets the whole DXF file.
    EXPECT_EQ(clipboard.GetData(kDxfMimeType), clipboard.GetData(kPlainTextMimeType));
    const std::string dxf(clipboard.formats[1].second.begin(), clipboard.formats[1].second.end());
    EXPECT_EQ(dxf.rfind("0\nSECTION\n2\nHEADER\n", 0), 0u);
    auto clip = ClipboardDrawing();
    ASSERT_EQ(clip->GetEntities().GetCount(), 2);
    EXPECT_EQ(clip->GetEntities().GetHead()->AsLine()->start, CPoint2D(10, 10));
    EXPECT_EQ(clip->GetEntities().GetTail()->AsLine()->end, CPoint2D(80, 70));
    // The copy carries its lower left corner as the view origin: the two lines span (10, 10) to
    // (80, 70), which gives (10, 10).
    EXPECT_EQ(clip->m_settings.viewOrigin, CPoint2D(10, 10));
    EXPECT_EQ(doc.GetEntities().GetCount(), 3);
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, CopyWithNothingSelectedPicksFirst) {
    AddLine(10, 10, 30, 10);
    AddLine(10, 60, 30, 60);
    Start(ID_EDIT_COPY);
    // The middle of the second line, 50 units from the first, so the tap can pick one entity only.
    TapAt(20, 60);
    Default(); // "no more"
    RunScript();
    auto clip = ClipboardDrawing();
    ASSERT_EQ(clip->GetEntities().GetCount(), 1);
    EXPECT_EQ(clip->GetEntities().GetHead()->AsLine()->start, CPoint2D(10, 60));
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, CopyCancelledWhilePickingLeavesTheClipboard) {
    AddLine(10, 10, 30, 10);
    clipboard.formats = {{kPlainTextMimeType, ToBytes("kept")}};
    Start(ID_EDIT_COPY);
    TapAt(20, 10);
    Cancel();
    RunScript();
    // No write at all, which is more than finding the old text again: the clipboard is not touched
    // before picking has ended.
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.GetData(kPlainTextMimeType), ToBytes("kept"));
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, CutErasesWhatItPutOnTheClipboard) {
    AddLine(10, 10, 30, 10);
    CLineEntity* kept = AddLine(10, 60, 30, 60);
    Start(ID_EDIT_CUT);
    TapAt(20, 10);
    Default();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.GetEntities().GetHead(), kept);
    CPoint2D q;
    // The erased line must be gone from picking too, not just from the entity list; (20, 10) was
    // its middle.
    EXPECT_EQ(doc.PickEntity(CPoint2D(20, 10), q, 1.0), nullptr);
    EXPECT_TRUE(doc.IsModified());
    auto clip = ClipboardDrawing();
    ASSERT_EQ(clip->GetEntities().GetCount(), 1);
    EXPECT_EQ(clip->GetEntities().GetHead()->AsLine()->start, CPoint2D(10, 10));
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, PasteFollowsThePenAndPutsTheLowerLeftCornerAtThePoint) {
    AddLine(10, 10, 30, 10);
    AddLine(10, 30, 20, 20);
    doc.SelectEntity(doc.GetEntities().GetHead());
    doc.SelectEntity(doc.GetEntities().GetTail());
    Start(ID_EDIT_COPY);
    Start(ID_EDIT_PASTE);
    int linesBefore = 0;
    // Counted once Paste has started but before the pen comes down, so lines drawn earlier do not
    // pass for the preview.
    script.Call([&] { linesBefore = host.screenDC.lines; });
    script.PenDown(&viewWnd, 41, 41);
    script.PenMove(&viewWnd, 51, 51); // (50, 50)
    script.Call([&] {
        // The copies were drawn over the screen in XOR mode.
        EXPECT_GE(host.screenDC.lines - linesBefore, 2);
        EXPECT_EQ(host.screenDC.rop, R2_XORPEN);
        EXPECT_TRUE(Asked("Insertion point?"));
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_EDIT_PASTE));
        EXPECT_EQ(doc.GetEntities().GetCount(), 2); // only the preview moved
    });
    script.PenUp(&viewWnd, 51, 51);
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 4);
    std::vector<CEntity*> all = Entities();
    // The copied lines have their lower left corner at (10, 10). Putting it at (50, 50) shifts
    // everything by (40, 40), so the second line's start (10, 30) becomes (50, 70).
    EXPECT_EQ(all[2]->AsLine()->start, CPoint2D(50, 50));
    EXPECT_EQ(all[2]->AsLine()->end, CPoint2D(70, 50));
    EXPECT_EQ(all[3]->AsLine()->start, CPoint2D(50, 70));
    EXPECT_EQ(all[3]->layer, doc.m_layers.Find("0"));
    CPoint2D q;
    // The pasted line is found by a pick at its middle, so it is registered for picking as well as
    // listed.
    EXPECT_EQ(doc.PickEntity(CPoint2D(60, 50), q, 1.0), all[2]);
    EXPECT_TRUE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, PasteCancelledAddsNothing) {
    ClipboardSource source = MakeClipboardSource();
    CopiedFrom(*source.doc);
    Start(ID_EDIT_PASTE);
    script.PenDown(&viewWnd, 41, 41);
    script.PenMove(&viewWnd, 61, 61);
    // Cancelled with the pen still down and the preview in progress. The source's layers and
    // blocks may enter the document only with the insertion point, hence the checks for Doors and
    // for an empty block table.
    Cancel();
    RunScript();
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_TRUE(doc.m_blocks.IsEmpty());
    EXPECT_EQ(doc.m_layers.Find("Doors"), nullptr);
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ClipboardCommandsTest, PasteBringsBothBlockLevelsAndKeepsTheDrawingsOwnLayer) {
    ClipboardSource source = MakeClipboardSource();
    CopiedFrom(*source.doc);
    // The drawing has its own Doors layer before the paste, and that one wins: the pasted door
    // must point to this very object and its colour stays 5. Knobs is unknown here, so it arrives
    // with colour 3.
    CLayer* doors = kvxtest::AddLayer(doc, "Doors", 5);
    Start(ID_EDIT_PASTE);
    TapAt(55, 60); // the corner (5, 10) goes there
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 3);
    const CInsertEntity* door = doc.GetEntities().GetHead()->AsInsert();
    ASSERT_NE(door, nullptr);
    // The corner goes from (5, 10) to (55, 60), a shift of (50, 50), and the door's insertion
    // point shifts with it.
    EXPECT_EQ(door->insertionPoint, CPoint2D(60, 60));
    EXPECT_EQ(door->layer, doors);
    EXPECT_EQ(doors->colorIndex, 5);
    ASSERT_NE(doc.m_blocks.FindBlock("Door"), nullptr);
    ASSERT_NE(doc.m_blocks.FindBlock("Knob"), nullptr);
    CLayer* knobs = doc.m_layers.Find("Knobs");
    ASSERT_NE(knobs, nullptr);
    EXPECT_EQ(knobs->colorIndex, 3);
    const CInsertEntity* knob = nullptr;
    // The knob is looked for among the door's own entities, since a reference holds its block's
    // content already placed. Its position must therefore have followed the paste too.
    for (const CEntity* e : door->entities)
        if (e->AsInsert())
            knob = e->AsInsert();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->insertionPoint, CPoint2D(61, 64));
    EXPECT_EQ(knob->entities.GetHead()->layer, knobs);
    ExpectEnded();
}

struct RefusedCase {
    const char* name;
    const char* type;
    // Cuts our drawing's bytes to this length; negative: the text below.
    int keep;
    const char* text;
    // The box's text; null when Paste is not even enabled.
    const char* message;
};

class PasteRefusedTest : public ClipboardCommandsTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PasteRefusedTest, SaysSoAndChangesNothing) {
    const RefusedCase& c = GetParam();
    ClipboardSource source = MakeClipboardSource();
    CopiedFrom(*source.doc);
    CClipboardService::Bytes bytes = ToBytes(c.text);
    if (c.keep >= 0) {
        // Taken from the drawing CopiedFrom has just stored, so this has to come before formats is
        // replaced below.
        bytes = clipboard.formats.front().second;
        bytes.resize(static_cast<size_t>(c.keep));
    }
    clipboard.formats = {{c.type, bytes}};
    // One line on the one layer: the counts of one below show that the refused data added neither
    // entities nor layers.
    AddLine(10, 10, 30, 10);
    Start(ID_EDIT_PASTE);
    ExpectBox(c.message, IDOK);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.m_layers.GetCount(), 1);
    EXPECT_TRUE(doc.m_blocks.IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(Asked("Insertion point?"));
    ExpectEnded();
}

constexpr const char* kNotOurs = "The clipboard holds no korvexCAD drawing to paste.";
constexpr const char* kDamaged = "The drawing on the clipboard is damaged and cannot be pasted.";

// Two refusals are told apart. Data that begins as our drawing does but ends after 200 or 8 bytes
// is called damaged; data under another type, or under our type with a different beginning, is
// called no drawing of ours.
INSTANTIATE_TEST_SUITE_P(
    Data, PasteRefusedTest,
    ::testing::Values(RefusedCase{"OnlyText", kPlainTextMimeType, -1, "0\nSECTION\n", kNotOurs},
                      RefusedCase{"CutShort", kDrawingMimeType, 200, "", kDamaged},
                      RefusedCase{"OnlyTheMagic", kDrawingMimeType, 8, "", kDamaged},
                      RefusedCase{"Empty", kDrawingMimeType, -1, "", kNotOurs},
                      RefusedCase{"DxfUnderOurType", kDrawingMimeType, -1, "0\nSECTION\n",
                                  kNotOurs},
                      RefusedCase{"AnotherVersion", kDrawingMimeType, -1, "QORDEX03", kNotOurs}),
    [](const auto& info) { return std::string(info.param.name); });

struct WaitingCase {
    const char* name;
    UINT id;
    const char* prompt;
};

class EndsAWaitingCommandTest : public ClipboardCommandsTest,
                                public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(EndsAWaitingCommandTest, TheRunningCommandEndsAndTheClipboardCommandStarts) {
    // The source on the clipboard enables Paste and the line added below enables Copy and Cut, so
    // each of the three can start.
    ClipboardSource source = MakeClipboardSource();
    CopiedFrom(*source.doc);
    AddLine(10, 80, 30, 80);
    Start(ID_DRAW_LINE);
    // Gives the line its first point, so the command waits for the second when the clipboard
    // command arrives.
    TapAt(10, 10);
    Start(GetParam().id);
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(GetParam().id));
        // The latest prompt is compared, as the Line command has left its own prompts earlier in
        // the record.
        EXPECT_EQ(host.prompts.back(), GetParam().prompt);
    });
    Cancel();
    RunScript();
    // The line had its start only: nothing was drawn, nothing pasted or cut.
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    ExpectEnded();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EndsAWaitingCommandTest,
    ::testing::Values(WaitingCase{"Copy", ID_EDIT_COPY, "Select object? <no more>"},
                      WaitingCase{"Cut", ID_EDIT_CUT, "Select object? <no more>"},
                      WaitingCase{"Paste", ID_EDIT_PASTE, "Insertion point?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardCommandsTest, CopyAndCutNeedEntitiesAndPasteAFullClipboard) {
    // The document and the clipboard are both still empty here; each step below adds one thing and
    // asks again.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    // Another program's data enables Paste, which then says it is not ours.
    clipboard.formats = {{kPlainTextMimeType, ToBytes("text")}};
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    AddLine(10, 10, 30, 10);
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    ClipboardSource source = MakeClipboardSource();
    CopiedFrom(*source.doc);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
}

} // namespace
