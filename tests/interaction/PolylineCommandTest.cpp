/*
 * Drives the polyline command through scripted sessions and checks the entities left in the
 * document. Each test first queues its steps (start, taps, panel changes, answers to messages) and
 * RunScript then plays them in that order. Checks of the result therefore follow RunScript, while
 * checks of a state in between are queued with script.Call. Modes, widths and the close request go
 * through the one CPolylineOptionsDlg instance, and results are read back through Polylines and
 * Segments.
 */
#include "DrawFixture.h"

#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// For values computed on the way to an arc. Points taken over as tapped are compared exactly.
constexpr double kEps = 1e-9;

class PolylineCommandTest : public DrawFixture {
protected:
    // The mode is captured by value because the lambda runs in RunScript, long after this call has
    // returned.
    void ChooseMode(int mode) {
        InOptionsPanel([mode](CPolylineOptionsDlg& o) { o.modeChoice = mode; });
    }
    // The cast below relies on the type code alone, so a test that uses this must leave nothing
    // but polylines in the document.
    std::vector<const CPolylineEntity*> Polylines() const {
        std::vector<const CPolylineEntity*> all;
        for (const CEntity* e : doc.GetEntities()) {
            EXPECT_EQ(e->GetTypeCode(), kEntityPolyline);
            all.push_back(static_cast<const CPolylineEntity*>(e));
        }
        return all;
    }
    // Gives the segments an index in drawing order. The pointers are the polyline's own, so they
    // hold only as long as its segments do.
    static std::vector<const CEntity*> Segments(const CPolylineEntity& p) {
        std::vector<const CEntity*> all;
        for (const CEntity* e : p.entities)
            all.push_back(e);
        return all;
    }
};

// The first tap is the start and each later one ends a segment, so three taps make two segments.
// Default finishes the polyline but not the command, which goes on to ask for another start;
// Cancel ends that.
TEST_F(PolylineCommandTest, StraightSegmentsAreFinishedByDone) {
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    TapAt(50, 10);
    TapAt(50, 50);
    Default();
    Cancel();
    RunScript();
    const auto polylines = Polylines();
    // ASSERT rather than EXPECT, since the lines below index the vector.
    ASSERT_EQ(polylines.size(), 1u);
    ExpectCurrentProperties(*polylines[0]);
    EXPECT_FALSE(polylines[0]->closed);
    const auto segments = Segments(*polylines[0]);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0]->AsLineSegment()->start, CPoint2D(10, 10));
    EXPECT_EQ(segments[0]->AsLineSegment()->end, CPoint2D(50, 10));
    EXPECT_EQ(segments[1]->AsLineSegment()->end, CPoint2D(50, 50));
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(PolylineCommandTest, DoneBeforeAnySegmentCreatesNothingAndAsksForANewStart) {
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    Default();
    // Has to be queued between Default and Cancel: once the script is through, the command has
    // ended and its state is gone.
    script.Call([this] {
        EXPECT_EQ(view.activeCommandId, int(ID_DRAW_POLYLINE));
        EXPECT_EQ(host.prompts.back(), "Start?");
    });
    Cancel();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
}

// The refused tap must leave the start where it was, so the tap at (30, 10) gives the first and
// only segment.
TEST_F(PolylineCommandTest, AStraightSegmentOfNoLengthIsRefused) {
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    TapAt(10, 10);
    ExpectBox("Distance between points must be greater than zero.", IDOK);
    TapAt(30, 10);
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(Polylines()[0]->entities.GetCount(), 1);
}

// With no segment before it, the first arc leaves (10, 50) along +x, so its centre lies on x = 10.
// The point there equally far from (10, 50) and (30, 30) is (10, 30), at radius 20. The second arc
// takes over the downward tangent at (30, 30) and reaches (10, 10) on that same circle.
TEST_F(PolylineCommandTest, TangentArcsStartToTheRightAndContinueSmoothly) {
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 50);
    ChooseMode(CPolylineOptionsDlg::kTangentArc);
    TapAt(30, 30); // leaves to the right, turns clockwise
    TapAt(10, 10); // goes on round the same circle
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const auto segments = Segments(*Polylines()[0]);
    ASSERT_EQ(segments.size(), 2u);
    for (const CEntity* e : segments) {
        const CPolylineArcSegment* arc = e->AsArcSegment();
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->centre.x, 10, kEps);
        EXPECT_NEAR(arc->centre.y, 30, kEps);
        EXPECT_NEAR(arc->radius, 20, kEps);
        // A quarter each: the second does not turn back the long way round.
        EXPECT_NEAR(arc->endAngle - arc->startAngle, kPi / 2, kEps);
    }
}

