/*
 * Drives the layer panel and the layer box on a small drawing and checks how their edits reach the
 * document, its selection and its undo history. Clicks are queued as script events and undo and
 * redo as frame commands; Play runs what is queued and resets the pump, so one test can play
 * several scripts. Checks that belong between two steps are queued as well, while those after Play
 * see the final state. Panel and box work on the same document and share one busy callback. Tests
 * that first add or freeze something clear the history afterwards, so that the undo count covers
 * their own action alone.
 */
#include "DrawFixture.h"

#include "commands/UndoCommands.h"
#include "dialogs/LayerBox.h"
#include "dialogs/LayerPanel.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

#include <string>
#include <vector>

namespace {

// Layers "0", "WALLS" (current) and "DOORS" with a line on each of "0" and
// "WALLS" and two on "DOORS"; the panel and the layer box on the drawing, as
// the window has them. A click comes as the window system delivers one, while
// no command runs; undo and redo are the commands.
class LayerPanelTest : public DrawFixture {
protected:
    // The order matters: the layers must exist before the lines that are put on them, and the
    // panel and the box are made last, on the finished drawing.
    void SetUp() override {
        DrawFixture::SetUp();
        RegisterUndoCommands(registry, view);
        zero = doc.m_layers.Find("0");
        walls = AddLayer("WALLS");
        doors = AddLayer("DOORS");
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = walls; });
        onZero = Line(zero, 10);
        onWalls = Line(walls, 20);
        onDoors = Line(doors, 30);
        alsoOnDoors = Line(doors, 40);
        // Preparing the drawing must not count as steps, since the tests compare UndoCount with 0
        // and 1.
        doc.GetHistory().Clear();
        panel = std::make_unique<CLayerPanel>(doc);
        // The frame's runningCommandId is not 0 while a command runs, and the panel then refuses
        // to change anything. The box gets a copy of this callback below.
        panel->busy = [this] { return frame.runningCommandId != 0; };
        // Counts the notices, so that a test can tell whether an undo reached the panel.
        panel->changed = [this] { ++told; };
        box = std::make_unique<CLayerBox>(doc);
        box->busy = panel->busy;
    }
    // The panel goes first, while the document and the rest of the fixture are still set up.
    void TearDown() override {
        panel.reset();
        DrawFixture::TearDown();
    }
    CLayer* AddLayer(const char* name) {
        auto* layer = new CLayer(name, 0, LinetypeContinuous(), 3, -3.0);
        // The table is keyed by the layer's own name, which is why Row and Find can look a layer
        // up by it.
        doc.ChangeTable(DocTable::layers, [&] { doc.m_layers.SetAt(layer->name, layer); });
        return layer;
    }
    CLineEntity* Line(CLayer* layer, double y) {
        CLineEntity* line = AddLine(10, y, 60, y);
        // The line is already in the document at this point; only its layer is replaced, directly
        // and not as a table or settings change.
        line->layer = layer;
        return line;
    }
    // Looked up by name at the moment of the call, because a row number shifts when a layer that
    // sorts earlier is added or deleted.
    int Row(const CLayer* layer) { return panel->FindRow(layer->name); }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const CLayer* layer : panel->Rows())
            names.push_back(layer->name.ToUtf8());
        return names;
    }
    // The script so far, to its end; the next one may follow.
    void Play() {
        RunScript();
        ThreadMessagePump().Reset();
    }
    void Undo() { script.Command(&frame, ID_EDIT_UNDO); }
    void Redo() { script.Command(&frame, ID_EDIT_REDO); }
    // Every entity the index finds at its own middle is the one the scan finds.
    void ExpectIndexAsScan() {
        for (CEntity* e : doc.GetEntities()) {
            CLineEntity* line = e->AsLine();
            if (!line)
                continue;
            const CPoint2D mid = (line->start + line->end) * 0.5;
            // Each search gets a point of its own to write to, so neither result can colour the
            // other. An index that missed a line put back by undo would give a different entity
            // from the scan here.
            CPoint2D q1, q2;
            EXPECT_EQ(doc.PickEntity(mid, q1, 1.0), doc.PickEntityByScan(mid, q2, 1.0));
        }
    }

    CLayer* zero = nullptr;
    CLayer* walls = nullptr;
    CLayer* doors = nullptr;
    CLineEntity* onZero = nullptr;
    CLineEntity* onWalls = nullptr;
    CLineEntity* onDoors = nullptr;
    CLineEntity* alsoOnDoors = nullptr;
    std::unique_ptr<CLayerPanel> panel;
    std::unique_ptr<CLayerBox> box;
    int told = 0;
};

