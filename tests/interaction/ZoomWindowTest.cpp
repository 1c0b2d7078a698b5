/*
 * Drives the view's zoom, scroll and pan input through scripted commands, taps and raw mouse
 * messages, and checks the view window left in the document's settings. A test queues its input on
 * the script and RunScript plays it, so checks after RunScript see the end state, while those
 * queued with script.Call see the state in between. Handlers mapped in SetUp write to the shared
 * log which command id was active when they ran, and 0 there means that the waiting command had
 * already ended.
 */
#include "InputFixture.h"

namespace {

// "Zoom by window" is the waiting command here: it asks for two corners.
class ZoomWindowTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // The handler only logs, so a start of this command shows as one string holding the
        // command id active at that moment.
        viewWnd.MapCommand(ID_DRAW_LINE, [this] {
            log.push_back("line starts while " + std::to_string(view.activeCommandId));
        });
        // The log is compared whole, so a WM_CLOSE arriving here would add an entry and fail the
        // tests that check it.
        frame.MapMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            log.push_back("close after " + std::to_string(view.activeCommandId));
            return 0;
        });
    }
    // Only queues the command and its two corner taps; nothing is zoomed until the caller runs the
    // script.
    void ZoomBetween(CPoint2D a, CPoint2D b) {
        script.Command(&frame, ID_ZOOM_WINDOW);
        TapAt(a.x, a.y);
        TapAt(b.x, b.y);
    }
};

struct CornerCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    CPoint2D first, second;
};

class ZoomCornersTest : public ZoomWindowTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(ZoomCornersTest, EitherCornerOrderGivesTheSameWindow) {
    ZoomBetween(GetParam().first, GetParam().second);
    RunScript();
    // The origin takes the smaller coordinate on each axis and the size is the distance: from x 20
    // and 60, origin 20 and size 40; from y 30 and 80, origin 30 and size 50.
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(20, 30));
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(40, 50));
    EXPECT_EQ(view.activeCommandId, 0);
    // Pressed while it ran, released at its end.
    ASSERT_GE(host.buttons.size(), 2u);
    // The size check above stops the test before front() and back() could touch an empty list.
    EXPECT_EQ(host.buttons.front().id, ID_ZOOM_WINDOW);
    EXPECT_TRUE(host.buttons.front().pressed);
    EXPECT_FALSE(host.buttons.back().pressed);
}

// Between the first and second corner no axis runs backwards in the first case, both do in the
// second, and only y in the third.
INSTANTIATE_TEST_SUITE_P(Zoom, ZoomCornersTest,
                         ::testing::Values(CornerCase{"LowerLeftFirst", {20, 30}, {60, 80}},
                                           CornerCase{"UpperRightFirst", {60, 80}, {20, 30}},
                                           CornerCase{"UpperLeftFirst", {20, 80}, {60, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomWindowTest, EqualCornersChangeNothing) {
    // Cleared first, so that a set flag at the end could only come from the zoom.
    doc.SetModifiedFlag(FALSE);
    ZoomBetween(CPoint2D(40, 40), CPoint2D(40, 40));
    RunScript();
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(0, 0));
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ZoomWindowTest, TheRubberBandIsErasedAsOftenAsItIsDrawn) {
    script.Command(&frame, ID_ZOOM_WINDOW);
    TapAt(20, 20);
    // The count adds up as: draw at 40,40; erase and draw at 50,45; erase on leaving; draw at
    // 60,50; erase on cancel.
    script.PenDown(&viewWnd, 40, 40);
    script.PenMove(&viewWnd, 50, 45);
    script.PenMove(&viewWnd, -5, 45); // leaves the view: the band goes
    script.PenMove(&viewWnd, 60, 50);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    // Three bands drawn and each erased: an even count of XOR solids.
    EXPECT_EQ(host.screenDC.polygons, 6);
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
}

TEST_F(ZoomWindowTest, TheDefaultSecondCornerIsTheUpperRightOfTheView) {
    script.Command(&frame, ID_ZOOM_WINDOW);
    TapAt(50, 50);
    script.Command(&frame, ID_PROMPT_DEFAULT);
    RunScript();
    // From the tapped 50,50 to the corner 100,100 of the initial view is 50 each way.
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(50, 50));
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(50, 50));
}

TEST_F(ZoomWindowTest, AListedCommandCancelsTheWaitingOneAndStartsAfterIt) {
    script.Command(&frame, ID_ZOOM_WINDOW);
    TapAt(20, 20);
    script.Command(&frame, ID_DRAW_LINE);
    RunScript();
    // One entry with 0 shows that the line started once, and only after the zoom had ended.
    EXPECT_EQ(log, (std::vector<std::string>{"line starts while 0"}));
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
    EXPECT_EQ(view.Input().inputState, Idle);
}

