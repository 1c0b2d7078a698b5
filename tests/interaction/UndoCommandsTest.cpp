/*
 * Runs drawing, modify, clipboard and dialog-style changes through the frame and checks that each
 * run can be undone and redone as one step. The main test is driven by a table of cases: it
 * compares the drawing's file bytes before the run, after it, after undo and after redo. Pen taps,
 * commands and checks are queued in a script that RunScript plays, so a check on a state in
 * mid-script sits in script.Call, and a check on the end state follows RunScript. The single tests
 * at the end cover what a byte comparison does not show: how edits group into steps, undo during a
 * waiting command, runs that change nothing, and the modified flag.
 */
#include "DrawFixture.h"
#include "MemoryClipboard.h"
#include "NestedBlocks.h"

#include "commands/ClipboardCommands.h"
#include "commands/ClipboardService.h"
#include "commands/ModifyCommands.h"
#include "commands/TextInsertCommands.h"
#include "commands/UndoCommands.h"
#include "dialogs/BlockInsertDlg.h"
#include "dialogs/LayerDlg.h"
#include "dialogs/TextEntryDlg.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/text/TextEntity.h"
#include "msg/CmdUI.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <functional>
#include <map>
#include <string>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

// The program's commands run through the frame, which makes each run one step
// of the history, on a drawing with a layer that also has entities in a block,
// a nested block reference, a polyline with widths and a styled text.
class UndoCommandsTest : public DrawFixture {
protected:
    // The base SetUp comes first because the registrations and the drawing below use its registry,
    // view, frame and doc. The content is added to the document directly, outside any command run,
    // so it makes no history step: the tests can expect an undo count of 1 after their first
    // command.
    void SetUp() override {
        DrawFixture::SetUp();
        RegisterModifyCommands(registry, view);
        RegisterClipboardCommands(registry, view, clipboard);
        CTextInsertDialogs dialogs;
        dialogs.makeTextEntry = [](CTextStyleTable& styles, CTextStyle* current) {
            return std::make_unique<CTextEntryDlg>(styles, current);
        };
        dialogs.makeBlockInsert = [](const CBlockTable& blocks) {
            return std::make_unique<CBlockInsertDlg>(blocks);
        };
        RegisterTextInsertCommands(registry, view, std::move(dialogs));
        RegisterUndoCommands(registry, view);
        // Undo and Redo among them.
        frame.SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);
        // The two functions enclose each run, so all edits between them share one step, however
        // many entities they touch.
        frame.SetRunBracket([this] { doc.GetHistory().BeginStep(); },
                            [this] { doc.GetHistory().EndStep(); });

        CDrawingSettings& s = doc.m_settings;
        walls = new CLayer("WALLS", 0, LinetypeContinuous(), 1, 0.35);
        doc.m_layers.SetAt(walls->name, walls);
        CTextStyle* notes = DefineNotesAndNestedBlocks(doc, walls);

