/*
 * Tests how the view's input asks for a point: GetPoint blocks inside a command while its own loop
 * delivers the scripted pen, key and command messages, and returns a state that says what ended
 * the request. RunCommand sets up the command's body first, the script steps are queued next, and
 * RunScript then plays both against each other. Cases cover snapping, drags, arrow keys, prompts,
 * mode switches, picking and the coordinate panel. Pen steps are given in pixels; in the plain
 * fixture view pixel (px, py) is the point (px - 1, 101 - py).
 */
#include "InputFixture.h"

#include "display/CoordEntryDlg.h"
#include "drawing/model/LineEntity.h"
#include "msg/CmdUI.h"

#include <array>

namespace {

class PointInputTest : public InputFixture {
protected:
    // The prompt of a request from (1, 1) with the default (4, 5), cancelled.
    std::string PromptOf(int flags) {
        // The body refers to members and locals, and it has to finish before the caller returns.
        // The cancel queued below sees to that, since the request would otherwise keep waiting.
        RunCommand([&] {
            CPoint2D p;
            view.Input().GetPoint(CPoint2D(1, 1), CPoint2D(4, 5), p, IDS_ELLIPSE_OTHER_AXIS, 0,
                                  flags);
        });
        script.Command(&frame, ID_PROMPT_CANCEL);
        RunScript();
        return host.prompts.empty() ? std::string() : host.prompts.front();
    }
    // One request that drags until it ends: the state that ended it and the point.
    struct Answer {
        // No real state, so a test fails if the request never ran.
        int state = -1;
        CPoint2D point;
    };
    // Without NoDragUpdates a request returns PenDown for each pen position, and a command has to
    // ask again. The loop does so and keeps the last point; with NoDragUpdates it normally runs
    // once.
    Answer Ask(int flags, CPoint2D base = CPoint2D(0, 0), CPoint2D def = CPoint2D(0, 0)) {
        Answer a;
        do
            a.state = view.Input().GetPoint(base, def, a.point, IDS_ZOOM_CORNER1, 0, flags);
        while (a.state == PenDown);
        return a;
    }
};

struct SnapCase {
    const char* name;
    bool grid, objects, crossings;
    // Each line as x1, y1, x2, y2 in drawing units, like the tap and the expected point.
    std::vector<std::array<double, 4>> lines;
    CPoint2D tap;
    CPoint2D expected;
    // Pixels; 0 is the whole drawing.
    int aperture = 0;
};

class SnapTest : public PointInputTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTest, ATapAnswersTheSnappedPoint) {
    const SnapCase& c = GetParam();
    CDrawingSettings& s = doc.m_settings;
    // Each snap is set explicitly, so a case depends on none of the defaults.
    s.snapOn = c.grid;
    s.snapSpacing = 10;
    s.objectSnapOn = c.objects;
    s.intersectionSnapOn = c.crossings;
    view.Input().snapAperturePixels = c.aperture;
    for (const auto& l : c.lines)
        AddLine(l[0], l[1], l[2], l[3]);
    Answer answer;
    // Without drag updates the pen going down does not end the request; the point is taken at the
    // lift.
    RunCommand([&] { answer = Ask(NoDragUpdates); });
    TapAt(c.tap.x, c.tap.y);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, c.expected) << answer.point.x << ", " << answer.point.y;
    EXPECT_EQ(view.Input().inputState, Idle);
}

