/*
 * Sends synthetic mouse and key events straight to the colour picker and the layer manager, then
 * checks what is selected, signalled, painted and stored in the document. The picker tests work on
 * a bare widget and read results as soon as an event returns. The layer tests run the whole
 * application: their helpers queue steps on the fixture's script, and Pump() plays them in order
 * while the manager is open. Expectations placed after Pump() therefore see the document as the
 * closed dialog left it, while checks that need the open dialog are queued as steps of their own.
 */
#include "UiFixture.h"

#include "dialogs/LayerDlg.h"
#include "display/InputState.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "drawing/tables/Palette.h"
#include "msg/Dialog.h"
#include "resources/CommandIds.h"
#include "shell/ColourPickerWidget.h"
#include "shell/LayerListWidget.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

// COLORREF keeps red in the low byte, while QRgb keeps blue there and adds an opaque alpha, so the
// two can't be compared as numbers. Red is 0x000000FF as a COLORREF and 0xFFFF0000 as a QRgb.
QRgb ToQRgb(COLORREF c) {
    return qRgb(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c)));
}

// Delivers one left-button event at a position in widget coordinates. sendEvent calls the handler
// before it returns, so a test may check the result on its next line.
void Press(QWidget* w, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
    // Qt reports the buttons held after the event: none once the button is released, the left one
    // during a press or a drag.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sends a press and its release. A line edit inserts the event's text, not its key code, so text
// is needed for typing and stays empty for keys such as Home or Down.
void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void Tap(QWidget* w, QPoint at) {
    Press(w, at);
    Press(w, at, QEvent::MouseButtonRelease);
}

// --- the colour picker ---------------------------------------------------------

struct PickCase {
    const char* name;
    // In widget pixels, for the picker built with false, which is 216 by 115.
    QPoint at;
    // The colour index expected from a tap at that point.
    int colour;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class ColourPickerWidgetTest : public UiFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ColourPickerWidgetTest, APenTapChoosesTheColourUnderIt) {
    CColourPickerWidget picker(false);
    std::vector<int> told;
    QObject::connect(&picker, &CColourPickerWidget::colourChanged,
                     [&](int k) { told.push_back(k); });
    Tap(&picker, GetParam().at);
    // The choice is compared together with the list of signals: exactly one entry means that the
    // press announced the colour and the release over the same cell did not announce it again.
    EXPECT_EQ(picker.Selected(), GetParam().colour);
    EXPECT_EQ(told, std::vector<int>{GetParam().colour});
}

// The points lie on or near cell borders: y 15 is already the first grid row below the strip, and
// (215, 114) is the last pixel of a 216 by 115 widget. In the strip, x 90 gives colour 7 and x 110
// gives colour 8.
INSTANTIATE_TEST_SUITE_P(Cases, ColourPickerWidgetTest,
                         ::testing::Values(PickCase{"TopLeft", {0, 15}, 18},
                                           PickCase{"RowFiveFirstColumn", {4, 67}, 11},
                                           PickCase{"BottomRight", {215, 114}, 249},
                                           PickCase{"StripAt90", {90, 7}, 7},
                                           PickCase{"StripAt110", {110, 7}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

using ColourPickerPictureTest = UiFixture;

TEST_F(ColourPickerPictureTest, APenMoveTellsEveryChangeAndATapOutsideNone) {
    CColourPickerWidget picker(false);
    int told = 0;
    QObject::connect(&picker, &CColourPickerWidget::colourChanged, [&] { ++told; });
    Press(&picker, QPoint(0, 15));
    Press(&picker, QPoint(2, 17), QEvent::MouseMove); // the same cell
    // Ten pixels to the right is the next grid column, where the index is ten higher: 18 becomes
    // 28. With the press that makes two signals, as the move inside the first cell adds none.
    Press(&picker, QPoint(10, 17), QEvent::MouseMove);
    Press(&picker, QPoint(10, 17), QEvent::MouseButtonRelease);
    EXPECT_EQ(picker.Selected(), 28);
    EXPECT_EQ(told, 2);
    Tap(&picker, QPoint(215, 5)); // beyond the last strip cell
    // A tap that hits no cell leaves the former choice in place instead of clearing it.
    EXPECT_EQ(picker.Selected(), 28);
    EXPECT_EQ(told, 2);
}

TEST_F(ColourPickerPictureTest, ThePictureIsThePaletteWithTheChoiceFramed) {
    for (bool high : {false, true}) {
        CColourPickerWidget picker(high);
        CColourPicker& geometry = picker.Picker();
        // The widget built with true is twice as large each way, so the positions below come from
        // the picker's own geometry and not from fixed pixels.
        EXPECT_EQ(picker.size(), high ? QSize(432, 230) : QSize(216, 115));
        // The choice must be set before the picture is taken, as the frame is part of what is
        // grabbed.
        picker.SetColour(250);
        QImage image = picker.grab().toImage();
        // These indices lie on both sides of the steps from 9 to 10 and from 249 to 250, where the
        // numbering passes between strip and grid: 249 is the last grid cell and 250 the tenth
        // strip cell.
        for (int k : {1, 5, 9, 10, 18, 11, 127, 249, 250, 255}) {
            RECT r = geometry.CellRect(k);
            QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            if (k == 250)
                centre.ry() = r.top + 5 * geometry.stripHeight / 15 + 2; // inside the frames
            EXPECT_EQ(image.pixel(centre), ToQRgb(ColorIndexToRGB(k))) << k << " " << high;
        }
        // The frame is checked pixel by pixel at the small size only, because 131 to 133 are
        // positions in the 216 pixel wide picture.
        if (!high) {
            // The tenth strip cell: white, black one inside, white two inside.
            EXPECT_EQ(image.pixel(131, 7), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(132, 7), qRgb(0, 0, 0));
            EXPECT_EQ(image.pixel(133, 7), qRgb(255, 255, 255));
        }
    }
}

// --- the layer manager, opened by its command --------------------------------------

class LayerDialogTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        CKorvexCADDoc& doc = app->doc;
        zero = doc.m_layers.Find("0");
        walls = Add("WALLS");
        doors = Add("DOORS");
        // WALLS becomes the current layer, which the manager refuses to freeze or delete. DOORS
        // stays an ordinary layer that allows both.
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = walls; });
    }
    // The layer is handed to the document's table inside ChangeTable and never deleted here. The
    // returned pointer lets a test follow the same object through a rename.
    CLayer* Add(const char* name) {
        auto* layer = new CLayer(name, 0, LinetypeContinuous(), 1, -3.0);
        app->doc.ChangeTable(DocTable::layers,
                             [&] { app->doc.m_layers.SetAt(layer->name, layer); });
        return layer;
    }
    // Looks the dialog up afresh at each call, because it exists only while the manager is open.
    // Returns null when no visible window has that name.
    static QDialog* Dialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "layerDialog164" && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
    static CLayerListWidget* List() {
        return Dialog() ? Dialog()->findChild<CLayerListWidget*>("layerList1125") : nullptr;
    }
    // The centre of a cell (1..5) of the layer's row, or of its name (0).
    static QPoint Cell(CLayer* layer, int column) {
        CLayerListWidget* list = List();
        int row = list->List().FindRow(layer);
        int h = list->RowHeight();
        // The five state cells are squares as wide as the row is high, and the name follows them.
        // With h = 20, column 2 is centred at 20 + 10 = 30, and the name is hit at 100 + 20 = 120.
        int x = column == 0 ? 5 * h + 20 : (column - 1) * h + h / 2;
        // Rows scrolled off the top are subtracted: row 3 with topIndex 1 and h = 20 gives y = 2 *
        // 20 + 10 = 50.
        return QPoint(x, (row - list->List().topIndex) * h + h / 2);
    }
    void TapCell(CLayer* layer, int column) {
        // The step runs after this method has returned, so layer and column are captured by value.
        // The position is worked out inside the step, when the row order and scrolling are those
        // the tap will meet.
        script.Call([=] {
            ASSERT_NE(List(), nullptr);
            Tap(List()->viewport(), Cell(layer, column));
        });
    }
    void Type(const char* text) {
        // Only the pointer is captured, so text must still exist when the step runs. The string
        // literals passed by the tests do.
        script.Call([=] {
            QLineEdit* edit = Dialog()->findChild<QLineEdit*>("layerName1087");
            // With everything selected, the first character typed replaces the old name and the
            // rest are appended.
            edit->selectAll();
            for (QChar c : QString::fromUtf8(text))
                Key(edit, c.unicode(), QString(c));
        });
    }
    void Click(const char* button) {
        // The name must belong to a button of the open dialog, since the result of findChild is
        // used without a check. As in Type(), the string must outlive the queued step.
        script.Call([=] { Dialog()->findChild<QPushButton*>(button)->click(); });
    }
    void Close() {
        script.Call([] {
            Dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    }
    // Queues the command that opens the manager. The helpers above need it first, as their steps
    // look for the open dialog.
    void Run() { script.Command(frame, ID_LAYERS); }
    // Copies the names in row order, so they can be compared after the dialog has gone. Call it
    // from a step while the manager is open.
    std::vector<CString> Rows() {
        std::vector<CString> names;
        CLayerList& list = List()->List();
        for (int i = 0; i < list.GetCount(); ++i)
            names.push_back(list.LayerAt(i)->name);
        return names;
    }

    CLayer* zero = nullptr;
    CLayer* walls = nullptr;
    CLayer* doors = nullptr;
};

TEST_F(LayerDialogTest, TapsToggleStatesAndTheCurrentLayerNeverFreezes) {
    Run();
    TapCell(walls, CLayerList::kFrozen); // the current layer: refused
    TapCell(doors, CLayerList::kFrozen);
    TapCell(doors, CLayerList::kLocked);
    // Checked in a step between the taps, because the next tap makes DOORS current and so removes
    // the frozen state seen here.
    script.Call([&] {
        EXPECT_FALSE(walls->IsFrozen());
        EXPECT_TRUE(doors->IsFrozen());
        EXPECT_TRUE(doors->IsLocked());
    });
    TapCell(doors, CLayerList::kCurrent); // thaws it
    Close();
    // This runs before any queued step, as Pump() comes after it. It clears the mark left by
    // SetUp(), so IsModified() below can be true only through what the dialog did.
    app->doc.SetModifiedFlag(FALSE);
    Pump();
    EXPECT_EQ(app->doc.m_settings.currentLayer, doors);
    EXPECT_FALSE(doors->IsFrozen());
    // Making a layer current undoes its freezing but not its lock.
    EXPECT_TRUE(doors->IsLocked());
    EXPECT_TRUE(app->doc.IsModified());
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

TEST_F(LayerDialogTest, DeleteCellOnlyOnTheSelectedRowOfALayerThatMayGo) {
    Run();
    std::vector<std::pair<CString, bool>> seen;
    for (CLayer* layer : {zero, walls, doors}) {
        TapCell(layer, 0); // selects the row
        // The layer is captured by value because the loop has moved on by the time the step runs,
        // while seen lives until the end of the test and is shared by reference.
        script.Call([&, layer] {
            CLayerList& list = List()->List();
            seen.emplace_back(layer->name, list.ShowsDeleteCell(list.FindRow(layer)));
        });
    }
    Close();
    Pump();
    std::vector<std::pair<CString, bool>> expected = {
        {"0", false}, {"WALLS", false}, {"DOORS", true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(LayerDialogTest, DeletingALayerDestroysItsEntities) {
    CKorvexCADDoc& doc = app->doc;
    // A new entity takes its layer from the settings it is given. Changing the current layer
    // before each one puts the first line on DOORS and the second on WALLS, and leaves DOORS free
    // to be deleted.
    doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = doors; });
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 10, 10));
    doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = walls; });
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 5, 5));
    Run();
    // The row has to be selected first, since the delete cell appears only on the selected row.
    TapCell(doors, 0);
    TapCell(doors, CLayerList::kDelete);
    script.Call([&] { EXPECT_EQ(List()->List().FindRow(doors), -1); });
    Close();
    Pump();
    EXPECT_EQ(doc.m_layers.Find("DOORS"), nullptr);
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.GetEntities().GetHead()->layer, walls);
}