        AddLine(10, 10, 30, 10)->layer = walls; // picked at (20, 10)
        AddLine(60, 80, 90, 80);                // picked at (75, 80)
        auto* poly = new CPolylineEntity(s);
        auto* segment = new CPolylineSegment(s, CPoint2D(60, 30), CPoint2D(90, 30));
        // The two widths differ, so a tapered segment is among the content that has to come back
        // byte for byte.
        segment->startWidth = 1.0;
        segment->endWidth = 2.5;
        poly->AppendSegment(segment);
        doc.AppendEntity(poly); // picked at (75, 30)
        doc.AppendEntity(new CInsertEntity(s, "OUTER", CPoint2D(40, 60), 2, 2, 0));
        doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("OUTER"));
        auto* text = new CTextEntity(CPoint2D(10, 40), 3, 0, 1, 0, CString("Hall"), s);
        text->style = notes;
        doc.AppendEntity(text);
        // A font loads when its text is first drawn, and brings its spacing
        // into the file: loaded now, it does not tell the files apart.
        for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it)
            it.value()->LoadFont();
        // Makes this content the saved state. Undoing the first command has to bring the flag back
        // to clear, which could not be checked if the edits above had left it set.
        doc.SetModifiedFlag(FALSE);
    }
    void TakeDefault() { Default(); }
    // Both points are converted to screen positions when Drag is called, not when the script
    // plays, so a zoom queued earlier in the same script is not taken into account.
    void Drag(double fromX, double fromY, double toX, double toY) {
        const POINT a = Screen(fromX, fromY), b = Screen(toX, toY);
        script.PenDown(&viewWnd, a.x, a.y);
        script.PenMove(&viewWnd, b.x, b.y);
        script.PenUp(&viewWnd, b.x, b.y);
    }
    void Undo() { script.Command(&frame, ID_EDIT_UNDO); }
    void Redo() { script.Command(&frame, ID_EDIT_REDO); }
    // Asks the frame for the command's state at once. To learn the state in the middle of a
    // script, call it from inside script.Call.
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        frame.UpdateCmdUI(ui);
        return ui.IsEnabled();
    }

    // The open text entry dialog gets the text and OK.
    void EnterText(const char* text) {
        // The dialog is looked up when the step plays, since it is not open yet while the script
        // is being written. Only the pointer to the text is captured, so the text must live until
        // then, as a literal does. A failed assertion leaves just this function; the OK below is
        // queued regardless.
        script.Call([text] {
            auto* dlg = dynamic_cast<CTextEntryDlg*>(CDialog::ActiveDialog());
            ASSERT_NE(dlg, nullptr) << "no text entry dialog";
            dlg->text = CString(text);
        });
        script.AnswerDialog(IDOK);
    }

    CLayer* walls = nullptr;
    CMemoryClipboard clipboard;
};

// Declared ahead because CommandCase names the class in its function type, while the class needs
// the complete CommandCase for its parameter base.
class UndoCommandTable;
// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores, as GoogleTest requires.
struct CommandCase {
    const char* name;
    std::function<void(UndoCommandTable&)> run;
};

// The case functions are not members, so they cannot call the fixture's protected helpers. A case
// that needs a further helper needs a using line for it here.
class UndoCommandTable : public UndoCommandsTest,
                         public ::testing::WithParamInterface<CommandCase> {
public:
    // The scripts below reach the fixture through these.
    using UndoCommandsTest::Cancel;
    using UndoCommandsTest::ChooseBlock;
    using UndoCommandsTest::doc;
    using UndoCommandsTest::Drag;
    using UndoCommandsTest::EnterText;
    using UndoCommandsTest::InOptionsPanel;
    using UndoCommandsTest::RunCommand;
    using UndoCommandsTest::script;
    using UndoCommandsTest::Start;
    using UndoCommandsTest::TakeDefault;
    using UndoCommandsTest::TapAt;
    using UndoCommandsTest::viewWnd;
    using UndoCommandsTest::walls;
};

