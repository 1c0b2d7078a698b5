// The running snap modes as the Snap menu, the Snap tool bar and the snap
// modes' dialog show them, and the keys of the drawing aids and of files.
#include "UiFixture.h"

#include "display/KorvexCADView.h"
#include "display/ViewCommands.h"
#include "resources/CommandIds.h"
#include "shell/AppSettings.h"
#include "shell/CommandBar.h"
#include "shell/QtStrings.h"
#include "shell/SteadyToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

#include <vector>

namespace {

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event can live on the stack because sendEvent handles it before returning and takes no
    // ownership, unlike postEvent.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

class SnapUiTest : public AppFixture {
protected:
    CSteadyToolBar* SnapBar() const { return frame->SteadyBarOf(QStringLiteral("snapBar")); }
    // activateWindow only asks the window system, while setActiveWindow makes the frame Qt's
    // active window at once.
    void StartOnANewDrawing() {
        Start();
        frame->NewDocument();
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
    }
    // What the menu item and the tool bar button show, as the idle time
    // brings them up to date.
    std::vector<bool> Shown(bool menu) {
        // Both bars are refreshed before any action is read, because the modes may have been set
        // behind them without a command.
        frame->mainMenuBar->UpdateItems();
        SnapBar()->UpdateButtons();
        std::vector<bool> on;
        // The result follows the order of kSnapModeCommands, as in Of, so the two vectors compare
        // entry by entry.
        for (const CSnapModeCommand& c : kSnapModeCommands) {
            const unsigned id = static_cast<unsigned>(c.id);
            QAction* action = menu ? frame->mainMenuBar->FindAction(id) : SnapBar()->ActionOf(id);
            // A missing action counts as unchecked, so the comparison fails wherever that mode
            // should be on.
            on.push_back(action && action->isChecked());
        }
        return on;
    }
    // The expected picture for a set of modes: an entry is true when its mode shares a bit with
    // the set. With kSnapEnd | kSnapTangent, the entries for those two modes are true.
    static std::vector<bool> Of(unsigned modes) {
        std::vector<bool> on;
        for (const CSnapModeCommand& c : kSnapModeCommands)
            on.push_back((modes & c.mode) != 0);
        return on;
    }
};

TEST_F(SnapUiTest, TheMenuTheToolBarAndTheDialogShowTheSameModes) {
    StartOnANewDrawing();
    // Written straight into the view's input, so the menu, the tool bar and the dialog can only
    // agree by reading it from there.
    app->view.Input().snapModes = kSnapEnd | kSnapTangent;
    EXPECT_EQ(Shown(true), Of(kSnapEnd | kSnapTangent));
    EXPECT_EQ(Shown(false), Of(kSnapEnd | kSnapTangent));
    std::vector<bool> ticked;
    // The steps are queued first and run during Pump, which is how the second one can work in the
    // dialog the first one opened.
    script.Command(frame, ID_SNAP_MODES);
    script.Call([&] {
        QDialog* d = ShownWindow<QDialog>(ControlName("snapModes", ID_SNAP_MODES));
        ASSERT_NE(d, nullptr);
        // The ticks are collected before any box is changed, so they show what the dialog opened
        // with.
        for (const CSnapModeCommand& c : kSnapModeCommands) {
            auto* box = d->findChild<QCheckBox*>(ControlName("check", unsigned(c.id)));
            ticked.push_back(box && box->isChecked());
        }
        d->findChild<QCheckBox*>(ControlName("check", ID_SNAP_MODE_END))->setChecked(false);
        d->findChild<QCheckBox*>(ControlName("check", ID_SNAP_MODE_NEAREST))->setChecked(true);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Pump();
    EXPECT_EQ(ticked, Of(kSnapEnd | kSnapTangent));
    // End was cleared, Nearest added and Tangent left alone, so End | Tangent becomes Tangent |
    // Nearest. Ok must put the result in the view and in the stored settings alike.
    EXPECT_EQ(app->view.Input().snapModes, unsigned(kSnapTangent | kSnapNearest));
    EXPECT_EQ(app->Settings().SnapModes(), unsigned(kSnapTangent | kSnapNearest));
    EXPECT_EQ(Shown(true), Of(kSnapTangent | kSnapNearest));
    EXPECT_EQ(Shown(false), Of(kSnapTangent | kSnapNearest));
}

TEST_F(SnapUiTest, CancelLeavesTheModes) {
    StartOnANewDrawing();
    // Read rather than assumed, so the test does not fix which modes the program starts with.
    const unsigned before = app->view.Input().snapModes;
    script.Command(frame, ID_SNAP_MODES);
    script.Call([&] {
        QDialog* d = ShownWindow<QDialog>(ControlName("snapModes", ID_SNAP_MODES));
        ASSERT_NE(d, nullptr);
        d->findChild<QCheckBox*>(ControlName("check", ID_SNAP_MODE_NEAREST))->setChecked(true);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    Pump();
    EXPECT_EQ(app->view.Input().snapModes, before);
}

// The tool bar's button and F8 through the window system's keys; the
// program keeps what they switch.
TEST_F(SnapUiTest, AButtonSwitchesItsModeAndF8Ortho) {
    StartOnANewDrawing();
    const unsigned before = app->view.Input().snapModes;
    SnapBar()->ActionOf(ID_SNAP_MODE_NEAREST)->trigger();
    Pump();
    // The exclusive or flips the one bit and demands that all other modes stay as they were.
    EXPECT_EQ(app->view.Input().snapModes, before ^ kSnapNearest);
    // A checked button after one switch means that Nearest has to be off at the start; the same
    // holds for ortho and F8 below.
    EXPECT_TRUE(SnapBar()->ActionOf(ID_SNAP_MODE_NEAREST)->isChecked());
    EXPECT_EQ(app->Settings().SnapModes(), before ^ kSnapNearest);
    PressKey(frame, Qt::Key_F8);
    Pump();
    EXPECT_TRUE(app->view.Input().orthoOn);
    EXPECT_TRUE(SnapBar()->ActionOf(ID_ORTHO)->isChecked());
    EXPECT_TRUE(app->Settings().Ortho());
    // Object snap is kept in the drawing's own settings, not in the view's input, so its old value
    // is taken from the document. F3 may switch it either way.
    const bool objectSnap = app->doc.m_settings.objectSnapOn;
    PressKey(frame, Qt::Key_F3);
    Pump();
    EXPECT_NE(app->doc.m_settings.objectSnapOn, objectSnap);
}

// The program starts with the modes and ortho it was left with.
TEST_F(SnapUiTest, TheModesAndOrthoComeBackAtTheNextStart) {
    {
        // This is the settings file the program reads in Start. The object lives in its own block,
        // so it is gone before the program opens the file.
        CAppSettings settings(QDir(temp.path()).filePath("settings.ini"));
        settings.SetSnapModes(kSnapMid | kSnapPerpendicular);
        settings.SetOrtho(true);
    }
    Start();
    EXPECT_EQ(app->view.Input().snapModes, unsigned(kSnapMid | kSnapPerpendicular));
    EXPECT_TRUE(app->view.Input().orthoOn);
}

TEST_F(SnapUiTest, CtrlOAsksForAFileToOpen) {
    StartOnANewDrawing();
    int asked = 0;
    // Takes the place of the file dialog, which would otherwise wait for a user. The null path is
    // what Qt's own file dialog returns when it is cancelled.
    frame->askOpenPath = [&] {
        ++asked;
        return QString();
    };
    PressKey(frame, Qt::Key_O, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(asked, 1);
}

} // namespace