TEST_F(LayerPanelTest, ListsTheLayersInNameOrderWithTheCurrentMark) {
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "DOORS", "WALLS"}));
    // WALLS sorts last of the three, so the current layer is row 2 and DOORS is row 1.
    EXPECT_TRUE(panel->IsCurrent(panel->Rows()[2]));
    EXPECT_FALSE(panel->IsCurrent(panel->Rows()[1]));
}

// Each switch is one step: undo takes it back, redo gives it again, and the
// panel hears of all three.
TEST_F(LayerPanelTest, EachSwitchIsOneStepThatUndoAndRedoFollow) {
    CLinetype* dashed = new CLinetype("DASHED", "Dashed __ __", "A,.5,-.25");
    doc.ChangeTable(DocTable::linetypes, [&] { doc.m_linetypes.SetAt(dashed->name, dashed); });
    // The new linetype is preparation and must not be left as a step before the first click.
    doc.GetHistory().Clear();
    // Answers for the cells that need a value chosen: the callback fills in the look and returns
    // true to accept it. Returning false cancels the click, as the test of refused clicks shows.
    panel->lookFor = [&](CLayer&, CLayerPanel::Cell cell, CLayerLook& look) {
        if (cell == CLayerPanel::kColour)
            look.colourIndex = 1;
        else if (cell == CLayerPanel::kLinetype)
            look.linetype = dashed;
        else
            look.lineweight = 0.35;
        return true;
    };
    // The state is read as text so that one loop can compare flags, names and numbers alike.
    struct Case {
        const char* name;
        CLayerPanel::Cell cell;
        std::function<std::string()> state; // of DOORS
        const char* before;
        const char* after;
    };
    // The colour case joins index and rgb: the look sets only index 1, so the expected 1/255 also
    // proves that rgb follows the index. The lineweights have six decimals because std::to_string
    // prints them so.
    const Case cases[] = {
        {"frozen", CLayerPanel::kFrozen, [this] { return doors->IsFrozen() ? "frozen" : "thawed"; },
         "thawed", "frozen"},
        {"locked", CLayerPanel::kLocked, [this] { return doors->IsLocked() ? "locked" : "open"; },
         "open", "locked"},
        {"current", CLayerPanel::kCurrent,
         [this] { return doc.m_settings.currentLayer->name.ToUtf8(); }, "WALLS", "DOORS"},
        {"colour", CLayerPanel::kColour,
         [this] { return std::to_string(doors->colorIndex) + "/" + std::to_string(doors->rgb); },
         "3/65280", "1/255"},
        {"linetype", CLayerPanel::kLinetype, [this] { return doors->linetype->name.ToUtf8(); },
         "CONTINUOUS", "DASHED"},
        {"lineweight", CLayerPanel::kLineweight,
         [this] { return std::to_string(doors->lineweight); }, "-3.000000", "0.350000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = doc.GetHistory().UndoCount();
        EXPECT_EQ(c.state(), c.before);
        script.Event([&] { EXPECT_TRUE(panel->Click(Row(doors), c.cell)); });
        script.Call([&] {
            EXPECT_EQ(c.state(), c.after);
            EXPECT_EQ(doc.GetHistory().UndoCount(), steps + 1);
            // Cleared after the click's own notice, so that the check after the undo counts only
            // what the undo caused.
            told = 0;
        });
        Undo();
        script.Call([&] {
            EXPECT_EQ(c.state(), c.before);
            EXPECT_GT(told, 0);
        });
        Redo();
        script.Call([&] { EXPECT_EQ(c.state(), c.after); });
        // A second undo after the redo leaves DOORS and the current layer as the next case expects
        // them.
        Undo();
        // The script must be played inside the loop body, since the queued lambdas refer to c and
        // steps, and steps ends with this turn.
        Play();
        EXPECT_EQ(c.state(), c.before);
        doc.GetHistory().Clear();
    }
}

TEST_F(LayerPanelTest, RefusedClicksMakeNoStep) {
    struct Case {
        const char* name;
        std::function<bool()> click;
    };
    // The panel has rows 0 to 2 here, so 3 is the first row past the end.
    const Case cases[] = {
        {"freezing the current layer",
         [this] { return panel->Click(Row(walls), CLayerPanel::kFrozen); }},
        {"the current mark of the current layer",
         [this] { return panel->Click(Row(walls), CLayerPanel::kCurrent); }},
        {"a look cancelled",
         [this] {
             panel->lookFor = [](CLayer&, CLayerPanel::Cell, CLayerLook&) { return false; };
             return panel->Click(Row(doors), CLayerPanel::kColour);
         }},
        {"a row past the end", [this] { return panel->Click(3, CLayerPanel::kLocked); }},
    };
    for (const Case& c : cases) {
        // Called directly and not through the script: no command runs and no box is expected, so
        // there is nothing for the pump to answer.
        EXPECT_FALSE(c.click()) << c.name;
        EXPECT_EQ(doc.GetHistory().UndoCount(), 0) << c.name;
    }
    EXPECT_FALSE(walls->IsFrozen());
    EXPECT_EQ(doc.m_settings.currentLayer, walls);
}

TEST_F(LayerPanelTest, MakingAFrozenLayerCurrentThawsItInTheSameStep) {
    panel->Click(Row(doors), CLayerPanel::kFrozen);
    // The freezing was a step of its own. With it gone, only the step that makes the layer current
    // can be undone.
    doc.GetHistory().Clear();
    script.Event([&] { EXPECT_TRUE(panel->Click(Row(doors), CLayerPanel::kCurrent)); });
    script.Call([&] {
        EXPECT_EQ(doc.m_settings.currentLayer, doors);
        EXPECT_FALSE(doors->IsFrozen());
    });
    Undo();
    Play();
    // One undo gives back both the old current layer and the frozen state, and no step remains.
    // Two separate steps would leave one behind.
    EXPECT_EQ(doc.m_settings.currentLayer, walls);
    EXPECT_TRUE(doors->IsFrozen());
    EXPECT_EQ(doc.GetHistory().UndoCount(), 0);
}

TEST_F(LayerPanelTest, FreezingOrLockingALayerTakesItsEntitiesOutOfTheSelection) {
    doc.SelectEntity(onDoors);
    doc.SelectEntity(onWalls);
    panel->Click(Row(doors), CLayerPanel::kLocked);
    EXPECT_FALSE(onDoors->selected);
    EXPECT_TRUE(onWalls->selected);
    // Two lines were selected and only the one on the locked layer drops out.
    EXPECT_EQ(doc.m_selection.GetCount(), 1);
}

TEST_F(LayerPanelTest, WhileACommandWaitsThePanelChangesNothing) {
    Start(ID_DRAW_LINE);
    // The line command is waiting for its first point, so busy is true and all three calls are
    // refused, by the panel and by the box alike.
    script.Event([&] {
        EXPECT_FALSE(panel->Click(Row(doors), CLayerPanel::kLocked));
        EXPECT_FALSE(panel->Delete(Row(doors)));
        EXPECT_FALSE(box->Choose(CString("DOORS")));
    });
    Cancel();
    Play();
    EXPECT_FALSE(doors->IsLocked());
    EXPECT_EQ(doc.m_layers.Find("DOORS"), doors);
    EXPECT_EQ(doc.m_settings.currentLayer, walls);
}

// New, rename and delete, and what they refuse with a box; a refusal changes
// nothing and makes no step.
TEST_F(LayerPanelTest, NewRenameAndDeleteAndTheirRefusals) {
    // The box text decides whether an answer is queued, and done tells both the expected result
    // and whether there is a step to undo afterwards.
    struct Case {
        const char* name;
        std::function<bool()> act;
        const char* box; // "" for none
        bool done;
        const char* rows; // the names after it
    };
    const Case cases[] = {
        {"new", [this] { return panel->New(CString("STAIRS")); }, "", true, "0 DOORS STAIRS WALLS"},
        {"new with a name taken", [this] { return panel->New(CString("DOORS")); },
         "A layer named DOORS exists already.", false, "0 DOORS WALLS"},
        {"new without a name", [this] { return panel->New(CString()); }, "", false,
         "0 DOORS WALLS"},
        {"rename", [this] { return panel->Rename(Row(doors), CString("ADOORS")); }, "", true,
         "0 ADOORS WALLS"},
        {"rename the current layer", [this] { return panel->Rename(Row(walls), CString("W")); }, "",
         true, "0 DOORS W"},
        {"rename to a name taken", [this] { return panel->Rename(Row(doors), CString("WALLS")); },
         "A layer named WALLS exists already.", false, "0 DOORS WALLS"},
        {"rename layer 0", [this] { return panel->Rename(Row(zero), CString("ZERO")); },
         "Layer 0 cannot be renamed.", false, "0 DOORS WALLS"},
        {"delete layer 0", [this] { return panel->Delete(Row(zero)); },
         "Layer 0 cannot be deleted.", false, "0 DOORS WALLS"},
        {"delete the current layer", [this] { return panel->Delete(Row(walls)); },
         "The current layer cannot be deleted. Make another layer current first.", false,
         "0 DOORS WALLS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so the check below fails if the event never
        // runs.
        bool done = !c.done;
        script.Event([&] { done = c.act(); });
        // An empty text means that no box may come up, so no answer is queued for one.
        if (*c.box)
            ExpectBox(c.box, IDOK);
        Play();
        EXPECT_EQ(done, c.done);
        // Joins the names with single spaces to match the table, as in "0 DOORS STAIRS WALLS".
        std::string rows;
        for (const std::string& name : RowNames())
            rows += (rows.empty() ? "" : " ") + name;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(doc.GetHistory().UndoCount(), c.done ? 1 : 0);
        // A refused action made no step, so only the successful ones are undone. Either way the
        // next case begins with the same three layers.
        if (c.done) {
            Undo();
            Play();
        }
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "DOORS", "WALLS"}));
        // Undoing a rename must leave the same layer object in the table, because later cases
        // still use the doors pointer to find their row.
        EXPECT_EQ(doc.m_layers.Find("DOORS"), doors);
        doc.GetHistory().Clear();
    }
}