// The panel is read with no, one and two segments drawn. A close after a single line would only
// run back over it.
TEST_F(PolylineCommandTest, CloseIsDisabledAfterOneStraightSegment) {
    std::vector<bool> enabled;
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    // Capturing the local vector by reference is fine here, as RunScript plays the lambda before
    // the test body ends.
    InOptionsPanel([&](CPolylineOptionsDlg& o) { enabled.push_back(o.closeEnabled); });
    TapAt(50, 10);
    InOptionsPanel([&](CPolylineOptionsDlg& o) { enabled.push_back(o.closeEnabled); });
    TapAt(50, 50);
    InOptionsPanel([&](CPolylineOptionsDlg& o) { enabled.push_back(o.closeEnabled); });
    Cancel();
    RunScript();
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
    // Cancel throws away the two segments already drawn; only Default or a close keeps them.
    EXPECT_EQ(doc.GetEntities().GetCount(), 0); // cancelled
}

// One arc is enough, since the closing arc need not retrace it. From (10, 10) the first covers a
// quarter of the circle around (10, 30); the closing one leaves (30, 30) upwards and covers the
// other three quarters back to the start.
TEST_F(PolylineCommandTest, CloseAfterOneArcAddsTheClosingArcAndFinishes) {
    std::vector<bool> enabled;
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    ChooseMode(CPolylineOptionsDlg::kTangentArc);
    TapAt(30, 30);
    InOptionsPanel([&](CPolylineOptionsDlg& o) {
        enabled.push_back(o.closeEnabled);
        o.ClickClose();
    });
    // The close finishes the polyline by itself, so the new start is asked for without a Default.
    script.Call([this] { EXPECT_EQ(host.prompts.back(), "Start?"); });
    Cancel();
    RunScript();
    EXPECT_EQ(enabled, (std::vector<bool>{true}));
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CPolylineEntity* polyline = Polylines()[0];
    EXPECT_TRUE(polyline->closed);
    const auto segments = Segments(*polyline);
    ASSERT_EQ(segments.size(), 2u);
    const CPolylineArcSegment* closing = segments[1]->AsArcSegment();
    ASSERT_NE(closing, nullptr);
    EXPECT_NEAR(closing->centre.x, 10, kEps);
    EXPECT_NEAR(closing->centre.y, 30, kEps);
}