// Each case has to change the file bytes and leave exactly one undo step, or the test that runs it
// fails.
const CommandCase kCommands[] = {
    {"Line",
     [](auto& t) {
         // Three taps give two joined lines, (10, 60) to (20, 70) and on to (30, 60), which one
         // undo has to remove together.
         t.Start(ID_DRAW_LINE);
         t.TapAt(10, 60);
         t.TapAt(20, 70);
         t.TapAt(30, 60);
         t.Cancel();
     }},
    {"Solid",
     [](auto& t) {
         t.Start(ID_DRAW_SOLID);
         t.TapAt(10, 60);
         t.TapAt(20, 60);
         t.TapAt(10, 70);
         t.TakeDefault();
         t.Cancel();
     }},
    {"CircleByRadius",
     [](auto& t) {
         t.Start(ID_DRAW_CIRCLE_RADIUS);
         t.TapAt(50, 50);
         t.TapAt(55, 50);
         t.Cancel();
     }},
    {"ArcByCentre",
     [](auto& t) {
         t.Start(ID_DRAW_ARC_CENTER);
         t.TapAt(50, 50);
         t.TapAt(60, 50);
         t.TapAt(50, 60);
         t.Cancel();
     }},
    {"Ellipse",
     [](auto& t) {
         t.Start(ID_DRAW_ELLIPSE_CENTER);
         t.TapAt(50, 50);
         t.TapAt(60, 50);
         t.TapAt(50, 55);
         t.TakeDefault();
         t.TakeDefault();
         t.Cancel();
     }},
    {"PolylineWithWidths",
     [](auto& t) {
         t.Start(ID_DRAW_POLYLINE);
         t.TapAt(10, 90);
         // The widths are entered after the first point and before the second, so they are in
         // place when the segment from (10, 90) to (40, 90) is made.
         t.InOptionsPanel([](CPolylineOptionsDlg& o) {
             o.startWidthText = u"2";
             o.endWidthText = u"0.5";
         });
         t.TapAt(40, 90);
         t.TapAt(40, 70);
         t.TakeDefault();
         t.Cancel();
     }},
    {"FreeLine",
     [](auto& t) {
         t.Start(ID_DRAW_FREE_LINE);
         t.Drag(10, 50, 30, 55);
         t.Drag(30, 55, 40, 45);
         t.TakeDefault();
         t.Cancel();
     }},
    {"Move",
     [](auto& t) {
         // The first two taps pick the WALLS line and the polyline, and the default ends the
         // picking. The next tap is the base point; the drag ends at (30, 20), which is 10 right
         // and 10 up from it.
         t.Start(ID_MODIFY_MOVE);
         t.TapAt(20, 10);
         t.TapAt(75, 30);
         t.TakeDefault();
         t.TapAt(20, 10);
         t.Drag(25, 15, 30, 20);
         t.Cancel();
     }},
    {"Copy",
     [](auto& t) {
         // With the base point at (75, 30), the last two taps place copies 10 and 20 below the
         // original, both within one step.
         t.Start(ID_MODIFY_COPY);
         t.TapAt(75, 30);
         t.TakeDefault();
         t.TapAt(75, 30);
         t.TapAt(75, 20);
         t.TapAt(75, 10);
         t.TakeDefault();
         t.Cancel();
     }},
    {"Rotate",
     [](auto& t) {
         t.Start(ID_MODIFY_ROTATE);
         t.TapAt(75, 80);
         t.TakeDefault();
         // The base point is the line's left end. Seen from it, the pen goes from (70, 90), at 45
         // degrees, to (60, 95), at 90 degrees.
         t.TapAt(60, 80);
         t.Drag(70, 90, 60, 95);
         t.Cancel();
     }},
    {"Scale",
     [](auto& t) {
         t.Start(ID_MODIFY_SCALE);
         t.TapAt(20, 10);
         t.TakeDefault();
         t.TapAt(10, 10);
         t.Drag(12, 10, 13, 10);
         t.Cancel();
     }},
    {"Erase",
     [](auto& t) {
         // The picks run against the order in which SetUp appended the two entities. Undo must put
         // both back in their old places, since the order of entities shows in the file bytes.
         t.Start(ID_MODIFY_ERASE);
         t.TapAt(75, 30);
         t.TapAt(20, 10);
         t.TakeDefault();
         t.Cancel();
     }},
    {"BringToFront",
     [](auto& t) {
         // Only the order changes here. The line is appended before the other entities of SetUp,
         // so bringing it to the front makes a real difference.
         t.Start(ID_MODIFY_TO_FRONT);
         t.TapAt(20, 10);
         t.TakeDefault();
         t.Cancel();
     }},
    {"SendToBack",
     [](auto& t) {
         t.Start(ID_MODIFY_TO_BACK);
         t.TapAt(75, 30);
         t.TakeDefault();
         t.Cancel();
     }},
    {"MatchProperties",
     [](auto& t) {
         t.Start(ID_MODIFY_MATCH);
         // The line on WALLS is tapped first and two entities that SetUp did not put on that layer
         // follow, so there is a difference to carry over.
         t.TapAt(20, 10);
         t.TapAt(75, 80);
         t.TapAt(75, 30);
         t.Cancel();
     }},
    {"Text",
     [](auto& t) {
         t.Start(ID_DRAW_TEXT);
         t.EnterText("Lobby");
         t.TapAt(20, 50);
         t.TapAt(20, 54); // height 4
         t.TapAt(30, 50); // along x
         t.TapAt(20, 20); // the same text again
         t.Cancel();
     }},
    {"InsertNestedBlock",
     [](auto& t) {
         t.Start(ID_DRAW_INSERT);
         t.ChooseBlock("OUTER");
         t.TapAt(30, 30);
         t.TakeDefault();
         t.TakeDefault();
         t.Cancel();
     }},
    {"Cut",
     [](auto& t) {
         t.Start(ID_EDIT_CUT);
         t.TapAt(75, 30);
         t.TakeDefault();
     }},
    {"CopyThenPaste",
     [](auto& t) {
         // Two commands run, yet one step is expected: copying leaves the drawing as it was and so
         // adds no step, and only the paste counts.
         t.Start(ID_EDIT_COPY);
         t.TapAt(20, 10);
         t.TakeDefault();
         t.Start(ID_EDIT_PASTE);
         t.TapAt(50, 50);
     }},
    // What the dialogs change, each run as one command.
    {"LayerDeletedWithEntitiesInABlock",
     [](auto& t) { t.RunCommand([&t] { EXPECT_TRUE(t.doc.DeleteLayer(t.walls)); }); }},
    // One opening of the layer manager: lock a layer, then delete it.
    {"LayerLockedThenDeletedInTheManager",
     [](auto& t) {
         t.RunCommand([&t] {
             CLayerDlg manager(t.doc, t.doc.m_layers.Find("0"));
             // The rows must be filled before FindRow can find the layer's row.
             manager.FillRows();
             const int row = manager.List().FindRow(t.walls);
             manager.List().SelectLayer(t.walls);
             manager.OnCellAction(row, CLayerList::kLocked, t.walls);
             manager.OnCellAction(row, CLayerList::kDelete, t.walls);
             EXPECT_EQ(t.doc.m_layers.Find("WALLS"), nullptr);
         });
     }},
    {"TextStyleRenamed",
     [](auto& t) {
         t.RunCommand([&t] {
             CKorvexCADDoc& d = t.doc;
             CTextStyle* style = d.m_textStyles.Find("NOTES");
             // The table is keyed by name, so the style is removed under its old name before the
             // name changes. Renamed first, RemoveKey would look for LABELS and the NOTES entry
             // would stay.
             d.ChangeTable(DocTable::textStyles, [&] {
                 d.m_textStyles.RemoveKey(style->name);
                 style->name = CString("LABELS");
                 d.m_textStyles.SetAt(style->name, style);
             });
             d.ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = style; });
         });
     }},
    {"LayerAddedAndMadeCurrent",
     [](auto& t) {
         t.RunCommand([&t] {
             CKorvexCADDoc& d = t.doc;
             auto* layer = new CLayer("DOORS", 0, LinetypeContinuous(), 4, -3.0);
             d.ChangeTable(DocTable::layers, [&] { d.m_layers.SetAt(layer->name, layer); });
             // A second change to the same table within one run. A single undo has to go back past
             // both, so that DOORS is gone and WALLS is unlocked again.
             d.ChangeTable(DocTable::layers, [&] { t.walls->SetLocked(true); });
             d.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = layer; });
         });
     }},
    {"DrawingSettings",
     [](auto& t) {
         t.RunCommand([&t] {
             t.doc.ChangeSettings([](CDrawingSettings& s) {
                 s.gridSpacing = 5;
                 s.snapSpacing = 2.5;
                 s.limitsMax = CPoint2D(200, 150);
             });
         });
     }},
};