TEST_F(LayerPanelTest, DeletingALayerWithEntitiesAsksAndTakesThemInOneStep) {
    const std::string question = "Layer DOORS holds 2 entities. Delete the layer and its entities?";
    // Answering No makes Delete return false, with the layer, all four lines and the history
    // untouched.
    script.Event([&] { EXPECT_FALSE(panel->Delete(Row(doors))); });
    ExpectBox(question, IDNO);
    Play();
    EXPECT_EQ(doc.m_layers.Find("DOORS"), doors);
    EXPECT_EQ(doc.GetEntities().GetCount(), 4);
    EXPECT_EQ(doc.GetHistory().UndoCount(), 0);

    ExpectIndexAsScan(); // the index is built before the deletion
    script.Event([&] { EXPECT_TRUE(panel->Delete(Row(doors))); });
    ExpectBox(question, IDYES);
    script.Call([&] {
        EXPECT_EQ(doc.m_layers.Find("DOORS"), nullptr);
        // The two lines on DOORS are gone together with the layer, yet the undo count is 1, so a
        // single undo has to restore all three.
        EXPECT_EQ(Entities(), (std::vector<CEntity*>{onZero, onWalls}));
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "WALLS"}));
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
        ExpectIndexAsScan();
    });
    Undo();
    Play();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "DOORS", "WALLS"}));
    // The loop below is only meaningful with all four lines back, so the test stops here if they
    // are not.
    ASSERT_EQ(doc.GetEntities().GetCount(), 4);
    // Looked up again by name and not compared with doors: what matters is that the restored lines
    // point at the layer now in the table.
    CLayer* back = doc.m_layers.Find("DOORS");
    ASSERT_NE(back, nullptr);
    int onBack = 0;
    // Each comparison adds 0 or 1, which makes this the number of lines on the restored layer.
    for (const CEntity* e : doc.GetEntities())
        onBack += e->layer == back;
    EXPECT_EQ(onBack, 2);
    ExpectIndexAsScan();
}

