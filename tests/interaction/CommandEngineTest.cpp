/*
 * Runs a small two-point line command through the frame and view, with scripted pen and command
 * messages, and checks what reaches the document. The fixture registers the command; each test
 * queues its whole script, then RunScript plays it, so the checks that must happen halfway are
 * queued as calls. Two tests send a zoom command while the line still waits for its second point:
 * one zoom runs inside the wait, the other ends it.
 */
#include "InputFixture.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "commands/RubberBand.h"
#include "display/Preview.h"

namespace {

// A two-point line command written the way the draw commands read: the
// bracket, the first point without drag updates, the second with a rubber
// band, the entity added at the end.
class CommandEngineTest : public InputFixture {
protected:
    static constexpr UINT kTwoPointLine = 40002;

    void SetUp() override {
        InputFixture::SetUp();
        frame.SetCommands(&registry);
        registry.Register(kTwoPointLine, [this] { TwoPointLine(); });
    }
    void TwoPointLine() {
        CCommandContext context(view);
        CCommandScope scope(context, kTwoPointLine);
        CPoint2D start;
        InputState state =
            context.Input().GetPointNoBase(start, IDS_ZOOM_CORNER1, 0, NoDragUpdates);
        if (state == Accepted) {
            CDrawingSettings& s = doc.m_settings;
            // The callback runs both to draw and to erase, since drawing the same line again in
            // XOR removes it; previews therefore counts two calls for each position shown.
            CRubberBand band([&](const CPoint2D& to) {
                ++previews;
                CLineEntity preview(s, start, to);
                context.Preview().DrawXor(preview);
            });
            CPoint2D end;
            // GetPoint returns on each drag step, so the loop asks again while the pen is down or
            // outside. Update also gets the final state, before the loop ends, which clears the
            // last preview from the view.
            do {
                state = context.Input().GetPoint(start, start, end, IDS_ZOOM_CORNER2, 0, NoDefault);
                band.Update(state, end);
            } while (state == PenDown || state == Outside);
            if (state == Accepted)
                AddCreatedEntity(context, new CLineEntity(s, start, end));
        }
    }

    CCommandRegistry registry;
    int previews = 0;
};

TEST_F(CommandEngineTest, ARegisteredCommandAsksItsPointsWithARubberBandAndAddsTheEntity) {
    script.Command(&frame, kTwoPointLine);
    TapAt(10, 20);
    script.PenDown(&viewWnd, 50, 50);
    script.PenMove(&viewWnd, 60, 40);
    // Leaving the window erases the preview without drawing another, so the drawn positions are
    // (50, 50), (60, 40) and (71, 31).
    script.PenMove(&viewWnd, -3, 40); // out and back in
    script.PenMove(&viewWnd, 71, 31);
    script.PenUp(&viewWnd, 71, 31);
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CLineEntity* line = doc.GetEntities().GetHead()->AsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, CPoint2D(10, 20));
    // PenUp gave window pixels, where y grows downwards, while the entity holds drawing
    // coordinates: pixel (71, 31) becomes (70, 70).
    EXPECT_EQ(line->end, CPoint2D(70, 70));
    // Three previews, each drawn and erased once.
    EXPECT_EQ(previews, 6);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(CommandEngineTest, ZoomAllRunsInsideTheWaitingCommandWhichKeepsWaiting) {
    doc.m_settings.viewSize = CPoint2D(50, 50);
    script.Command(&frame, kTwoPointLine);
    TapAt(10, 10);
    script.Command(&frame, ID_ZOOM_ALL);
    script.Call([this] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(kTwoPointLine));
        EXPECT_EQ(view.Input().inputState, Waiting);
    });
    TapAt(90, 90);
    RunScript();
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
}

TEST_F(CommandEngineTest, ZoomByWindowReplacesTheWaitingCommand) {
    script.Command(&frame, kTwoPointLine);
    TapAt(10, 10);
    script.Command(&frame, ID_ZOOM_WINDOW);
    script.Call([this] { EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_ZOOM_WINDOW)); });
    TapAt(20, 30);
    TapAt(60, 80);
    RunScript();
    // The tap at (10, 10) was taken as the line's start, but the line is dropped with its command;
    // the next two taps are the corners of the zoom window, whose lower left one becomes the view
    // origin.
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(20, 30));
}

} // namespace
