/*
 * Opens the property dialogs by their commands, works their controls as a user would and checks
 * what the drawing then holds. The steps queued on the script run during Pump, inside the loops of
 * the open dialogs, so a step finds its window by object name when it runs. What it sees there
 * goes into locals captured by reference, which the test checks once Pump has returned and the
 * dialogs are gone.
 */
#include "UiFixture.h"

#include "dialogs/LayerDlg.h"
#include "drawing/tables/Linetype.h"
#include "msg/Dialog.h"
#include "resources/CommandIds.h"
#include "shell/ColourPickerWidget.h"
#include "shell/LayerListWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Sends a whole left click straight to the widget. The held buttons are those after each event:
// left on the press, none on the release.
void Click(QWidget* w, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// A tap on the middle of the colour's cell, whatever the picture's size.
void TapColour(CColourPickerWidget* picker, int colour) {
    RECT r = picker->Picker().CellRect(colour);
    Click(picker, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

// Null while the dialog is not open, which a test also uses to show that it has closed.
QDialog* LineProperties() {
    return ShownWindow<QDialog>("lineProperties137");
}

// Gives null both when there is no dialog and when it has no child of type W with that name, so a
// caller cannot tell the two apart.
template <class W> W* In(QDialog* d, const char* name) {
    return d ? d->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// Needs a dialog whose button box has the given button. The click's handlers run before this
// returns, so anything to be read from the controls should be read first.
void Press(QDialog* d, QDialogButtonBox::StandardButton which) {
    d->findChild<QDialogButtonBox*>()->button(which)->click();
}

using PropertyDialogsUiTest = AppFixture;

TEST_F(PropertyDialogsUiTest, ByLayerShowsAnEmptyColourAndAPaletteTapSetsTheCurrentColour) {
    Start();
    frame->NewDocument();
    app->doc.ChangeSettings([](CDrawingSettings& s) {
        s.currentColor = -1;
        s.currentLineweight = 0.25;
    });
    QString colourShown, colourAfter, weightShown;
    // Each flag starts as the opposite of what is expected, so a step that never ran fails the
    // test.
    bool byLayerChecked = false, byLayerAfter = true;
    script.Command(frame, ID_LINE_PROPERTIES);
    script.Call([&] {
        QDialog* d = LineProperties();
        ASSERT_NE(d, nullptr);
        colourShown = In<QLineEdit>(d, "edit1114")->text();
        byLayerChecked = In<QCheckBox>(d, "check1095")->isChecked();
        weightShown = In<QComboBox>(d, "combo1083")->currentText();
        // The tap alone must fill the colour field and clear the By Layer check; both are read
        // before OK, while the dialog still shows them.
        TapColour(In<CColourPickerWidget>(d, "picker1082"), 18);
        colourAfter = In<QLineEdit>(d, "edit1114")->text();
        byLayerAfter = In<QCheckBox>(d, "check1095")->isChecked();
        Press(d, QDialogButtonBox::Ok);
    });
    // Clears any mark left by the settings change above. The queued command has not run yet, so a
    // mark found after Pump comes from the dialog.
    app->doc.SetModifiedFlag(FALSE);
    Pump();
    EXPECT_TRUE(colourShown.isEmpty());
    EXPECT_TRUE(byLayerChecked);
    EXPECT_EQ(weightShown, QStringLiteral("0.25"));
    EXPECT_EQ(colourAfter, QStringLiteral("18"));
    EXPECT_FALSE(byLayerAfter);
    EXPECT_EQ(app->doc.m_settings.currentColor, 18);
    EXPECT_EQ(app->doc.m_settings.currentLineweight, 0.25);
    EXPECT_TRUE(app->doc.IsModified());
}

// The list has no item for 0.5, so nothing is selected (index -1). OK must then leave the stored
// weight at 0.5 and not replace it with some item's value.
TEST_F(PropertyDialogsUiTest, AHalfMillimetreSelectsNoItemAndIsKeptOnOk) {
    Start();
    frame->NewDocument();
    app->doc.ChangeSettings([](CDrawingSettings& s) { s.currentLineweight = 0.5; });
    int index = 0;
    script.Command(frame, ID_LINE_PROPERTIES);
    script.Call([&] {
        index = In<QComboBox>(LineProperties(), "combo1083")->currentIndex();
        Press(LineProperties(), QDialogButtonBox::Ok);
    });
    script.Call([] { EXPECT_EQ(LineProperties(), nullptr); });
    Pump();
    EXPECT_EQ(index, -1);
    EXPECT_EQ(app->doc.m_settings.currentLineweight, 0.5);
}

TEST_F(PropertyDialogsUiTest, CancelLeavesTheCurrentPropertiesAlone) {
    Start();
    frame->NewDocument();
    // A copy, not a reference, so it keeps the old values whatever the dialog does.
    CDrawingSettings before = app->doc.m_settings;
    script.Command(frame, ID_LINE_PROPERTIES);
    script.Call([&] {
        TapColour(In<CColourPickerWidget>(LineProperties(), "picker1082"), 123);
        Press(LineProperties(), QDialogButtonBox::Cancel);
    });
    Pump();
    EXPECT_EQ(app->doc.m_settings.currentColor, before.currentColor);
    EXPECT_EQ(app->doc.m_settings.currentLinetype, before.currentLinetype);
}

TEST_F(PropertyDialogsUiTest, TheLayersColourCellOpensTheRestrictedProperties) {
    Start();
    frame->NewDocument();
    CKorvexCADDoc& doc = app->doc;
    // The checks at the end read the layer through this pointer, so they count on the dialogs
    // changing this very object and keeping it alive.
    auto* doors = new CLayer("DOORS", 0, LinetypeContinuous(), 1, -3.0);
    doc.ChangeTable(DocTable::layers, [&] { doc.m_layers.SetAt(doors->name, doors); });
    QStringList linetypes, weights;
    bool checksEnabled = true, scaleShown = true;
    script.Command(frame, ID_LAYERS);
    script.Call([&] {
        auto* list = ShownWindow<QDialog>("layerDialog164")->findChild<CLayerListWidget*>();
        int row = list->List().FindRow(doors), h = list->RowHeight();
        // The colour cell is hit half a row height in from the left, in the middle of the layer's
        // row: for row 1 and a height of 20 that is (10, 30). This takes the list to be scrolled
        // to its top.
        Click(list->viewport(), QPoint(h / 2, row * h + h / 2));
    });
    // The click opened a second dialog over the layer list, and this step runs in that dialog's
    // loop.
    script.Call([&] {
        QDialog* d = LineProperties();
        ASSERT_NE(d, nullptr);
        auto* lt = In<QComboBox>(d, "combo1084");
        for (int i = 0; i < lt->count(); ++i)
            linetypes << lt->itemText(i);
        auto* lw = In<QComboBox>(d, "combo1083");
        for (int i = 0; i < lw->count(); ++i)
            weights << lw->itemText(i);
        // Joined by "or", so the one EXPECT_FALSE below demands that both checks are disabled. The
        // scale's list and label are treated the same way.
        checksEnabled = In<QCheckBox>(d, "check1095")->isEnabled() ||
                        In<QCheckBox>(d, "check1096")->isEnabled();
        // isVisibleTo asks whether the control itself is hidden within the dialog, whatever the
        // state of the dialog's own window.
        scaleShown = In<QComboBox>(d, "combo1086")->isVisibleTo(d) ||
                     In<QLabel>(d, "label1121")->isVisibleTo(d);
        TapColour(In<CColourPickerWidget>(d, "picker1082"), 18);
        // Without such an item findText gives -1, which selects nothing, and the check for 0.35
        // below would then fail.
        lw->setCurrentIndex(lw->findText("0.35"));
        Press(d, QDialogButtonBox::Ok);
    });
    // The layer list is still open beneath and needs its own OK before the command can end.
    script.Call([] {
        ShownWindow<QDialog>("layerDialog164")
            ->findChild<QDialogButtonBox*>()
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    Pump();
    // Stops the test here if the step above never filled the lists, since front() must not be
    // called on an empty one.
    ASSERT_FALSE(linetypes.isEmpty());
    EXPECT_EQ(linetypes.front(),
              QString::fromStdU16String(LinetypeContinuous()->description.str()));
    EXPECT_FALSE(weights.contains("By Layer"));
    EXPECT_FALSE(weights.contains("By Block"));
    EXPECT_EQ(weights.front(), QStringLiteral("Default"));
    EXPECT_FALSE(checksEnabled);
    EXPECT_FALSE(scaleShown);
    EXPECT_EQ(doors->colorIndex, 18);
    EXPECT_EQ(doors->lineweight, 0.35);
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

// The first OK offers a lower left x of 20 with an upper right x of 10 and is refused with a
// message. The second raises the 10 to 20 and is accepted, giving limits from (20, 0) to (20,
// 100).
TEST_F(PropertyDialogsUiTest, DrawingSettingsRefuseAnUpperRightBelowTheLowerLeft) {
    Start();
    frame->NewDocument();
    CKorvexCADDoc& doc = app->doc;
    doc.ChangeSettings([](CDrawingSettings& s) {
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(100, 100);
    });
    bool suppressed = false, asked = false, stillOpen = false;
    // Looks the dialog up afresh at each use, so the same call can later tell whether it survived
    // the refusal.
    auto dialog = [] { return ShownWindow<QDialog>("drawingSettings161"); };
    script.Command(frame, ID_DRAWING_SETTINGS);
    script.Call([&] {
        ASSERT_NE(dialog(), nullptr);
        suppressed = app->view.suppressPaint;
        Retype(In<QLineEdit>(dialog(), "edit1050"), "20");
        Retype(In<QLineEdit>(dialog(), "edit1052"), "10");
        // Toggled once, before the refused OK, and not touched again: the change must survive the
        // refusal and be applied just once.
        In<QCheckBox>(dialog(), "check1059")->click();
        Press(dialog(), QDialogButtonBox::Ok);
    });
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        asked = true;
        box->button(QMessageBox::Ok)->click();
    });
    // With the message answered, the dialog must still be there holding the 20 typed earlier, so
    // only the upper right x is typed again.
    script.Call([&] {
        stillOpen = dialog() != nullptr;
        ASSERT_TRUE(stillOpen);
        EXPECT_EQ(doc.m_settings.limitsMin, CPoint2D(0, 0)); // nothing until OK
        Retype(In<QLineEdit>(dialog(), "edit1052"), "20");   // equal is fine
        Press(dialog(), QDialogButtonBox::Ok);
    });
    // Still the old value, although the steps above are already written: none of them runs before
    // Pump.
    bool objectSnapBefore = doc.m_settings.objectSnapOn;
    Pump();
    EXPECT_TRUE(suppressed);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(app->view.suppressPaint);
    EXPECT_EQ(doc.m_settings.limitsMin, CPoint2D(20, 0));
    EXPECT_EQ(doc.m_settings.limitsMax, CPoint2D(20, 100));
    EXPECT_EQ(doc.m_settings.objectSnapOn, !objectSnapBefore);
}

} // namespace

// The property dialogs mark the drawing even when nothing in it changed: the
// layer manager (which has only OK) and the others on OK.
struct MarkCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    UINT command;
    // The object name under which the dialog's window is looked up.
    const char* window;
    QDialogButtonBox::StandardButton button;
};
// GoogleTest finds this by the type of its argument, so it must stay in MarkCase's namespace;
// otherwise a failure would show the case as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogMarkTest : public AppFixture, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(DialogMarkTest, MarksTheDrawingWithNothingChanged) {
    const MarkCase& c = GetParam();
    Start();
    frame->NewDocument();
    // A new drawing's own state must not count, so the mark is cleared before the dialog opens and
    // can only come from pressing its button.
    app->doc.SetModifiedFlag(FALSE);
    bool shown = false;
    script.Command(frame, c.command);
    script.Call([&] {
        QDialog* d = ShownWindow<QDialog>(c.window);
        ASSERT_NE(d, nullptr);
        shown = true;
        Press(d, c.button);
    });
    Pump();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(app->doc.IsModified());
}

// The last argument names each case after its name field, giving for example
// Dialogs/DialogMarkTest.MarksTheDrawingWithNothingChanged/LayersOk in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogMarkTest,
                         ::testing::Values(MarkCase{"LayersOk", ID_LAYERS, "layerDialog164",
                                                    QDialogButtonBox::Ok},
                                           MarkCase{"LinePropertiesOk", ID_LINE_PROPERTIES,
                                                    "lineProperties137", QDialogButtonBox::Ok},
                                           MarkCase{"TextStylesOk", ID_TEXT_STYLES, "textStyles165",
                                                    QDialogButtonBox::Ok},
                                           MarkCase{"DrawingSettingsOk", ID_DRAWING_SETTINGS,
                                                    "drawingSettings161", QDialogButtonBox::Ok}),
                         [](const auto& info) { return std::string(info.param.name); });
