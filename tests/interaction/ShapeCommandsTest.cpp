/*
 * Runs the fillet, chamfer, break, explode and array commands as a user would and checks the
 * entities, prompts and messages they leave. A test puts its entities straight into the drawing,
 * queues taps, typed values and defaults on the script, and RunScript then plays them through the
 * message pump. Checks made inside script.Call run at their place among those steps, so they see
 * the prompt of that moment; checks after RunScript see the final drawing. A table of scripts at
 * the end runs the commands again to check that one Undo restores the drawing's bytes.
 */
#include "EditFixture.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <cmath>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

class ShapeCommandsTest : public EditFixture {
public:
    // The undo table's scripts reach the fixture through these.
    using DrawFixture::Cancel;
    using DrawFixture::Default;
    using DrawFixture::ExpectBox;
    using DrawFixture::Start;
    using EditFixture::Typed;
    using InputFixture::TapAt;

protected:
    // The direction counts: start and end are compared in order, so a line with its ends swapped
    // fails. The ASSERTs guard the AsLine call but leave only this helper; the calling test goes
    // on after them.
    static void ExpectLine(const CEntity* e, CPoint2D from, CPoint2D to) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetTypeCode(), kEntityLine);
        const CLineEntity* line = e->AsLine();
        EXPECT_NEAR(line->start.x, from.x, 1e-9);
        EXPECT_NEAR(line->start.y, from.y, 1e-9);
        EXPECT_NEAR(line->end.x, to.x, 1e-9);
        EXPECT_NEAR(line->end.y, to.y, 1e-9);
    }
    // Angles are in radians and compared as stored, with no reduction to one turn: -kHalfPi does
    // not match 3 * kHalfPi, nor kTwoPi match 0.
    static void ExpectArc(const CEntity* e, CPoint2D centre, double r, double start, double end) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetTypeCode(), kEntityArc);
        const CArcEntity* arc = e->AsArc();
        EXPECT_NEAR(arc->centre.x, centre.x, 1e-9);
        EXPECT_NEAR(arc->centre.y, centre.y, 1e-9);
        EXPECT_NEAR(arc->radius, r, 1e-9);
        EXPECT_NEAR(arc->startAngle, start, 1e-9);
        EXPECT_NEAR(arc->endAngle, end, 1e-9);
    }
    // A horizontal line and a vertical one whose corner (70, 20) lies
    // beyond both.
    void AddCorner() {
        AddLine(10, 20, 50, 20);
        AddLine(70, 30, 70, 90);
    }
    // Joins n points with n - 1 straight segments. The closed flag adds no segment of its own, so
    // a closed outline must repeat its first point at the end of the list.
    CPolylineEntity* AddPolyline(const std::vector<CPoint2D>& points, bool closed,
                                 double width = 0) {
        auto* poly = new CPolylineEntity(doc.m_settings);
        // Written as i + 1 < size because size is unsigned: with an empty list, size - 1 would
        // wrap round to a huge number.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            auto* s = new CPolylineSegment(doc.m_settings, points[i], points[i + 1]);
            s->startWidth = s->endWidth = width;
            poly->AppendSegment(s);
        }
        poly->closed = closed;
        doc.AppendEntity(poly);
        return poly;
    }
    // Means something only once the script has run, or within a script.Call; before that the
    // queued command has not started.
    void ExpectEnded() { EXPECT_EQ(view.activeCommandId, 0); }
};