// The snaps build on each other: the grid rounds the pen position, object snap looks for a point
// from there, and a crossing wins only if it is strictly nearer. In CrossingNotNearer the tap (30,
// 78) is 22 from the line's end (30, 100) and 28 from its midpoint (30, 50), so the end is taken.
// The crossing is 80 from that end, more than 22, and is left alone. When an aperture finds
// nothing, the earlier result stays: the grid point or the bare pen position.
INSTANTIATE_TEST_SUITE_P(
    Snapping, SnapTest,
    ::testing::Values(
        // The grid gives (10, 0); the line's start is nearer to it than its midpoint.
        SnapCase{"GridThenObjectSnap", true, true, false, {{0, 0, 100, 0}}, {14, 3}, {0, 0}},
        SnapCase{"GridOnly", true, false, false, {{0, 0, 100, 0}}, {14, 3}, {10, 0}},
        SnapCase{"NoSnapIsThePixel", false, false, false, {{0, 0, 100, 0}}, {14, 3}, {14, 3}},
        // No search radius: the one entity's nearest point, however far.
        SnapCase{"OneFarEntity", false, true, false, {{80, 80, 90, 90}}, {5, 5}, {80, 80}},
        SnapCase{"CrossingAlone",
                 false,
                 false,
                 true,
                 {{0, 20, 100, 20}, {30, 0, 30, 100}},
                 {33, 22},
                 {30, 20}},
        // The crossing (30, 20) is 80 from the object snap point (30, 100),
        // which is 22 from the pen.
        SnapCase{"CrossingNotNearer",
                 false,
                 true,
                 true,
                 {{0, 20, 100, 20}, {30, 0, 30, 100}},
                 {30, 78},
                 {30, 100}},
        // Here the crossing is the object snap point itself: 0 is strictly nearer.
        SnapCase{"CrossingOnTheSnapPoint",
                 false,
                 true,
                 true,
                 {{0, 20, 60, 20}, {30, 0, 30, 40}},
                 {31, 18},
                 {30, 20}},
        // One pixel is one unit here: the aperture of 10 pixels catches the
        // line's start 9 away and not 11 away.
        SnapCase{"ApertureCatchesNineAway",
                 false,
                 true,
                 false,
                 {{50, 50, 90, 50}},
                 {41, 50},
                 {50, 50},
                 10},
        SnapCase{"ApertureMissesElevenAway",
                 false,
                 true,
                 false,
                 {{50, 50, 90, 50}},
                 {39, 50},
                 {39, 50},
                 10},
        SnapCase{"ApertureCatchesACrossingNineAway",
                 false,
                 true,
                 true,
                 {{0, 20, 100, 20}, {30, 0, 30, 100}},
                 {30, 29},
                 {30, 20},
                 10},
        SnapCase{"ApertureMissesACrossingElevenAway",
                 false,
                 true,
                 true,
                 {{0, 20, 100, 20}, {30, 0, 30, 100}},
                 {30, 31},
                 {30, 31},
                 10},
        // Within an aperture the search starts at the pointer: (50, 50) is 12.4
        // from it, though only 10 from the grid point (40, 50), which stays.
        SnapCase{"ApertureMissLeavesTheGridPoint",
                 true,
                 true,
                 false,
                 {{50, 50, 90, 50}},
                 {38, 47},
                 {40, 50},
                 10},
        SnapCase{"ApertureZeroIsTheWholeDrawing",
                 true,
                 true,
                 false,
                 {{50, 50, 90, 50}},
                 {38, 47},
                 {50, 50},
                 0},
        SnapCase{"ApertureOfTwentyCatchesElevenAway",
                 false,
                 true,
                 false,
                 {{50, 50, 90, 50}},
                 {39, 50},
                 {50, 50},
                 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the view during a drag ends the request with Outside, but a request that begins with the
// pen already outside must not end at once. Otherwise a command that asks again would spin without
// ever waiting.
TEST_F(PointInputTest, ADragEndingOutsideIsOutsideAndTheNextRequestWaitsOn) {
    Answer first, second;
    RunCommand([&] {
        first = Ask(0);
        second = Ask(0);
    });
    script.PenDown(&viewWnd, 50, 50);
    script.PenMove(&viewWnd, 60, 60);
    script.PenUp(&viewWnd, -5, -5);
    // Still outside: this does not end the second request.
    script.PenMove(&viewWnd, -6, -6);
    TapAt(30, 30);
    RunScript();
    EXPECT_EQ(first.state, Outside);
    EXPECT_EQ(second.state, Accepted);
    EXPECT_EQ(second.point, CPoint2D(30, 30));
}

TEST_F(PointInputTest, PenMovesEndARequestOnlyWithDragUpdates) {
    std::vector<int> states;
    RunCommand([&] {
        CPoint2D p;
        // With drag updates the pen going down already ends this request. The next one ignores the
        // move and ends only when the pen lifts.
        states.push_back(view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER2, 0, 0));
        states.push_back(view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER2, 0, NoDragUpdates));
    });
    script.PenDown(&viewWnd, 20, 20);
    script.PenMove(&viewWnd, 30, 30);
    script.PenUp(&viewWnd, 30, 30);
    RunScript();
    EXPECT_EQ(states, (std::vector<int>{PenDown, Accepted}));
}

TEST_F(PointInputTest, OnlyMovesWithTheButtonDownAreThePenHeld) {
    std::vector<bool> held;
    RunCommand([&] {
        CPoint2D p;
        // One request for each of the three pen steps: down and move report the pen as held, the
        // lift does not.
        for (int i = 0; i < 3; ++i) {
            view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER2, 0, 0);
            held.push_back(view.Input().IsPenHeld());
        }
    });
    script.PenDown(&viewWnd, 20, 20);
    script.PenMove(&viewWnd, 30, 30);
    script.PenUp(&viewWnd, 30, 30);
    RunScript();
    EXPECT_EQ(held, (std::vector<bool>{true, true, false}));
}