struct RefusedCloseCase {
    const char* name;
    int mode;
    std::vector<CPoint2D> points; // the first, then the segments' ends
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const RefusedCloseCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCloseTest : public PolylineCommandTest,
                         public testing::WithParamInterface<RefusedCloseCase> {};

// A close that cannot be built is told, and leaves an open polyline that the
// next ordinary segment goes on, not finishes.
TEST_P(RefusedCloseTest, ARefusedCloseIsToldAndTheNextSegmentGoesOn) {
    const RefusedCloseCase& c = GetParam();
    Start(ID_DRAW_POLYLINE);
    for (const CPoint2D& p : c.points)
        TapAt(p.x, p.y);
    // Chosen only after the taps, so the points are joined by straight lines and the mode bears on
    // the closing segment alone.
    ChooseMode(c.mode);
    InOptionsPanel([](CPolylineOptionsDlg& o) { o.ClickClose(); });
    ExpectBox("The polyline cannot be closed from here: its closing segment is refused, and the "
              "polyline stays open.",
              IDOK);
    // In line mode one tap makes one segment, whichever mode the case had set; a centre arc would
    // need two taps.
    ChooseMode(CPolylineOptionsDlg::kLine);
    TapAt(30, 70);
    script.Call([this] {
        EXPECT_EQ(host.prompts.back(), "End? <done>");
        EXPECT_FALSE(CPolylineOptionsDlg::Instance().closeRequest);
    });
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_FALSE(Polylines()[0]->closed);
    // Three points make two segments, the refused close adds none and the tap at (30, 70) adds
    // one: three again, the number of points.
    EXPECT_EQ(Polylines()[0]->entities.GetCount(), static_cast<int>(c.points.size()));
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, RefusedCloseTest,
    testing::Values(
        // Back at the first point: the closing line would have no length.
        RefusedCloseCase{"Line", CPolylineOptionsDlg::kLine, {{10, 10}, {50, 10}, {10, 10}}},
        // The first point straight ahead on the tangent: no arc reaches it.
        RefusedCloseCase{
            "TangentArc", CPolylineOptionsDlg::kTangentArc, {{10, 10}, {50, 10}, {90, 10}}},
        // Back at the first point: an arc around it has no radius.
        RefusedCloseCase{
            "CenterArc", CPolylineOptionsDlg::kCenterArc, {{10, 10}, {50, 10}, {10, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// In this mode a segment takes two taps, centre and then end. The radius is the distance from the
// current point to the centre, 70 - 50 = 20. The last tap lies 40 above the centre but gives only
// the direction, so the arc ends at (50, 70).
TEST_F(PolylineCommandTest, ACenterArcTakesItsEndFromTheDirectionOfThePoint) {
    Start(ID_DRAW_POLYLINE);
    TapAt(70, 50);
    ChooseMode(CPolylineOptionsDlg::kCenterArc);
    TapAt(50, 50); // centre
    TapAt(50, 90); // the arc ends on its circle, straight up
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const auto segments = Segments(*Polylines()[0]);
    ASSERT_EQ(segments.size(), 1u);
    const CPolylineArcSegment* arc = segments[0]->AsArcSegment();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->centre, CPoint2D(50, 50));
    EXPECT_NEAR(arc->EndPoint().x, 50, kEps);
    EXPECT_NEAR(arc->EndPoint().y, 70, kEps);
}

// The widths are entered once, in the first polyline. The second is drawn in the same run and the
// third after a new Start, and all three must carry them.
TEST_F(PolylineCommandTest, WidthsSurviveIntoTheNextPolylineAndTheNextRun) {
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    InOptionsPanel([](CPolylineOptionsDlg& o) {
        o.startWidthText = u"2";
        o.endWidthText = u"3.5";
    });
    TapAt(50, 10);
    Default();
    // No Start is needed here, because Default left the command asking for the next start point.
    TapAt(10, 50);
    TapAt(50, 50);
    Default();
    Cancel();
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 90);
    InOptionsPanel([](CPolylineOptionsDlg& o) {
        EXPECT_EQ(o.startWidthText, u"2");
        EXPECT_EQ(o.endWidthText, u"3.5");
    });
    TapAt(50, 90);
    Default();
    Cancel();
    RunScript();
    const auto polylines = Polylines();
    ASSERT_EQ(polylines.size(), 3u);
    for (const CPolylineEntity* p : polylines) {
        ASSERT_EQ(p->entities.GetCount(), 1);
        const CPolylineSegment* segment = p->entities.GetHead()->AsLineSegment();
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->startWidth, 2.0);
        EXPECT_EQ(segment->endWidth, 3.5);
    }
}

// Not a number, not finite, negative, or too wide to draw.
class RefusedWidthTest : public PolylineCommandTest,
                         public ::testing::WithParamInterface<const char16_t*> {};

// Opens the panel step by step instead of through InOptionsPanel, because the first press of the
// button must not close it.
TEST_P(RefusedWidthTest, KeepsThePanelOpen) {
    bool stillOpen = false;
    Start(ID_DRAW_POLYLINE);
    TapAt(10, 10);
    script.Command(&frame, ID_PROMPT_DIALOG);
    script.Call([] {
        CPolylineOptionsDlg::Instance().startWidthText = GetParam();
        auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
        ASSERT_NE(panel, nullptr);
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(CCoordEntryDlg::kNoInputButton, 0), 0);
    });
    script.AnswerDialog(IDOK); // the message about the number
    // The panel is looked up afresh, and a missing one is recorded rather than dereferenced, so a
    // closed panel fails the test instead of crashing it. The valid width then lets the panel
    // close, and the tap that follows reaches the view.
    script.Call([&] {
        auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
        stillOpen = panel != nullptr;
        if (panel) {
            CPolylineOptionsDlg::Instance().startWidthText = u"1";
            panel->SendMessage(WM_COMMAND, MAKEWPARAM(CCoordEntryDlg::kNoInputButton, 0), 0);
        }
    });
    TapAt(50, 10);
    Default();
    Cancel();
    RunScript();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    // The valid width replaced the refused one, which left no trace in the segment.
    EXPECT_EQ(Polylines()[0]->entities.GetHead()->AsLineSegment()->startWidth, 1.0);
}

// 5.8e307 and 1e13 are finite and positive, so they are refused for their size alone. The cases
// keep googletest's numbers as names, since texts with signs and dots are not allowed there.
INSTANTIATE_TEST_SUITE_P(Widths, RefusedWidthTest,
                         ::testing::Values(u"wide", u"inf", u"nan", u"-1e308", u"5.8e307", u"-1",
                                           u"1e13"));

} // namespace