TEST_F(ShapeCommandsTest, FilletRoundsTwoLinesWithTheTypedRadius) {
    AddCorner();
    Start(ID_MODIFY_FILLET);
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Select first object? <radius>"); });
    // Default takes the option shown in angle brackets, here the radius, in place of a pick.
    Default();
    // rfind with position 0 equal to 0 is a "starts with" test, so whatever follows the question
    // in the prompt is left open.
    script.Call([&] { EXPECT_EQ(LastPrompt().rfind("Fillet radius?", 0), 0u); });
    Typed(u"5");
    TapAt(30, 20);
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Select second object?"); });
    TapAt(70, 70);
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Select first object? <radius>"); });
    // After a fillet the command asks for the next first object, so it has to be cancelled to end.
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    ExpectLine(all[0], {10, 20}, {65, 20});
    // At a right angle the arc touches each line one radius from the corner: 5 back from (70, 20)
    // gives (65, 20) and (70, 25), with the centre at (65, 25). Seen from there the touching
    // points lie at -90 and 0 degrees.
    ExpectArc(all[1], {65, 25}, 5, -kHalfPi, 0);
    ExpectLine(all[2], {70, 25}, {70, 90});
    // The new pieces keep the lines' properties.
    ExpectCurrentProperties(*all[1]);
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, FilletRadiusZeroExtendsBothToASharpCorner) {
    AddCorner();
    Start(ID_MODIFY_FILLET);
    Default();
    Typed(u"0");
    TapAt(30, 20);
    TapAt(70, 70);
    Cancel();
    RunScript();
    const auto all = Entities();
    // Two entities, not three: a zero radius leaves no arc between the lines.
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[0], {10, 20}, {70, 20});
    ExpectLine(all[1], {70, 20}, {70, 90});
}

TEST_F(ShapeCommandsTest, FilletRadiusTooLargeIsToldAndTheFirstObjectAskedAgain) {
    AddCorner();
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_FILLET);
    Default();
    Typed(u"65");
    TapAt(30, 20);
    TapAt(70, 70);
    script.Call([&] {
        EXPECT_TRUE(Told("The radius is too large for these objects."));
        EXPECT_EQ(LastPrompt(), "Select first object? <radius>");
    });
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, FilletCancelledAtTheSecondObjectChangesNothing) {
    AddCorner();
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_FILLET);
    // The first pick alone must leave no trace, neither in the bytes nor in the modified flag.
    TapAt(30, 20);
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, FilletRoundsAPolylinesCornerBetweenTwoOfItsSegments) {
    AddPolyline({{10, 10}, {50, 10}, {50, 50}}, false);
    Start(ID_MODIFY_FILLET);
    Default();
    Typed(u"5");
    TapAt(30, 10);
    // The whole-polyline option is offered here because the first pick hit a polyline; after a
    // plain line the prompt comes without it.
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Select second object? <whole polyline>"); });
    TapAt(50, 30);
    Cancel();
    RunScript();
    const auto all = Entities();
    // The polyline stays one entity; the arc becomes a segment within it, between the two
    // shortened ones.
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0]->GetTypeCode(), kEntityPolyline);
    std::vector<const CEntity*> segments;
    for (const CEntity* e : static_cast<CPolylineEntity*>(all[0])->entities)
        segments.push_back(e);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0]->AsLineSegment()->end, CPoint2D(45, 10));
    const CPolylineArcSegment* arc = segments[1]->AsArcSegment();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->centre.x, 45, 1e-9);
    EXPECT_NEAR(arc->centre.y, 15, 1e-9);
    EXPECT_NEAR(arc->radius, 5, 1e-9);
    EXPECT_EQ(segments[2]->AsLineSegment()->start, CPoint2D(50, 15));
}

TEST_F(ShapeCommandsTest, FilletRoundsEveryCornerOfAWholePolyline) {
    // Five points make four sides, the last ending where the first begins. The corner at that
    // seam, (20, 20), must be rounded as well to reach four.
    AddPolyline({{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}}, true);
    Start(ID_MODIFY_FILLET);
    Default();
    Typed(u"10");
    TapAt(50, 20);
    Default();
    script.Call([&] { EXPECT_TRUE(Told("4 corners rounded, 0 too short for the radius.")); });
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 1u);
    auto* poly = static_cast<CPolylineEntity*>(all[0]);
    EXPECT_TRUE(poly->closed);
    int arcs = 0, lines = 0;
    for (const CEntity* e : poly->entities) {
        // AsArcSegment and AsLineSegment give null for the other kind, so each comparison adds 1
        // or 0. Every side of 60 loses 10 at both ends and keeps a straight 40, hence four lines
        // beside the four arcs.
        arcs += e->AsArcSegment() != nullptr;
        lines += e->AsLineSegment() != nullptr;
    }
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(lines, 4);
}

