/*
 * Feeds the running program pointer, wheel, key and stylus input as well as answers in the
 * coordinate panel, then checks the view's origin and size, its input state and the status text.
 * Commands and script steps are only queued by the test body and run inside Pump, while events
 * passed to Send reach the viewport at once. A zoom changes the mapping from screen to world, so
 * tests that compare positions must choose with care whether they convert a pixel before or after
 * Pump.
 */
#include "UiFixture.h"

#include "core/Numbers.h"
#include "display/CoordEntryDlg.h"
#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"
#include "shell/PromptBar.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {

// A new drawing in the running program, its view 400 by 300 pixels.
class PointInputUiTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        // The view keeps its size above the command line, beside the layer
        // panel and under the steady bars.
        frame->resize(900, 640);
        // Lets Qt carry out the resize and layout now, so that the pixel positions used by the
        // tests refer to the final viewport.
        QCoreApplication::processEvents();
        viewport = frame->Pane()->ViewWidget()->viewport();
        // With every snap off, a pixel maps to its plain world point, which the tests compute with
        // ScreenToWorld. A test that wants snapping turns it on itself.
        settings().gridOn = settings().snapOn = false;
        settings().objectSnapOn = settings().intersectionSnapOn = false;
    }
    CDrawingSettings& settings() { return app->doc.m_settings; }
    CKorvexCADView& view() { return app->view; }
    // Answers the open coordinate-entry panel.
    void AnswerPanel(const QString& x, const QString& y) {
        // As a user types and presses OK in the panel's window.
        script.Call([this, x, y] {
            // Looked up when the step runs, since the panel is not yet open when the step is
            // queued. A failed ASSERT here leaves only this lambda; the test body goes on.
            auto* window = frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"));
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isVisible());
            auto* xEdit = window->findChild<QLineEdit*>(QStringLiteral("xEdit"));
            auto* yEdit = window->findChild<QLineEdit*>(QStringLiteral("yEdit"));
            xEdit->setText(x);
            yEdit->setText(y);
            window->accept();
        });
    }
    // Takes ownership: the event must come from new. sendEvent delivers it before returning and
    // does not delete it, so it can be freed right after.
    void Send(QEvent* event) {
        QCoreApplication::sendEvent(viewport, event);
        delete event;
    }
    // buttons is the state after the event, as Qt defines it: a press includes its own button, a
    // release no longer does, and a move passes NoButton as button but keeps the held ones in
    // buttons.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(new QMouseEvent(type, QPointF(p), viewport->mapToGlobal(QPointF(p)), button, buttons,
                             modifiers));
    }

    QWidget* viewport = nullptr;
};

// Two corners typed into the panel give the window: the first, (10, 20.5), becomes the origin, and
// the second, (60, 80.5), gives the size 60 - 10 = 50 by 80.5 - 20.5 = 60.
TEST_F(PointInputUiTest, TheCoordinatePanelRunsOnOurLoopAndAScriptAnswersIt) {
    script.Command(frame, ID_ZOOM_WINDOW);
    // The zoom command is still waiting for a corner here, so the panel answers that request. Each
    // corner needs the panel opened anew.
    script.Command(frame, ID_PROMPT_DIALOG);
    AnswerPanel("10", "20.5");
    script.Command(frame, ID_PROMPT_DIALOG);
    // One field may hold both coordinates.
    AnswerPanel("60, 80.5", "");
    Pump();
    EXPECT_EQ(settings().viewOrigin, CPoint2D(10, 20.5));
    EXPECT_EQ(settings().viewSize, CPoint2D(50, 60));
    EXPECT_EQ(view().activeCommandId, 0);
}