// The bytes go before, after, before, after, before. The last undo shows that a redone step can be
// undone again. The variable after is filled while the script plays and is captured by reference,
// so it has to outlive RunScript.
TEST_P(UndoCommandTable, UndoGivesTheFileBeforeAndRedoTheFileAfter) {
    const Bytes before = DrawingBytes(doc);
    Bytes after;
    GetParam().run(*this);
    script.Call([&] {
        after = DrawingBytes(doc);
        // Without this check a script that missed its targets would pass, since undoing nothing
        // also gives equal bytes.
        EXPECT_FALSE(after == before) << "the command changed nothing";
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
        EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
        EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    });
    Undo();
    script.Call([&] {
        EXPECT_TRUE(DrawingBytes(doc) == before);
        // What a command picked comes back unselected.
        for (const CEntity* e : doc.GetEntities())
            EXPECT_FALSE(e->selected);
        // The drawing is back at the state SetUp marked as saved, so the flag has to be clear
        // again, not just the bytes equal.
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
        EXPECT_TRUE(Enabled(ID_EDIT_REDO));
    });
    Redo();
    script.Call([&] {
        EXPECT_TRUE(DrawingBytes(doc) == after);
        EXPECT_TRUE(doc.IsModified());
    });
    Undo();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_EQ(view.activeCommandId, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UndoCommandTable, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Four taps make three lines. After one undo the count is back and nothing is left to undo, so the
// lines were not recorded one by one.
TEST_F(UndoCommandsTest, ThreeLinesThenCancelAreOneStepThatUndoTakesAway) {
    const int count = doc.GetEntities().GetCount();
    Start(ID_DRAW_LINE);
    TapAt(10, 60);
    TapAt(20, 70);
    TapAt(30, 60);
    TapAt(40, 70);
    Cancel();
    script.Call([&] { EXPECT_EQ(doc.GetEntities().GetCount(), count + 3); });
    Undo();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), count);
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    EXPECT_EQ(doc.GetHistory().RedoCount(), 1);
}