TEST_F(ShapeCommandsTest, ChamferBevelsTwoLinesByTwoDistances) {
    AddCorner();
    Start(ID_MODIFY_CHAMFER);
    Default();
    Typed(u"5");
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Chamfer angle? <second distance>"); });
    // Switches from the angle to a second distance; typing a number at this prompt would give the
    // angle instead.
    Default();
    Typed(u"10");
    TapAt(30, 20);
    TapAt(70, 70);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    ExpectLine(all[0], {10, 20}, {65, 20});
    // The first distance belongs to the line picked first: 5 back along the horizontal is (65,
    // 20), 10 up the vertical is (70, 30). The vertical line already starts there and so keeps its
    // length.
    ExpectLine(all[1], {65, 20}, {70, 30});
    ExpectLine(all[2], {70, 30}, {70, 90});
}

TEST_F(ShapeCommandsTest, ChamferByADistanceAndAnAngle) {
    AddCorner();
    Start(ID_MODIFY_CHAMFER);
    Default();
    Typed(u"5");
    Typed(u"45");
    TapAt(30, 20);
    TapAt(70, 70);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    // The second distance follows from the angle: 5 * tan(45 degrees) = 5, so the bevel ends at
    // (70, 25) and the vertical line grows down from y = 30 to meet it.
    ExpectLine(all[1], {65, 20}, {70, 25});
    ExpectLine(all[2], {70, 25}, {70, 90});
}

TEST_F(ShapeCommandsTest, ChamferRefusesACircleAndAsksAgain) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 20));
    Start(ID_MODIFY_CHAMFER);
    // The circle's rightmost point, 20 from its centre: the pick has to hit the outline.
    TapAt(70, 50);
    script.Call([&] {
        EXPECT_TRUE(Told("Only lines can be chamfered."));
        EXPECT_EQ(LastPrompt(), "Select first line? <distances>");
    });
    Cancel();
    RunScript();
    EXPECT_EQ(Entities().size(), 1u);
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, BreakTakesOutTheStretchBetweenTwoPoints) {
    AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_BREAK);
    // One tap does two things: it picks the line and sets the first break point.
    TapAt(30, 50);
    script.Call([&] { EXPECT_EQ(LastPrompt(), "Second break point? <at the first point>"); });
    TapAt(60, 50);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[0], {10, 50}, {30, 50});
    ExpectLine(all[1], {60, 50}, {90, 50});
}

TEST_F(ShapeCommandsTest, BreakAtOnePointCutsALineInTwo) {
    AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_BREAK);
    TapAt(30, 50);
    // Takes the first point as the second too, so no length is lost and the two pieces meet at
    // (30, 50).
    Default();
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[0], {10, 50}, {30, 50});
    ExpectLine(all[1], {30, 50}, {90, 50});
}

TEST_F(ShapeCommandsTest, ABrokenCircleBecomesTheArcFromTheSecondPointRoundToTheFirst) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 20));
    Start(ID_MODIFY_BREAK);
    TapAt(70, 50);
    TapAt(50, 70);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 1u);
    // The taps lie at 0 and 90 degrees. The quarter running counterclockwise from the first to the
    // second is removed, and the arc kept runs from 90 on to 360 degrees; its end is stored as a
    // full turn, not as 0.
    ExpectArc(all[0], {50, 50}, 20, kHalfPi, kTwoPi);
    ExpectCurrentProperties(*all[0]);
}