TEST_F(ZoomWindowTest, ZoomAllRunsInsideAndTheRequestKeepsWaiting) {
    // A 50 by 50 view makes the zoom to 100 by 100 visible in the queued check.
    doc.m_settings.viewOrigin = CPoint2D(10, 10);
    doc.m_settings.viewSize = CPoint2D(50, 50);
    script.Command(&frame, ID_ZOOM_WINDOW);
    script.Command(&frame, ID_ZOOM_ALL);
    script.Call([this] {
        EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
        EXPECT_EQ(view.Input().inputState, Waiting);
        EXPECT_EQ(frame.runningCommandId, static_cast<UINT>(ID_ZOOM_WINDOW));
    });
    // These taps answer the request that was already waiting before the view changed.
    TapAt(20, 30);
    TapAt(60, 80);
    RunScript();
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(20, 30));
}

TEST_F(ZoomWindowTest, ExitDuringAWaitEndsTheCommandFirst) {
    script.Command(&frame, ID_ZOOM_WINDOW);
    script.Command(&frame, ID_APP_EXIT);
    RunScript();
    // The 0 shows that the exit was handled after the zoom command had ended, not inside it.
    EXPECT_EQ(log, (std::vector<std::string>{"exit with no request while 0"}));
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(ZoomWindowTest, OkDuringAWaitEndsTheRequestAndComesBack) {
    script.Command(&frame, ID_ZOOM_WINDOW);
    script.Command(&frame, ID_OK);
    RunScript();
    EXPECT_EQ(log, (std::vector<std::string>{"ok with no request while 0"}));
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(ZoomWindowTest, TheWheelZoomsAboutThePointer) {
    const POINT at = Screen(30, 70);
    const CPoint2D before = view.ScreenToWorld(at);
    // The high word is the wheel delta: 120 is one notch forward, which zooms in.
    script.Message(&viewWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MakePointLParam(at.x, at.y));
    RunScript();
    EXPECT_LT(doc.m_settings.viewSize.x, 100);
    const CPoint2D after = view.ScreenToWorld(at);
    // The world point under the pointer must stay put; the tolerance allows for floating-point
    // rounding.
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ZoomWindowTest, ModifiedWheelsScrollAndTheMiddleButtonDragsWithinTheLimits) {
    // Gives the view room to move: at origin 50 and 100 wide it reaches 150, well inside 400.
    doc.m_settings.limitsMax = CPoint2D(400, 400);
    // 0xFF88 read as a signed 16-bit delta is -120, one notch back; with Shift it moves the origin
    // by half the view's width.
    script.Message(&viewWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 0xFF88), MakePointLParam(5, 5));
    script.Call([this] { EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(50, 0)); });
    script.Message(&viewWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 0xFF88), MakePointLParam(5, 5));
    script.Call([this] { EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(50, 0)); });
    script.Message(&viewWnd, WM_MBUTTONDOWN, MK_MBUTTON, MakePointLParam(50, 50));
    // Ten pixels left and ten down, as client y grows downwards, take the origin from (50, 0) to
    // (60, 10).
    script.Message(&viewWnd, WM_MOUSEMOVE, MK_MBUTTON, MakePointLParam(40, 60));
    // The drawing follows the pointer left and down: the window moves right
    // and up.
    script.Message(&viewWnd, WM_MBUTTONUP, 0, MakePointLParam(40, 60));
    RunScript();
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(60, 10));
    EXPECT_EQ(view.Input().inputState, Idle);
}

TEST_F(ZoomWindowTest, APanDuringARequestLeavesItWaiting) {
    doc.m_settings.limitsMax = CPoint2D(400, 400);
    // Differs from the expected result, so a request that never returned would be noticed.
    int state = -1;
    RunCommand([&] {
        CPoint2D p;
        state = view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER1, 0, 0);
    });
    script.Message(&viewWnd, WM_MBUTTONDOWN, MK_MBUTTON, MakePointLParam(50, 50));
    script.Message(&viewWnd, WM_MOUSEMOVE, MK_MBUTTON, MakePointLParam(30, 50));
    script.Message(&viewWnd, WM_MBUTTONUP, 0, MakePointLParam(30, 50));
    script.Call([&] { EXPECT_EQ(view.Input().inputState, Waiting); });
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_EQ(state, Cancelled);
    // Cancelling the request does not undo the pan: 50 to 30 is 20 pixels left, so x is 20.
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(20, 0));
}

} // namespace
