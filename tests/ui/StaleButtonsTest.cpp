/*
 * Checks that buttons and check marks follow the state behind them, also when undo, redo or a
 * dialog changes it rather than the button itself. The parameterised tests run once for the grid
 * and once for snap, and after each change compare the tool bar button and the palette cell with
 * the drawing's setting. The prompt bar test looks at the buttons while a command is waiting for
 * its point.
 */
#include "UiFixture.h"

#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"
#include "shell/CommandPalette.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexToolBar.h"
#include "shell/PromptBar.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolBar>

#include <ostream>
#include <string>

namespace {

struct SwitchCase {
    std::string name;
    unsigned id;
    // A pointer to member, so one test body can read gridOn or snapOn from the document's
    // settings.
    bool CDrawingSettings::*on;
    const char* settingsCheck; // its check box in the settings dialog
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwitchCase. Failures then print the name instead of raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class StaleButtonsTest : public AppFixture, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        Pump();
    }
    bool SettingOn() const { return app->doc.m_settings.*GetParam().on; }
    void ExpectBarsShowTheSetting(const char* after) {
        const bool on = SettingOn();
        QAction* button = frame->toolBar->ActionOf(GetParam().id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isChecked(), on) << after;
        // Without this flag a palette that lacks the cell would pass, since the loop would compare
        // nothing.
        bool cellFound = false;
        for (const auto& cell : frame->Pane()->Palette()->Cells()) {
            if (cell.id == GetParam().id) {
                cellFound = true;
                EXPECT_EQ(cell.checked, on) << after;
            }
        }
        EXPECT_TRUE(cellFound);
    }
};

TEST_P(StaleButtonsTest, UndoAndRedoOfTheSwitchMoveItsButtonAndPaletteCheck) {
    const bool before = SettingOn();
    script.Command(frame, GetParam().id);
    Pump();
    // The setting must really have moved; otherwise bars that were never refreshed would still
    // agree with it. From off, the steps go on, off by undo, on by redo.
    ASSERT_NE(SettingOn(), before);
    ExpectBarsShowTheSetting("the switch");
    script.Command(frame, ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(SettingOn(), before);
    ExpectBarsShowTheSetting("undo");
    script.Command(frame, ID_EDIT_REDO);
    Pump();
    ASSERT_NE(SettingOn(), before);
    ExpectBarsShowTheSetting("redo");
}

TEST_P(StaleButtonsTest, OkInTheDrawingSettingsMovesTheButtonAndPaletteCheck) {
    const bool before = SettingOn();
    script.Command(frame, ID_DRAWING_SETTINGS);
    script.Call([&] {
        auto* dialog = ShownWindow<QDialog>("drawingSettings161");
        ASSERT_NE(dialog, nullptr);
        auto* check = dialog->findChild<QCheckBox*>(QString::fromLatin1(GetParam().settingsCheck));
        ASSERT_NE(check, nullptr);
        // A click turns the box over from whatever state it has, so the setting is sure to differ
        // after Ok.
        check->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Pump();
    ASSERT_NE(SettingOn(), before);
    ExpectBarsShowTheSetting("the settings dialog");
}

// The last argument names the runs Grid and Snap. googletest wants such names unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, StaleButtonsTest,
    ::testing::Values(SwitchCase{"Grid", ID_GRID, &CDrawingSettings::gridOn, "check1056"},
                      SwitchCase{"Snap", ID_SNAP, &CDrawingSettings::snapOn, "check1057"}),
    [](const auto& info) { return info.param.name; });

using PromptBarButtonsTest = AppFixture;

TEST_F(PromptBarButtonsTest, TheButtonsFollowTheRequestForTheLinesFirstPoint) {
    Start();
    frame->NewDocument();
    // Each flag starts as the opposite of what is expected, so a step that never ran fails the
    // test.
    bool shown = false, defaultEnabled = true, cancelEnabled = false, linePressed = false;
    script.Command(frame, ID_DRAW_LINE);
    script.Call([&] {
        shown = frame->promptBar->isVisible();
        // The running command's button has no handler that checks it.
        linePressed = frame->toolBar->ActionOf(ID_DRAW_LINE)->isChecked();
        for (QAction* action : frame->promptBar->Buttons()->actions()) {
            // The prompt bar's actions carry their command id as data, which tells them apart.
            if (action->data().toUInt() == ID_PROMPT_DEFAULT)
                defaultEnabled = action->isEnabled();
            if (action->data().toUInt() == ID_PROMPT_CANCEL)
                cancelEnabled = action->isEnabled();
        }
    });
    // Queued after the reading step, because the buttons have to be seen while the line command
    // still waits.
    script.Command(frame, ID_PROMPT_CANCEL);
    Pump();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(defaultEnabled); // the first point has no default
    EXPECT_TRUE(cancelEnabled);
    EXPECT_TRUE(linePressed);
}

} // namespace