TEST_F(ShapeCommandsTest, ACircleBrokenAtOnePointIsRefusedAndItsPickAskedAgain) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 20));
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_BREAK);
    TapAt(70, 50);
    Default();
    script.Call([&] {
        EXPECT_TRUE(Told("A closed object cannot be broken at one point."));
        EXPECT_EQ(LastPrompt(), "Select object to break?");
    });
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
}

TEST_F(ShapeCommandsTest, BreakCancelledAtTheSecondPointChangesNothing) {
    AddLine(10, 50, 90, 50);
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_BREAK);
    TapAt(30, 50);
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, ExplodeMakesAPolylineLinesAndArcsAndSaysTheWidthsWent) {
    CPolylineEntity* poly = AddPolyline({{10, 10}, {50, 10}, {50, 50}}, false, 2);
    // With the polyline selected beforehand the command needs no pick and ends by itself, so the
    // script has neither a tap nor a Cancel.
    doc.SelectEntity(poly);
    Start(ID_MODIFY_EXPLODE);
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[0], {10, 10}, {50, 10});
    ExpectLine(all[1], {50, 10}, {50, 50});
    ExpectCurrentProperties(*all[0]);
    EXPECT_TRUE(Told("The polyline's widths were dropped."));
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, ExplodeRefusesALineAndSaysSo) {
    CLineEntity* line = AddLine(10, 10, 50, 10);
    doc.SelectEntity(line);
    Start(ID_MODIFY_EXPLODE);
    RunScript();
    EXPECT_EQ(Entities().size(), 1u);
    // Compares pointers: the very same entity must still be in the drawing, not an equal copy.
    EXPECT_EQ(Entities()[0], line);
    EXPECT_TRUE(Told("Only block references and polylines can be exploded."));
}

TEST_F(ShapeCommandsTest, ExplodeCancelledAtThePickChangesNothing) {
    AddPolyline({{10, 10}, {50, 10}, {50, 50}}, false);
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_EXPLODE);
    TapAt(30, 10);
    // Comes before the Default that would close the selection, so the tapped polyline is picked
    // but not yet exploded.
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, RectangularArrayCopiesInRowsAndColumns) {
    AddLine(10, 10, 15, 10);
    Start(ID_MODIFY_ARRAY_RECT);
    TapAt(12, 10);
    Default(); // no more
    // The answers are rows, columns, row spacing and column spacing, in that order.
    Typed(u"2");
    Typed(u"3");
    Typed(u"10");
    Typed(u"20");
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 6u);
    // The copies run along a row first, and the original is the cell at row 0, column 0. Row r,
    // column c is at index 3 * r + c and at (10 + 20 * c, 10 + 10 * r): index 5 is row 1, column
    // 2, at (50, 20).
    const CPoint2D want[6] = {{10, 10}, {30, 10}, {50, 10}, {10, 20}, {30, 20}, {50, 20}};
    for (int i = 0; i < 6; ++i)
        ExpectLine(all[static_cast<std::size_t>(i)], want[i], want[i] + CPoint2D(5, 0));
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, ARectangularArraysCountMustBeAWholeNumber) {
    AddLine(10, 10, 15, 10);
    Start(ID_MODIFY_ARRAY_RECT);
    TapAt(12, 10);
    Default();
    Typed(u"2.5");
    script.Call([&] {
        EXPECT_TRUE(Told("Expected a whole number from 1 to 100000."));
        EXPECT_EQ(LastPrompt().rfind("Number of rows?", 0), 0u);
    });
    Cancel();
    RunScript();
    EXPECT_EQ(Entities().size(), 1u);
    ExpectEnded();
}

TEST_F(ShapeCommandsTest, PolarArrayTurnsTheCopiesRoundTheCentre) {
    AddLine(60, 50, 70, 50);
    Start(ID_MODIFY_ARRAY_POLAR);
    TapAt(65, 50);
    Default();
    Typed(u"50,50");
    Typed(u"4");
    Default(); // a whole turn
    ExpectBox("Rotate the copies as they go round?", IDYES);
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 4u);
    // Four items in a whole turn stand 360 / 4 = 90 degrees apart. The line's ends, 10 and 20 to
    // the right of the centre, come to lie 10 and 20 above it.
    ExpectLine(all[1], {50, 60}, {50, 70});
    ExpectLine(all[2], {40, 50}, {30, 50});
    ExpectLine(all[3], {50, 40}, {50, 30});
}

