/*
 * Exercises the layer dialog on a real document, with pen positions computed in pixels and button
 * commands sent as messages. The fixture builds the drawing and the dialog; its helpers turn a
 * layer and a column into a tap or a selection. A tap runs through the list's pen handling to the
 * dialog, which changes the document, and the tests then check the document, the list and the
 * button states together. The layer pointers kept by the fixture belong to the document's table,
 * so a renamed layer can be recognised as the same object.
 */
#include "dialogs/LayerDlg.h"
#include "dialogs/LayerList.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A drawing with layers "0", "WALLS" (current) and "DOORS", and a dialog on it
// whose rows are 16 pixels high. The dialog is filled as it would be on opening.
class LayerDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        zero = doc.m_layers.Find("0");
        walls = AddLayer("WALLS");
        doors = AddLayer("DOORS");
        // WALLS must be current before the dialog is made, since the tests on freezing and
        // deleting rely on it.
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = walls; });
        dialog = std::make_unique<CLayerDlg>(doc, walls);
        // The helpers below compute positions from 16-pixel rows, so this value and their
        // arithmetic must change together. Ten rows per page leave room for the three layers.
        dialog->List().rowHeight = 16;
        dialog->List().rowsPerPage = 10;
        dialog->FillRows();
    }
    CLayer* AddLayer(const char* name) {
        auto* layer = new CLayer(name, 0, LinetypeContinuous(), 3, -3.0);
        // The key is taken from the layer's own name, so the two agree from the start. The pointer
        // itself goes into the table, and tests compare it with what Find returns.
        doc.ChangeTable(DocTable::layers, [&] { doc.m_layers.SetAt(layer->name, layer); });
        return layer;
    }
    // A tap on the cell of the row, through the list's pen handling.
    void Tap(CLayer* layer, int column) {
        CLayerList& list = dialog->List();
        int row = list.FindRow(layer);
        ASSERT_GE(row, 0);
        // Cells are 16 pixels wide and columns count from 1, so this aims at the middle of a cell:
        // column 3 in row 2 gives x = 40 and y = 40.
        int x = (column - 1) * 16 + 8, y = row * 16 + 8;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(list.PenDown(x, y)) << "no cell " << column;
        EXPECT_TRUE(list.PenUp(x, y));
    }
    void SelectRow(CLayer* layer) {
        CLayerList& list = dialog->List();
        int row = list.FindRow(layer);
        // x = 100 lies beyond the five cells, which end at 80. The pen handling declines such a
        // press, so the selection is set explicitly on the next line.
        EXPECT_FALSE(list.PenDown(5 * 16 + 20, row * 16 + 8)); // on the name: a selection
        list.SetSelected(row);
    }
    std::vector<CString> RowNames() {
        std::vector<CString> names;
        for (int i = 0; i < dialog->List().GetCount(); ++i)
            names.push_back(dialog->List().LayerAt(i)->name);
        return names;
    }
    CKorvexCADDoc doc;
    CLayer* zero = nullptr;
    CLayer* walls = nullptr;
    CLayer* doors = nullptr;
    std::unique_ptr<CLayerDlg> dialog;
};

TEST_F(LayerDlgTest, ListsEveryLayerInTheTablesOrder) {
    // The expected names are read from the table's own iteration, so the test demands agreement
    // with it and fixes no particular order.
    std::vector<CString> expected;
    for (auto it = doc.m_layers.begin(); it != doc.m_layers.end(); ++it)
        expected.push_back(it.key());
    EXPECT_EQ(RowNames(), expected);
    EXPECT_FALSE(dialog->NewEnabled());
    EXPECT_FALSE(dialog->RenameEnabled());
}

TEST_F(LayerDlgTest, NoDeleteCellForLayerZeroOrTheCurrentLayer) {
    CLayerList& list = dialog->List();
    struct Case {
        CLayer* layer;
        bool deletable;
    };
    for (Case c : {Case{zero, false}, Case{walls, false}, Case{doors, true}}) {
        SelectRow(c.layer);
        int row = list.FindRow(c.layer);
        EXPECT_EQ(list.ShowsDeleteCell(row), c.deletable) << c.layer->name.ToUtf8();
        // x = 72 is the middle of the fifth column. A press there is taken only when the row shows
        // the delete cell.
        EXPECT_EQ(list.PenDown(4 * 16 + 8, row * 16 + 8), c.deletable);
        // Releasing outside the list ends the press without deleting DOORS, and the next pass
        // starts with no cell held down.
        list.PenUp(-1, -1);
    }
    // Only the selected row offers it.
    SelectRow(doors);
    EXPECT_FALSE(list.ShowsDeleteCell(list.FindRow(zero)));
}

TEST_F(LayerDlgTest, FreezingTheCurrentLayerIsRefusedAndMakingCurrentThaws) {
    // Tap itself expects the pen to be handled, so a refused freeze still counts as a completed
    // tap; only the layer's state stays unchanged.
    Tap(walls, CLayerList::kFrozen);
    EXPECT_FALSE(walls->IsFrozen());
    Tap(doors, CLayerList::kFrozen);
    EXPECT_TRUE(doors->IsFrozen());
    // DOORS is frozen at this point. Making it current has to thaw it and to update the dialog,
    // the list and the document's settings alike.
    Tap(doors, CLayerList::kCurrent);
    EXPECT_EQ(dialog->CurrentLayer(), doors);
    EXPECT_EQ(dialog->List().currentLayer, doors);
    EXPECT_FALSE(doors->IsFrozen());
    EXPECT_EQ(doc.m_settings.currentLayer, doors);
    Tap(walls, CLayerList::kLocked);
    EXPECT_TRUE(walls->IsLocked());
    Tap(walls, CLayerList::kLocked);
    EXPECT_FALSE(walls->IsLocked());
}