// No Cancel is queued: two lines exist and the command still waits for a point when Undo arrives.
// Both lines go at once and stay available as one redo step.
TEST_F(UndoCommandsTest, UndoWhileACommandWaitsEndsItFirstAndTakesBackWhatItMade) {
    const int count = doc.GetEntities().GetCount();
    Start(ID_DRAW_LINE);
    TapAt(10, 60);
    TapAt(20, 70);
    TapAt(30, 60);
    script.Call([&] { EXPECT_TRUE(Enabled(ID_EDIT_UNDO)); });
    Undo();
    RunScript();
    EXPECT_EQ(view.activeCommandId, 0);
    EXPECT_EQ(doc.GetEntities().GetCount(), count);
    EXPECT_EQ(doc.GetHistory().RedoCount(), 1);
}

// Four runs that end without a change: a line with only its first point, a move cancelled after
// its base point, a move by zero distance, and a zoom, which concerns the view and not the
// drawing. An empty step from any of them would make Undo available.
TEST_F(UndoCommandsTest, ACommandThatChangedNothingLeavesNothingToUndo) {
    Start(ID_DRAW_LINE);
    TapAt(10, 60);
    Cancel();
    Start(ID_MODIFY_MOVE);
    TapAt(20, 10);
    TakeDefault();
    TapAt(20, 10);
    Cancel();
    // Moved by nothing: the base point taken as the second point.
    Start(ID_MODIFY_MOVE);
    TapAt(20, 10);
    TakeDefault();
    TapAt(20, 10);
    TapAt(20, 10);
    Cancel();
    Start(ID_ZOOM_ALL);
    RunScript();
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
}

// The flag follows the saved position in the history, not whether undo steps remain. The circle is
// step 1 and is saved; the erase is step 2. One undo returns to the saved position and clears the
// flag, a second goes before it and sets the flag, and a redo reaches it again.
TEST_F(UndoCommandsTest, UndoingToTheSavedDrawingClearsTheModifiedFlag) {
    Start(ID_DRAW_CIRCLE_RADIUS);
    TapAt(50, 50);
    TapAt(55, 50);
    Cancel();
    script.Call([&] {
        EXPECT_TRUE(doc.IsModified());
        doc.SetModifiedFlag(FALSE); // saved with the circle
    });
    Start(ID_MODIFY_ERASE);
    TapAt(20, 10);
    TakeDefault();
    Cancel();
    script.Call([&] { EXPECT_TRUE(doc.IsModified()); });
    Undo();
    script.Call([&] { EXPECT_FALSE(doc.IsModified()); });
    Undo();
    script.Call([&] { EXPECT_TRUE(doc.IsModified()); });
    Redo();
    RunScript();
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