TEST_F(LayerDialogTest, NewAndRenameFollowTheNameTyped) {
    Run();
    std::vector<std::pair<bool, bool>> enabled;
    // Queues a reading of both buttons, New first and Rename second. Each call adds one pair to
    // enabled, in the order of the steps around it.
    auto buttons = [&] {
        script.Call([&] {
            enabled.emplace_back(Dialog()->findChild<QPushButton*>("layerNew1089")->isEnabled(),
                                 Dialog()->findChild<QPushButton*>("layerRename1090")->isEnabled());
        });
    };
    buttons(); // nothing typed
    TapCell(walls, 0);
    buttons(); // the selected layer's own name
    Type("STAIRS");
    buttons();
    Click("layerNew1089");
    buttons(); // the new layer's name is in the edit
    TapCell(walls, 0);
    Type("OUTER");
    Click("layerRename1090");
    std::vector<CString> rows;
    script.Call([&] { rows = Rows(); });
    Close();
    Pump();
    std::vector<std::pair<bool, bool>> expected = {
        {false, false}, {false, false}, {true, false}, {false, false}};
    // "STAIRS" typed with WALLS selected: Rename is on too.
    expected[2] = {true, true};
    EXPECT_EQ(enabled, expected);
    CLayer* stairs = app->doc.m_layers.Find("STAIRS");
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->colorIndex, 7);
    // The same object is found under the new name, so a rename keeps the layer and whatever points
    // to it, including the current layer checked below.
    EXPECT_EQ(app->doc.m_layers.Find("OUTER"), walls);
    EXPECT_EQ(app->doc.m_layers.Find("WALLS"), nullptr);
    ASSERT_FALSE(rows.empty());
    // The renamed layer stands last, after STAIRS, so the rows are not in alphabetical order at
    // this point.
    EXPECT_EQ(rows.back(), CString("OUTER"));
    EXPECT_EQ(app->doc.m_settings.currentLayer, walls);
}