TEST_F(ShapeCommandsTest, PolarArrayKeepsTheCopiesUprightWhenNotTurned) {
    AddLine(60, 50, 70, 50);
    Start(ID_MODIFY_ARRAY_POLAR);
    TapAt(65, 50);
    Default();
    Typed(u"50,50");
    Typed(u"3");
    // Over part of a turn the last item stands at the end of the angle, so the step is 180 / (3 -
    // 1) = 90 degrees, not 180 / 3.
    Typed(u"180");
    ExpectBox("Rotate the copies as they go round?", IDNO);
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    // The middle (65, 50) goes to (50, 65) and (35, 50).
    ExpectLine(all[1], {45, 65}, {55, 65});
    // The start stays on the left; a turned copy would run from (40, 50) to (30, 50).
    ExpectLine(all[2], {30, 50}, {40, 50});
}

// Each command once, then Undo: the file as it was, byte for byte.
struct UndoCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    // Only queues the command's steps; the test itself runs the script.
    std::function<void(ShapeCommandsTest&)> run;
};

class ShapeUndoTest : public ShapeCommandsTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(ShapeUndoTest, UndoGivesBackTheFileBeforeTheCommand) {
    AddCorner();
    AddPolyline({{10, 60}, {40, 60}, {40, 90}}, false, 1);
    // Taken after the entities are added, so Undo has to bring back this drawing and not an empty
    // one.
    const Bytes before = DrawingBytes(doc);
    GetParam().run(*this);
    script.Call([&] {
        // Without this a command that did nothing would pass. The count of 1 also requires the
        // whole command to be a single step.
        EXPECT_FALSE(DrawingBytes(doc) == before) << "the command changed nothing";
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
    });
    Undo();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
}

// The scripts share one drawing: the two corner lines and a polyline with its corner at (40, 60).
// Commands that ask for another object need the closing Cancel, or they would still be running
// when Undo comes.
const UndoCase kUndoCases[] = {
    {"Fillet",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_FILLET);
         t.Default();
         t.Typed(u"5");
         t.TapAt(30, 20);
         t.TapAt(70, 70);
         t.Cancel();
     }},
    {"FilletPolyline",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_FILLET);
         t.Default();
         t.Typed(u"5");
         t.TapAt(25, 60);
         // Chooses the whole polyline, where the script above picks a second line.
         t.Default();
         t.Cancel();
     }},
    {"Chamfer",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_CHAMFER);
         // No distances are typed, so the command works with those it starts with.
         t.TapAt(30, 20);
         t.TapAt(70, 70);
         t.Cancel();
     }},
    {"Break",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_BREAK);
         t.TapAt(20, 20);
         t.TapAt(30, 20);
         t.Cancel();
     }},
    {"Explode",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_EXPLODE);
         t.TapAt(25, 60);
         t.Default();
         t.Cancel();
     }},
    {"RectangularArray",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_ARRAY_RECT);
         t.TapAt(30, 20);
         t.Default();
         t.Typed(u"1");
         t.Typed(u"2");
         // A single row has no row spacing to ask for, so this one value is the distance between
         // the two columns.
         t.Typed(u"3");
         t.Cancel();
     }},
    {"PolarArray",
     [](ShapeCommandsTest& t) {
         t.Start(ID_MODIFY_ARRAY_POLAR);
         t.TapAt(30, 20);
         t.Default();
         t.Typed(u"50,50");
         t.Typed(u"3");
         t.Default();
         t.ExpectBox("Rotate the copies as they go round?", IDYES);
         t.Cancel();
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryCommand, ShapeUndoTest, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