TEST_F(PointInputTest, HoveringMovesTheCursorButIsNotThePenHeld) {
    int state = -1;
    bool held = true;
    RunCommand([&] {
        CPoint2D p;
        state = view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER2, 0, 0);
        held = view.Input().IsPenHeld();
    });
    // The wParam of 0 lacks MK_LBUTTON, which marks a move with the pen down. The request still
    // returns PenDown as for any new position, so a caller has to ask IsPenHeld to tell hovering
    // from dragging.
    script.Message(&viewWnd, WM_MOUSEMOVE, 0, MakePointLParam(40, 41));
    RunScript();
    EXPECT_EQ(state, PenDown);
    EXPECT_FALSE(held);
    // Pixel (40, 41) is the point (40 - 1, 101 - 41).
    EXPECT_EQ(view.Input().snappedPoint, CPoint2D(39, 60));
}

struct EnterCase {
    const char* name;
    int flags;
    int expected;
};

class EnterTest : public PointInputTest, public ::testing::WithParamInterface<EnterCase> {};

// Enter on the empty command line: the default where one is offered, the end
// of the request where none is.
TEST_P(EnterTest, EnterWithoutMovingTakesTheDefaultOrEndsTheRequest) {
    Answer answer;
    // Base and default differ from each other and from the origin, so a returned (7, 8) can only
    // be the default.
    RunCommand([&] { answer = Ask(GetParam().flags, CPoint2D(1, 1), CPoint2D(7, 8)); });
    script.Key(&viewWnd, VK_RETURN);
    // Ends the request when Enter did not.
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_EQ(answer.state, GetParam().expected);
    if (answer.state == DefaultTaken) {
        EXPECT_EQ(answer.point, CPoint2D(7, 8));
    }
}

// NoDefault alone takes the default away and Enter is reported as such. Adding KeepDefault lets
// Enter take it all the same.
INSTANTIATE_TEST_SUITE_P(Keys, EnterTest,
                         ::testing::Values(EnterCase{"Offered", 0, DefaultTaken},
                                           EnterCase{"NoDefault", NoDefault, Enter},
                                           EnterCase{"KeptDefault", NoDefault | KeepDefault,
                                                     DefaultTaken}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointInputTest, ArrowKeysStepTheCursorBySnapStepsAndEnterAcceptsIt) {
    doc.m_settings.snapOn = true;
    doc.m_settings.snapSpacing = 10;
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    // The cursor starts in the middle: (50, 50) on the grid.
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_UP);
    // Once the arrow keys have moved the cursor, Enter accepts its position instead of the default
    // (0, 0).
    script.Key(&viewWnd, VK_RETURN);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, CPoint2D(60, 60));
}

// One pixel is one unit in this view, and down lowers y: (50 + 2, 50 - 1) is (52, 49).
TEST_F(PointInputTest, WithoutGridSnapArrowKeysStepByPixels) {
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    // From the middle, (50, 50): two pixels right, one down.
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_DOWN);
    script.Key(&viewWnd, VK_RETURN);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, CPoint2D(52, 49));
}

TEST_F(PointInputTest, AKeyStepOutOfTheLimitsIsRefused) {
    doc.m_settings.snapOn = true;
    // The middle (50, 50) lies between the grid points 30 and 60 and rounds to 60. The refused
    // step leaves the cursor at (90, 60) rather than moving it to the edge.
    doc.m_settings.snapSpacing = 30;
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    // From (60, 60): 90 stays inside, 120 would leave the limits.
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RETURN);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, CPoint2D(90, 60));
}