TEST_F(LayerPanelTest, AnEmptyLayerGoesWithoutAsking) {
    CLayer* empty = AddLayer("EMPTY");
    // Without this the adding of the layer could count beside the deletion in the check for one
    // step.
    doc.GetHistory().Clear();
    // No line was put on this layer, so no answer to a question is queued.
    script.Event([&] { EXPECT_TRUE(panel->Delete(Row(empty))); });
    Play();
    EXPECT_EQ(doc.m_layers.Find("EMPTY"), nullptr);
    EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
}

TEST_F(LayerPanelTest, TheNewNameProposedIsOneNoLayerHas) {
    EXPECT_EQ(panel->UnusedName(), CString("Layer1"));
    // With Layer1 taken, the proposal has to move on to the next number.
    panel->New(CString("Layer1"));
    EXPECT_EQ(panel->UnusedName(), CString("Layer2"));
}

// The layer box: what it shows, and what choosing there does.
TEST_F(LayerPanelTest, TheLayerBoxShowsTheSelectionsLayerOrTheCurrentOne) {
    struct Case {
        const char* name;
        std::vector<CEntity*> selected;
        const char* shown;
    };
    // Entities on different layers have no common layer to show, so the box is blank and does not
    // fall back to the current layer.
    const Case cases[] = {
        {"no selection", {}, "WALLS"},
        {"one entity", {onDoors}, "DOORS"},
        {"two on one layer", {onDoors, alsoOnDoors}, "DOORS"},
        {"on different layers", {onDoors, onZero}, ""},
    };
    for (const Case& c : cases) {
        // Selections add up, so each case starts from none.
        doc.ClearSelection();
        for (CEntity* e : c.selected)
            doc.SelectEntity(e);
        EXPECT_EQ(box->Shown().ToUtf8(), c.shown) << c.name;
    }
    EXPECT_EQ(box->Items(),
              (std::vector<CString>{CString("0"), CString("DOORS"), CString("WALLS")}));
}