TEST_F(LayerDlgTest, ATapEndingOnAnotherCellDoesNothing) {
    CLayerList& list = dialog->List();
    int row = list.FindRow(doors);
    // Pressed at x = 24 in the second column and released at x = 40 in the third. Neither cell may
    // act, and the pressed layer must be forgotten all the same.
    ASSERT_TRUE(list.PenDown(16 + 8, row * 16 + 8));
    EXPECT_FALSE(list.PenUp(2 * 16 + 8, row * 16 + 8));
    EXPECT_FALSE(doors->IsFrozen());
    EXPECT_FALSE(doors->IsLocked());
    EXPECT_EQ(list.pressedLayer, nullptr);
}

TEST_F(LayerDlgTest, DeletingALayerTakesItsEntitiesAndItsRow) {
    // A new entity takes its layer from the current settings, so the current layer is switched
    // before each line is made. Switching back to WALLS also matters later: a current layer has no
    // delete cell.
    doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = doors; });
    auto* onDoors = new CLineEntity(doc.m_settings, 0, 0, 10, 10);
    doc.AppendEntity(onDoors);
    doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = walls; });
    auto* onWalls = new CLineEntity(doc.m_settings, 0, 0, 5, 5);
    doc.AppendEntity(onWalls);
    ASSERT_EQ(onDoors->layer, doors);
    // The delete cell exists only on the selected row, so without this the tap that follows would
    // find nothing to press.
    SelectRow(doors);
    Tap(doors, CLayerList::kDelete);
    EXPECT_EQ(doc.m_layers.Find("DOORS"), nullptr);
    EXPECT_EQ(dialog->List().FindRow(doors), -1);
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.FindEntity(onWalls) != nullptr, true);
}

TEST_F(LayerDlgTest, NewAndRenameAreEnabledOnlyForAFreshName) {
    struct Case {
        const char* name;
        CLayer* selected;
        bool newOn, renameOn;
    };
    // The last case shows that names are compared with regard to case: "doors" is fresh beside
    // "DOORS". With layer zero selected a fresh name allows New but not Rename.
    for (Case c : {Case{"", doors, false, false}, Case{"DOORS", doors, false, false},
                   Case{"STAIRS", doors, true, true}, Case{"STAIRS", zero, true, false},
                   Case{"doors", doors, true, true}}) {
        // Select first, then type: selecting a row writes its name into the edit and would
        // overwrite the text under test.
        SelectRow(c.selected);
        dialog->SetNameText(c.name);
        EXPECT_EQ(dialog->NewEnabled(), c.newOn) << c.name;
        EXPECT_EQ(dialog->RenameEnabled(), c.renameOn) << c.name;
    }
}

TEST_F(LayerDlgTest, SelectingARowPutsItsNameInTheEdit) {
    SelectRow(doors);
    EXPECT_EQ(dialog->NameText(), CString("DOORS"));
}

TEST_F(LayerDlgTest, NewAddsAWhiteContinuousLayerAndSelectsIt) {
    dialog->SetNameText("STAIRS");
    dialog->SendMessage(WM_COMMAND, IDC_LAYER_NEW);
    CLayer* stairs = doc.m_layers.Find("STAIRS");
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->colorIndex, 7);
    EXPECT_EQ(stairs->linetype, LinetypeContinuous());
    EXPECT_EQ(stairs->lineweight, -3.0);
    EXPECT_EQ(stairs->flags, 0);
    EXPECT_EQ(dialog->List().SelectedLayer(), stairs);
    EXPECT_EQ(RowNames().back(), CString("STAIRS"));
    // The name still in the edit now belongs to an existing layer, so both buttons go off again.
    EXPECT_FALSE(dialog->NewEnabled());
    EXPECT_FALSE(dialog->RenameEnabled());
}

TEST_F(LayerDlgTest, RenamingMovesTheRowToTheEndAndRekeysTheTable) {
    // Were WALLS already last, the check for a move to the end would prove nothing.
    ASSERT_NE(RowNames().back(), CString("WALLS"));
    SelectRow(walls);
    dialog->SetNameText("OUTER");
    dialog->SendMessage(WM_COMMAND, IDC_LAYER_RENAME);
    EXPECT_EQ(doc.m_layers.Find("WALLS"), nullptr);
    // The same object must be found under the new key, so that pointers to the layer, such as the
    // current layer's, stay good.
    EXPECT_EQ(doc.m_layers.Find("OUTER"), walls);
    EXPECT_EQ(walls->name, CString("OUTER"));
    EXPECT_EQ(RowNames().back(), CString("OUTER"));
    EXPECT_EQ(dialog->List().SelectedLayer(), walls);
    EXPECT_EQ(static_cast<int>(RowNames().size()), doc.m_layers.GetCount());
}

TEST_F(LayerDlgTest, LayerZeroCannotBeRenamed) {
    SelectRow(zero);
    dialog->SetNameText("GROUND");
    // The command is sent although the button would be disabled for this row, so the handler has
    // to refuse by itself.
    dialog->SendMessage(WM_COMMAND, IDC_LAYER_RENAME);
    EXPECT_NE(doc.m_layers.Find("0"), nullptr);
    EXPECT_EQ(doc.m_layers.Find("GROUND"), nullptr);
}

} // namespace