// The cursor may go as far as the limits or the drawn entities reach, whichever is further. With a
// line up to 130 the step to 120 is allowed though the limits end at 100; the next two, to 150,
// are both refused.
TEST_F(PointInputTest, AKeyStepReachesWhatIsDrawnPastTheLimits) {
    doc.m_settings.snapOn = true;
    doc.m_settings.snapSpacing = 30;
    doc.m_settings.viewSize = CPoint2D(200, 100); // two units a pixel, 0..200 in view
    // Past the limits' right edge at 100, up to 130.
    doc.AppendEntity(new CLineEntity(doc.m_settings, CPoint2D(50, 60), CPoint2D(130, 60)));
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    // From the middle, (90, 90): 120 lies in the drawing, 150 beyond it.
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RETURN);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, CPoint2D(120, 90));
}

TEST_F(PointInputTest, AKeyStepPastTheVisibleAreaScrollsAndPutsTheCursorBack) {
    // Widened so that the step to 120 is inside the limits and only the view is too small for it.
    doc.m_settings.limitsMax = CPoint2D(400, 100);
    doc.m_settings.snapOn = true;
    doc.m_settings.snapSpacing = 30;
    std::vector<int> states;
    CPoint2D last;
    RunCommand([&] {
        for (;;) {
            const int s = view.Input().GetPoint(last, last, last, IDS_ZOOM_CORNER2, 0, 0);
            states.push_back(s);
            // Goes on after Outside, unlike Ask, because a scroll by key reports Outside first and
            // then the pen at its new place.
            if (s != PenDown && s != Outside)
                return;
        }
    });
    // (60, 60) -> (90, 60) -> (120, 60), beyond the right edge at 99.
    script.Key(&viewWnd, VK_RIGHT);
    script.Key(&viewWnd, VK_RIGHT);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    // The view moved by half its width of 100, which brings 120 back inside.
    EXPECT_EQ(doc.m_settings.viewOrigin.x, 50);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[1], Outside);
    // The scroll put the pen down again where the cursor went.
    EXPECT_EQ(last, CPoint2D(120, 60));
    EXPECT_FALSE(view.Input().keyScrollPending);
}

TEST_F(PointInputTest, EscapeCancelsAWaitingRequest) {
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    script.Key(&viewWnd, VK_ESCAPE);
    RunScript();
    EXPECT_EQ(answer.state, Cancelled);
    EXPECT_EQ(view.Input().inputState, Idle);
}

TEST_F(PointInputTest, ThePromptShowsTheDefaultAngleOrDistance) {
    RunCommand([&] {
        CPoint2D p;
        // The default is written with six significant digits: 1.23456789 shows as 1.23457, and 2
        // without decimals.
        view.Input().GetPoint(CPoint2D(0, 0), CPoint2D(1.23456789, 2), p, IDS_ZOOM_CORNER1, 0, 0);
    });
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    ASSERT_FALSE(host.prompts.empty());
    EXPECT_EQ(host.prompts.front(), "1st Corner? <1.23457, 2>");
    EXPECT_FALSE(host.promptShown);
}

// The angle (radians, from atan2) or the distance from base (1, 1) to default
// (4, 5); with PromptShowsDefault the default point's coordinates whatever
// else is set. One request a test: a fixture runs one command.
TEST_F(PointInputTest, ThePromptShowsTheDistanceFromTheBase) {
    // From (1, 1) to (4, 5) is 3 across and 4 up, so the distance is 5.
    EXPECT_EQ(PromptOf(PromptShowsDistance), "Other axis distance? <5>");
}

TEST_F(PointInputTest, ThePromptShowsTheAngleFromTheBase) {
    // atan2(4, 3) in radians; the same text resource is used, only the value in brackets changes.
    EXPECT_EQ(PromptOf(PromptShowsAngle), "Other axis distance? <0.927295>");
}

TEST_F(PointInputTest, ThePromptShowsTheDefaultPointWhenAskedToWhateverElse) {
    // The distance would read 5. The 4 is the x of the default point (4, 5), so PromptShowsDefault
    // goes first.
    EXPECT_EQ(PromptOf(PromptShowsDefault | PromptShowsDistance), "Other axis distance? <4>");
}