TEST_F(PointInputUiTest, CancellingThePanelCancelsTheRequest) {
    // Read before the command runs, to show that a cancelled request leaves the view as it was.
    const CPoint2D size = settings().viewSize;
    script.Command(frame, ID_ZOOM_WINDOW);
    script.Command(frame, ID_PROMPT_DIALOG);
    script.Call(
        [this] { frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"))->reject(); });
    Pump();
    EXPECT_EQ(settings().viewSize, size);
    EXPECT_EQ(view().activeCommandId, 0);
    EXPECT_EQ(view().Input().inputState, Idle);
}

TEST_F(PointInputUiTest, EscapeInTheViewCancelsAWaitingRequest) {
    script.Command(frame, ID_ZOOM_WINDOW);
    // The waiting state exists only while the command runs, so it has to be checked from a step
    // inside Pump, before Escape ends it.
    script.Call([this] {
        EXPECT_EQ(view().Input().inputState, Waiting);
        EXPECT_TRUE(frame->promptBar->isVisible());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(frame->Pane()->ViewWidget(), &key);
    });
    Pump();
    EXPECT_EQ(view().activeCommandId, 0);
    EXPECT_EQ(view().Input().inputState, Idle);
    EXPECT_FALSE(frame->promptBar->isVisible());
}

// One notch of the wheel (an angle delta of 120) must narrow the view while the world point under
// pixel (120, 90) stays where it was. The tolerance scales with the old width because the
// coordinates do.
TEST_F(PointInputUiTest, TheWheelZoomsAboutThePointer) {
    const QPoint at(120, 90);
    const CPoint2D before = view().ScreenToWorld(POINT{at.x(), at.y()});
    const double width = settings().viewSize.x;
    Send(new QWheelEvent(QPointF(at), viewport->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    Pump();
    EXPECT_LT(settings().viewSize.x, width);
    const CPoint2D after = view().ScreenToWorld(POINT{at.x(), at.y()});
    EXPECT_NEAR(after.x, before.x, 1e-9 * width);
    EXPECT_NEAR(after.y, before.y, 1e-9 * width);
    EXPECT_TRUE(app->doc.IsModified());
}

TEST_F(PointInputUiTest, TheMiddleButtonDragsTheViewWithoutPenStates) {
    // Zoomed in, so there is room to move within the limits.
    view().Navigator().ZoomToWindow(
        CPoint2D(settings().limitsMin.x + 10, settings().limitsMin.y + 10),
        CPoint2D(settings().limitsMin.x + 20, settings().limitsMin.y + 20));
    // Taken after the zoom above, as are the units per pixel, since both change with it.
    const CPoint2D origin = settings().viewOrigin;
    const double upp = view().GetUnitsPerPixel();
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseMove, QPoint(90, 100), Qt::NoButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(90, 100), Qt::MiddleButton, Qt::NoButton);
    Pump();
    // The drag goes 10 pixels to the left, so the drawing follows the pointer and the origin moves
    // right by 10 pixels' worth of units. The pointer's y stays at 100, hence the exact comparison
    // for y.
    EXPECT_NEAR(settings().viewOrigin.x, origin.x + 10 * upp, 1e-9);
    EXPECT_EQ(settings().viewOrigin.y, origin.y);
    EXPECT_EQ(view().Input().inputState, Idle);
}

TEST_F(PointInputUiTest, TheStatusLineShowsTheSnappedPointerWithAFullStop) {
    settings().snapOn = true;
    settings().snapSpacing = 0.5;
    const QPoint at(133, 77);
    Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    Pump();
    // Hovering does not move the view, so converting the pixel after Pump gives the same point the
    // program saw.
    CPoint2D w = view().ScreenToWorld(POINT{at.x(), at.y()});
    SnapToGrid(w, 0.5);
    const QString expected = QString::fromStdString(kvx::FormatDouble(w.x, 'f', 4) + ", " +
                                                    kvx::FormatDouble(w.y, 'f', 4));
    EXPECT_EQ(frame->PointerPositionText(), expected);
    // The comparison above would also pass if both texts had a decimal comma; this line excludes
    // that.
    EXPECT_TRUE(expected.contains('.'));
}

// At four decimals -0.00004 rounds to zero, and its minus sign must go with the digits. The second
// call shows that a real negative value, -2.5, keeps its sign.
TEST_F(PointInputUiTest, TheStatusLineShowsNoNegativeZero) {
    frame->ShowPointerPosition(CPoint2D(-0.0, -0.00004));
    EXPECT_EQ(frame->PointerPositionText(), QStringLiteral("0.0000, 0.0000"));
    frame->ShowPointerPosition(CPoint2D(-2.5, 0.0));
    EXPECT_EQ(frame->PointerPositionText(), QStringLiteral("-2.5000, 0.0000"));
}

// A tap at (50, 250) gives the first corner, and a press dragged from (150, 150) to (250, 50)
// gives the second where the stylus lifts. Screen y grows downwards, so the first point is the
// lower left one and becomes the view's origin.
TEST_F(PointInputUiTest, AStylusIsThePen) {
    script.Command(frame, ID_ZOOM_WINDOW);
    auto stylus = [this](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        Send(new QTabletEvent(type, QPointingDevice::primaryPointingDevice(), QPointF(p),
                              viewport->mapToGlobal(QPointF(p)), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                              Qt::LeftButton, buttons));
    };
    script.Call([&] { stylus(QEvent::TabletPress, QPoint(50, 250), Qt::LeftButton); });
    script.Call([&] { stylus(QEvent::TabletRelease, QPoint(50, 250), Qt::NoButton); });
    script.Call([&] { stylus(QEvent::TabletPress, QPoint(150, 150), Qt::LeftButton); });
    script.Call([&] { stylus(QEvent::TabletMove, QPoint(250, 50), Qt::LeftButton); });
    script.Call([&] { stylus(QEvent::TabletRelease, QPoint(250, 50), Qt::NoButton); });
    // Both corners are converted before Pump, because the zoom it runs changes the mapping and the
    // same pixels would then give other points.
    const CPoint2D a = view().ScreenToWorld(POINT{50, 250});
    const CPoint2D b = view().ScreenToWorld(POINT{250, 50});
    Pump();
    EXPECT_EQ(view().activeCommandId, 0);
    EXPECT_EQ(settings().viewOrigin, a);
    EXPECT_NEAR(settings().viewSize.x, b.x - a.x, 1e-9);
}

TEST_F(PointInputUiTest, SaveAsDuringAWaitEndsTheCommandFirst) {
    // Starts at -1 so that a file dialog that was never asked for cannot pass for one asked with
    // no command running, which is 0.
    int runningWhenAsked = -1;
    frame->askSaveAsPath = [&](const QString&, int& filter) {
        runningWhenAsked = view().activeCommandId;
        filter = 1;
        return QString(); // the user cancels the file dialog
    };
    script.Command(frame, ID_ZOOM_WINDOW);
    script.Command(frame, ID_FILE_SAVE_AS);
    Pump();
    EXPECT_EQ(runningWhenAsked, 0);
    EXPECT_EQ(view().Input().inputState, Idle);
}

// The move is sent outside the loop, so it stays queued until Pump. The three checks see the queue
// before it, with it, and after it was served.
TEST_F(PointInputUiTest, PreviewsSeeTheNextPenMoveWaiting) {
    EXPECT_FALSE(IsPenMovePending());
    Mouse(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(IsPenMovePending());
    Pump();
    EXPECT_FALSE(IsPenMovePending());
}

} // namespace
