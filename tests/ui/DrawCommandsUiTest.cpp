/*
 * Drives the drawing commands through the running program, by command ids and the coordinate
 * panel, and checks the entities that result. Command steps and answers are queued on the script,
 * and Pump() plays them. What can be seen only while a command runs is copied into locals by a
 * step in between. Those locals start with values that the expectations reject, so a step that
 * never ran makes the test fail.
 */
#include "UiFixture.h"

#include "commands/PolylineOptionsDlg.h"
#include "display/KorvexCADView.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A new drawing in the running program.
class DrawCommandsUiTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        // Lets the events posted while the document was created be handled before a test begins.
        QCoreApplication::processEvents();
        // The options are one object shared by all tests in the process. Widths or a mode chosen
        // in one test would otherwise carry over into the next.
        CPolylineOptionsDlg& options = CPolylineOptionsDlg::Instance();
        options.startWidth = options.endWidth = 0.0;
        options.mode = CPolylineOptionsDlg::kLine;
    }
    // Looked up at each call. Null when the pane has no such panel.
    QDialog* Panel() const {
        return frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"));
    }
};

TEST_F(DrawCommandsUiTest, EveryDrawCommandIsEnabledWithADrawing) {
    for (UINT id :
         {ID_DRAW_LINE, ID_DRAW_SOLID, ID_DRAW_FREE_LINE, ID_DRAW_ARC_CENTER, ID_DRAW_ARC_3POINTS,
          ID_DRAW_CIRCLE_RADIUS, ID_DRAW_CIRCLE_DIAMETER, ID_DRAW_CIRCLE_3POINTS,
          ID_DRAW_ELLIPSE_CENTER, ID_DRAW_ELLIPSE_AXIS, ID_DRAW_POLYLINE}) {
        // Asks the frame as a menu or toolbar would: it sets the state in ui for this id, and the
        // id is printed if the command is off.
        CCmdUI ui(id);
        frame->UpdateCmdUI(ui);
        EXPECT_TRUE(ui.IsEnabled()) << id;
    }
}

TEST_F(DrawCommandsUiTest, ThePolylineOptionsShowInsideTheCoordinatePanel) {
    bool closeEnabled = true;
    script.Command(frame, ID_DRAW_POLYLINE);
    // Opens the panel for the first point, and the same command further down opens it again for
    // the second. The polyline options are changed in the second one, before its point is given.
    script.Command(frame, ID_PROMPT_DIALOG);
    AnswerCoordPanel("10", "10");
    script.Command(frame, ID_PROMPT_DIALOG);
    script.Call([&] {
        QDialog* window = Panel();
        ASSERT_NE(window, nullptr);
        auto* close = window->findChild<QPushButton*>(QStringLiteral("closePolyline"));
        ASSERT_NE(close, nullptr);
        closeEnabled = close->isEnabled();
        // The widths have to be set before the point is answered, as they apply to the segment
        // which that point ends.
        window->findChild<QLineEdit*>(QStringLiteral("startWidth"))->setText("2");
        window->findChild<QLineEdit*>(QStringLiteral("endWidth"))->setText("4");
        window->findChild<QRadioButton*>(QStringLiteral("mode0"))->click();
    });
    AnswerCoordPanel("50", "10");
    // The two prompt commands end the polyline and then the command itself, so that no command is
    // active at the end.
    script.Command(frame, ID_PROMPT_DEFAULT);
    script.Command(frame, ID_PROMPT_CANCEL);
    Pump();
    EXPECT_FALSE(closeEnabled); // nothing to close yet
    ASSERT_EQ(app->doc.GetEntities().GetCount(), 1);
    const CEntity* made = app->doc.GetEntities().GetHead();
    // The type code must be checked first, because the static_cast below is valid only for a
    // polyline.
    ASSERT_EQ(made->GetTypeCode(), kEntityPolyline);
    const CEntityList& segments = static_cast<const CPolylineEntity*>(made)->entities;
    // Two points make one segment, from (10, 10) to (50, 10), with the widths typed into the
    // panel.
    ASSERT_EQ(segments.GetCount(), 1);
    const CPolylineSegment* segment = segments.GetHead()->AsLineSegment();
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->end, CPoint2D(50, 10));
    EXPECT_EQ(segment->startWidth, 2.0);
    EXPECT_EQ(segment->endWidth, 4.0);
    EXPECT_EQ(app->view.activeCommandId, 0);
}

// The click alone ends the panel: nothing else comes for the loop it waits in.
TEST_F(DrawCommandsUiTest, ClosePolylineEndsThePanelAtOnceAndFinishesThePolyline) {
    bool shownAfterClick = true;
    int made = -1;
    script.Command(frame, ID_DRAW_POLYLINE);
    TypePoint("10", "10");
    TypePoint("50", "10");
    TypePoint("50", "50");
    script.Command(frame, ID_PROMPT_DIALOG);
    script.Event([&] {
        QDialog* window = Panel();
        ASSERT_NE(window, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("closePolyline"))->click();
    });
    script.Call([&] {
        // A panel that is gone and one that is merely hidden both count as closed.
        shownAfterClick = Panel() && Panel()->isVisible();
        // Counted before the cancel command below, so the polyline must have been finished by the
        // click and not by the cancelling.
        made = app->doc.GetEntities().GetCount();
    });
    script.Command(frame, ID_PROMPT_CANCEL);
    Pump();
    EXPECT_FALSE(shownAfterClick);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(app->doc.GetEntities().GetCount(), 1);
    const auto* polyline = static_cast<const CPolylineEntity*>(app->doc.GetEntities().GetHead());
    EXPECT_TRUE(polyline->closed);
    // Three points give two segments, and closing adds the third, from (50, 50) back to (10, 10).
    EXPECT_EQ(polyline->entities.GetCount(), 3);
}

} // namespace