TEST_F(PointInputTest, WhileThePenMovesThePromptBarShowsItsPoint) {
    RunCommand([&] { Ask(0); });
    // Pixel (15, 98) is the point (14, 3), shown with two decimals in place of the prompt.
    script.PenDown(&viewWnd, 15, 98);
    script.PenMove(&viewWnd, -4, 98); // outside: the prompt comes back
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_EQ(host.prompts, (std::vector<std::string>{"1st Corner? <0, 0>", " 14.00,   3.00",
                                                      "1st Corner? <0, 0>"}));
}

TEST_F(PointInputTest, TheQuitMessageCancelsTheWait) {
    Answer answer;
    RunCommand([&] { answer = Ask(0); });
    // The quit ends the waiting request, so the tap queued behind it cannot be taken as an answer.
    script.Call([] { PostQuitMessage(0); });
    TapAt(10, 10);
    RunScript();
    EXPECT_EQ(answer.state, Cancelled);
}

TEST_F(PointInputTest, ThePromptCommandsAreEnabledByTheRequest) {
    std::vector<bool> enabled;
    // Adds three answers in a fixed order: default, dialog, cancel. It runs once during the
    // request and once after it, which gives the six values below.
    auto probe = [&] {
        for (UINT id : {ID_PROMPT_DEFAULT, ID_PROMPT_DIALOG, ID_PROMPT_CANCEL}) {
            CCmdUI ui(id);
            frame.UpdateCmdUI(ui);
            enabled.push_back(ui.IsEnabled());
        }
    };
    RunCommand([&] {
        CPoint2D p;
        // With the default and the dialog both ruled out, only cancel may be enabled while the
        // request waits, and nothing once it has ended.
        view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER1, 0, NoDefault | NoDialog);
    });
    script.Call(probe);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    probe();
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false, false, false}));
}