TEST_F(LayerDialogTest, TheArrowKeysMoveTheSelectionAndFillTheName) {
    Run();
    CString first, second;
    script.Call([&] {
        List()->setFocus();
        // Home selects the first row whatever was selected before, which gives Down a known
        // starting point.
        Key(List(), Qt::Key_Home);
        first = Dialog()->findChild<QLineEdit*>("layerName1087")->text().toStdU16String().c_str();
        Key(List(), Qt::Key_Down);
        second = Dialog()->findChild<QLineEdit*>("layerName1087")->text().toStdU16String().c_str();
    });
    std::vector<CString> rows;
    script.Call([&] { rows = Rows(); });
    Close();
    Pump();
    ASSERT_GE(rows.size(), 2u);
    // The names read from the edit are compared with the rows themselves, so the test doesn't
    // depend on how the layers are ordered.
    EXPECT_EQ(first, rows[0]);
    EXPECT_EQ(second, rows[1]);
}

// A command waiting for a point may hold entities on a layer the manager
// could delete: it is ended first, and the manager opens after it.
TEST_F(LayerDialogTest, AWaitingCommandEndsBeforeTheManagerOpens) {
    script.Command(frame, ID_ZOOM_WINDOW);
    int stateWhenAsked = -1;
    // Read in a step between the two commands, while the zoom is still waiting. After Pump() that
    // state would be gone.
    script.Call([&] { stateWhenAsked = app->view.Input().inputState; });
    Run();
    bool shown = false;
    int stateWhenShown = -1;
    script.Call([&] {
        shown = Dialog() != nullptr;
        stateWhenShown = app->view.Input().inputState;
    });
    Close();
    Pump();
    EXPECT_NE(stateWhenAsked, Idle); // the zoom waits for its first corner
    EXPECT_TRUE(shown);
    EXPECT_EQ(stateWhenShown, Idle);
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

} // namespace