TEST_F(LayerPanelTest, ChoosingInTheLayerBoxMovesTheSelectionInOneStep) {
    doc.SelectEntity(onZero);
    doc.SelectEntity(onDoors);
    script.Event([&] { EXPECT_TRUE(box->Choose(CString("WALLS"))); });
    script.Call([&] {
        EXPECT_EQ(onZero->layer, walls);
        EXPECT_EQ(onDoors->layer, walls);
        // This line shares a layer with onDoors but was not selected, so it stays: the box moves
        // entities, not whole layers.
        EXPECT_EQ(alsoOnDoors->layer, doors);
        EXPECT_EQ(box->Shown().ToUtf8(), "WALLS");
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
        EXPECT_EQ(doc.m_settings.currentLayer, walls);
    });
    Undo();
    script.Call([&] {
        // The two lines came from different layers, so the step has to remember the old layer of
        // each.
        EXPECT_EQ(onZero->layer, zero);
        EXPECT_EQ(onDoors->layer, doors);
        EXPECT_TRUE(doc.m_selection.IsEmpty()); // undo clears it
    });
    // The selection is empty by now, so redo must know the moved lines from the step itself.
    Redo();
    Play();
    EXPECT_EQ(onZero->layer, walls);
    EXPECT_EQ(onDoors->layer, walls);
}

TEST_F(LayerPanelTest, ChoosingInTheLayerBoxWithoutASelectionMakesTheLayerCurrent) {
    script.Event([&] { EXPECT_TRUE(box->Choose(CString("DOORS"))); });
    script.Call([&] {
        EXPECT_EQ(doc.m_settings.currentLayer, doors);
        EXPECT_EQ(box->Shown().ToUtf8(), "DOORS");
        // With nothing selected the choice only sets the current layer, and no line moves.
        EXPECT_EQ(onZero->layer, zero);
    });
    Undo();
    Play();
    EXPECT_EQ(doc.m_settings.currentLayer, walls);
    EXPECT_FALSE(box->Choose(CString("WALLS"))); // already current: no step
    // No layer has this name, so the choice is refused and none is created.
    EXPECT_FALSE(box->Choose(CString("NONE")));
    EXPECT_EQ(doc.GetHistory().UndoCount(), 0);
}

} // namespace