TEST_F(PointInputTest, PickingTogglesTheSelection) {
    CLineEntity* line = AddLine(10, 50, 90, 50);
    std::vector<bool> selected;
    int state = -1;
    RunCommand([&] { state = view.Input().PickObjects(); });
    TapAt(40, 53); // within 10 pixels
    script.Call([&] { selected.push_back(line->selected); });
    // Three units from the line on its other side: the second hit removes it from the selection
    // again. The next tap is 20 away and hits nothing.
    TapAt(60, 47);
    script.Call([&] { selected.push_back(line->selected); });
    TapAt(40, 70); // nothing there
    script.Call([&] { selected.push_back(line->selected); });
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_EQ(selected, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(state, Cancelled);
    // The pick cursor and the selection must both be gone after a cancel, or the next command
    // would inherit them.
    EXPECT_EQ(view.Input().cursorRadius, 0);
    EXPECT_TRUE(doc.m_selection.IsEmpty());
}

TEST_F(PointInputTest, TheModifyCommandsNeedEntities) {
    // An empty handler is enough: enabling looks at whether a command is mapped and whether the
    // drawing has entities, and needs both.
    viewWnd.MapCommand(ID_MODIFY_ERASE, [] {});
    auto enabled = [&] {
        CCmdUI ui(ID_MODIFY_ERASE);
        frame.UpdateCmdUI(ui);
        return ui.IsEnabled();
    };
    EXPECT_FALSE(enabled());
    AddLine(0, 0, 1, 1);
    EXPECT_TRUE(enabled());
    // Without a command behind it, it stays disabled.
    CCmdUI move(ID_MODIFY_MOVE);
    frame.UpdateCmdUI(move);
    EXPECT_FALSE(move.IsEnabled());
}

struct SwitchCase {
    const char* name;
    UINT id;
    // A pointer to member, so one test body can check whichever setting the case's command
    // inverts.
    bool CDrawingSettings::*field;
    bool dropsPicture; // the grid is drawn; the snap switches only take effect
};

class SwitchTest : public PointInputTest, public ::testing::WithParamInterface<SwitchCase> {};

// Every switch is saved with the drawing or undone with it: each marks the
// drawing modified, so that closing asks.
TEST_P(SwitchTest, ASwitchInvertsItsModeReportsItAndMarksTheDrawing) {
    const SwitchCase& c = GetParam();
    // Drawing fills the back buffer first; only then does an empty buffer after the switch show
    // that the switch dropped it.
    view.OnDraw(host.GetDC());
    ASSERT_FALSE(view.backBuffer.IsEmpty());
    // Cleared last, so the flag found at the end was set by the switch and not by the preparation.
    doc.SetModifiedFlag(FALSE);
    script.Command(&frame, c.id);
    RunScript();
    EXPECT_TRUE(doc.m_settings.*c.field);
    ASSERT_FALSE(host.buttons.empty());
    EXPECT_EQ(host.buttons.back().id, static_cast<int>(c.id));
    EXPECT_TRUE(host.buttons.back().pressed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.backBuffer.IsEmpty(), c.dropsPicture);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SwitchTest,
    ::testing::Values(SwitchCase{"Grid", ID_GRID, &CDrawingSettings::gridOn, true},
                      SwitchCase{"Snap", ID_SNAP, &CDrawingSettings::snapOn, false},
                      SwitchCase{"ObjectSnap", ID_OBJECT_SNAP, &CDrawingSettings::objectSnapOn,
                                 false},
                      SwitchCase{"IntersectionSnap", ID_INTERSECTION_SNAP,
                                 &CDrawingSettings::intersectionSnapOn, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointInputTest, ASnapSwitchRunsInsideAWaitingRequest) {
    // The whole drawing: the grid point (10, 0) snaps on to the line's start.
    view.Input().snapAperturePixels = 0;
    AddLine(0, 0, 100, 0);
    Answer answer;
    RunCommand([&] { answer = Ask(NoDragUpdates); });
    // Arrives while GetPoint is waiting. The request must stay open and use the new mode for the
    // tap: (14, 3) is about 14 from the line's start and 36 from its midpoint, so the start is
    // taken.
    script.Command(&frame, ID_OBJECT_SNAP);
    TapAt(14, 3);
    RunScript();
    EXPECT_EQ(answer.state, Accepted);
    EXPECT_EQ(answer.point, CPoint2D(0, 0));
}

} // namespace

namespace {

// The texts are typed into the panel before each command in answers is sent, and expected is the
// state of the point request, not the result of the panel.
struct DialogCase {
    const char* name;
    std::u16string x, y;
    std::vector<UINT> answers; // commands to the panel, in order
    int flags;
    int expected;
};

class DialogTest : public PointInputTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogTest, ThePanelRunsOnOurLoopAndItsAnswerEndsTheRequest) {
    const DialogCase& c = GetParam();
    Answer answer;
    RunCommand([&] { answer = Ask(c.flags, CPoint2D(1, 1), CPoint2D(2, 2)); });
    script.Command(&frame, ID_PROMPT_DIALOG);
    // The panel does not exist yet while the steps are queued, so each one looks it up when it
    // runs. The id is copied because the loop variable is gone by then; the case itself outlives
    // the script.
    for (UINT id : c.answers)
        script.Call([&c, id] {
            auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
            // Also shows, for a second answer, that the first one left the panel open.
            ASSERT_NE(panel, nullptr);
            panel->Entry().xText = c.x;
            panel->Entry().yText = c.y;
            panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    TapAt(30, 40); // ends a request the panel left waiting
    RunScript();
    EXPECT_EQ(answer.state, c.expected);
    if (c.expected == Accepted) {
        // With NoDragUpdates the panel's "no input" cannot end the request, so the later tap at
        // (30, 40) does. Otherwise an accepted point is the typed one, (4, 6).
        EXPECT_EQ(answer.point, c.flags & NoDragUpdates ? CPoint2D(30, 40) : CPoint2D(4, 6));
    }
    EXPECT_EQ(view.Input().inputState, Idle);
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

// In the last case IDOK fails on "six" and the panel stays, so the IDCANCEL after it still finds a
// panel to close and the request ends as Cancelled.
INSTANTIATE_TEST_SUITE_P(
    Panel, DialogTest,
    ::testing::Values(
        DialogCase{"Typed", u"4", u"6", {IDOK}, 0, Accepted},
        DialogCase{"Cancelled", u"4", u"6", {IDCANCEL}, 0, Cancelled},
        DialogCase{"NoInputIsOutside", u"", u"", {CCoordEntryDlg::kNoInputButton}, 0, Outside},
        DialogCase{"NoInputWaitsOnWithoutDragUpdates",
                   u"",
                   u"",
                   {CCoordEntryDlg::kNoInputButton},
                   NoDragUpdates,
                   Accepted},
        // A number that cannot be read keeps the panel open.
        DialogCase{"UnreadableStaysOpen", u"4", u"six", {IDOK, IDCANCEL}, 0, Cancelled}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
