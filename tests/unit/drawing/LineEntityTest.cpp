/*
 * Checks lines and their sibling curves: where they meet and snap, what they copy from each other,
 * and what they put on the screen. Geometry tests call the entities directly. Drawing tests use a
 * ShapeScene and read back the recorded shapes, by one of two ways in: Draw takes the linetype
 * already placed in the render context, while Render starts from the entity's own linetype,
 * lineweight, colour and selection. The last tests feed in huge and non-finite values, which must
 * neither hang nor reach the pixel conversions.
 */
#include "drawing/model/LineEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
CDrawingSettings settings;

CLineEntity Line(double x1, double y1, double x2, double y2) {
    return CLineEntity(settings, x1, y1, x2, y2);
}
} // namespace

// Collinear lines that overlap share a whole stretch and no single point, so they report nothing,
// while two that only touch report the shared end. In the last case the endless lines would meet
// at (5, 5), past the first segment's end at (4, 4).
TEST(CLineEntity, IntersectsOnlyWithinBothSegments) {
    struct Case {
        const char* name;
        CLineEntity a, b;
        std::vector<CPoint2D> points;
    } cases[] = {
        {"corner", Line(0, 0, 10, 0), Line(10, 0, 10, 5), {{10, 0}}},
        {"boxes apart", Line(0, 0, 10, 0), Line(11, -1, 11, 1), {}},
        {"crossing", Line(0, 0, 10, 10), Line(0, 10, 10, 0), {{5, 5}}},
        {"collinear overlapping", Line(0, 0, 10, 0), Line(5, 0, 15, 0), {}},
        {"collinear end to end", Line(0, 0, 10, 0), Line(10, 0, 20, 0), {{10, 0}}},
        {"lines would meet beyond an end", Line(0, 0, 4, 4), Line(0, 10, 10, 0), {}},
    };
    for (const Case& c : cases) {
        // Both orders must give the same answer, so neither line may be treated as the one that
        // counts.
        for (bool swapped : {false, true}) {
            CPointList out;
            const CLineEntity& a = swapped ? c.b : c.a;
            const CLineEntity& b = swapped ? c.a : c.b;
            EXPECT_EQ(a.Intersect(b, out), static_cast<int>(c.points.size())) << c.name;
            ASSERT_EQ(out.GetCount(), static_cast<int>(c.points.size())) << c.name;
            for (int i = 0; i < out.GetCount(); ++i)
                EXPECT_TRUE(NearPoint(out[i], c.points[i])) << c.name;
        }
    }
}

// From (5, 7) the midpoint is 7 away and both ends about 8.6; from (4, 0) the midpoint is 1 away
// and the start 4. From (9, 1) the end is about 1.4 away and the midpoint about 4.1, so the end is
// kept.
TEST(CLineEntity, SnapPrefersTheNearerEndThenAStrictlyNearerMidpoint) {
    const CLineEntity line = Line(0, 0, 10, 0);
    struct Case {
        const char* name;
        CPoint2D p, snap;
    } cases[] = {
        {"near the start", {1, 0}, {0, 0}},
        {"near the end", {9, 1}, {10, 0}},
        {"on the bisector the midpoint wins", {5, 7}, {5, 0}},
        {"just off the middle", {4, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        CPoint2D out;
        const double d = line.NearestSnapPoint(c.p, out);
        EXPECT_EQ(out, c.snap) << c.name;
        EXPECT_DOUBLE_EQ(d, Distance(c.p, c.snap)) << c.name;
    }
    // A zero-length line offers its single point.
    CPoint2D out;
    // With no direction to project on, the distance is simply that to the point: 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(Line(3, 4, 3, 4).NearestPoint(CPoint2D(0, 0), out), 5.0);
    EXPECT_EQ(out, CPoint2D(3, 4));
}

// A refused copy changes nothing at all, not even the colour that both kinds have. Acceptance runs
// one way: a line takes the ends and colour of a polyline segment, but a segment refuses a plain
// line, which has no widths or corners to give.
TEST(CEntity, CopyFromCopiesOnlyFromItsOwnKind) {
    CLineEntity line = Line(1, 1, 2, 2);
    line.SetColor(3);
    CArcEntity arc(settings, CPoint2D(0, 0), 5, 0, 1);
    arc.SetColor(4);
    CPolylineSegment segment(settings, CPoint2D(7, 8), CPoint2D(9, 10));
    segment.SetColor(5);
    segment.startWidth = segment.endWidth = 2;

    line.CopyFrom(arc);
    EXPECT_EQ(line.start, CPoint2D(1, 1));
    EXPECT_EQ(line.colorIndex, 3);

    line.CopyFrom(segment);
    EXPECT_EQ(line.start, CPoint2D(7, 8));
    EXPECT_EQ(line.end, CPoint2D(9, 10));
    EXPECT_EQ(line.colorIndex, 5);

    CPolylineSegment other(settings, CPoint2D(0, 0), CPoint2D(1, 0));
    other.CopyFrom(Line(5, 5, 6, 6)); // a plain line is not a segment
    EXPECT_EQ(other.start, CPoint2D(0, 0));
    other.CopyFrom(segment);
    EXPECT_EQ(other.endWidth, 2);
    EXPECT_EQ(other.corners[3], segment.corners[3]);

    CEllipseEntity circle(settings, CPoint2D(1, 1), 1.0);
    circle.CopyFrom(arc); // an arc is no full circle
    EXPECT_EQ(circle.radius, 1.0);
    // A default arc has radius 0, so a radius still at 0 shows that the circle was refused.
    CArcEntity copy;
    copy.CopyFrom(circle);
    EXPECT_EQ(copy.radius, 0.0);
    copy.CopyFrom(arc);
    EXPECT_EQ(copy.radius, 5.0);
    EXPECT_EQ(copy.endAngle, arc.endAngle);
}

TEST(CEntity, IntersectionsAgreeWhicheverSideAsks) {
    // Every pair of kinds goes through the double dispatch to one routine.
    CLineEntity line = Line(-10, 0, 10, 0);
    CEllipseEntity circle(settings, CPoint2D(0, 0), 5.0);
    // Lies on the upper side of its centre, so it crosses y = 0 at x = ±√21, about ±4.58.
    CArcEntity upperHalf(settings, CPoint2D(0, -2), 5, 0, kPi);
    // Its full circle would cross the circle about the origin at y = 4 and touch the other arc at
    // (0, 3). Both places are on the lower half, which this arc leaves out, so the cases fail if
    // the angle range is not tested.
    CArcEntity farHalf(settings, CPoint2D(0, 8), 5, 0, kPi);
    CEllipseEntity ellipse(settings, CPoint2D(0, 0), 8.0, 0.5);
    struct Case {
        const char* name;
        const CEntity *a, *b;
        int count;
    } cases[] = {
        {"line and circle", &line, &circle, 2},
        {"line and arc", &line, &upperHalf, 2},
        {"line and arc out of reach", &line, &farHalf, 0},
        {"circle and arc", &circle, &upperHalf, 2},
        {"circle and the other half of the arc's circle", &circle, &farHalf, 0},
        {"arc and arc", &upperHalf, &farHalf, 0},
        {"line and ellipse", &line, &ellipse, 2},
        {"ellipse and circle", &ellipse, &circle, 0},
        {"ellipse and arc", &ellipse, &upperHalf, 0},
    };
    for (const Case& c : cases) {
        CPointList ab, ba;
        EXPECT_EQ(c.a->Intersect(*c.b, ab), c.count) << c.name;
        EXPECT_EQ(c.b->Intersect(*c.a, ba), c.count) << c.name;
        // The two lists are compared by length alone, since their order may differ. Each point is
        // then checked against both curves.
        ASSERT_EQ(ab.GetCount(), ba.GetCount()) << c.name;
        for (const CPoint2D& p : ab) {
            CPoint2D q;
            EXPECT_NEAR(c.a->NearestPoint(p, q), 0.0, 1e-6) << c.name;
            EXPECT_NEAR(c.b->NearestPoint(p, q), 0.0, 1e-6) << c.name;
        }
    }
}

// One unit is one pixel here and x = 0 falls on pixel 1. The pattern is 10 drawn and 5 skipped:
// over 27 units the second dash runs from 15 to 25 and the end falls in the gap up to 30. At scale
// 2 it is 20 and 10, so the second dash starts at 30 and is cut at 40 instead of reaching 50. A
// line of no length still covers one pixel, so that it can be seen.
TEST(CLineEntity, DashedDrawStopsAtTheEndOfTheLine) {
    CLinetype dashed("DASHED", "", "10, -5");
    struct Case {
        const char* name;
        CLinetype* linetype;
        double scale;
        double length;
        std::vector<std::pair<int, int>> dashes; // pixel x of each dash's ends
    } cases[] = {
        {"dash, gap, dash, gap, last dash cut", &dashed, 1.0, 40, {{1, 11}, {16, 26}, {31, 41}}},
        {"last dash ends in the gap", &dashed, 1.0, 27, {{1, 11}, {16, 26}}},
        {"scaled pattern", &dashed, 2.0, 40, {{1, 21}, {31, 41}}},
        {"continuous is one dash", LinetypeContinuous(), 1.0, 40, {{1, 41}}},
        {"scale 0 is one dash", &dashed, 0.0, 40, {{1, 41}}},
        {"zero length is one pixel", &dashed, 1.0, 0, {{1, 2}}},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        // The scale is set on the scene's own settings; the line was built on the shared ones,
        // which stay as they are for the other tests.
        scene.settings.linetypeScale = c.scale;
        // Draw does not look at the line's own linetype, so the pattern goes straight into the
        // context.
        scene.rc.drawLinetype = c.linetype;
        CLineEntity line = Line(0, 50, c.length, 50);
        line.Draw(scene.rc);
        ASSERT_EQ(scene.dc.shapes.size(), c.dashes.size()) << c.name;
        for (size_t i = 0; i < c.dashes.size(); ++i) {
            const auto& s = scene.dc.shapes[i];
            EXPECT_EQ(s.kind, CShapeRecordingDC::Shape::line) << c.name;
            EXPECT_EQ(s.points[0].x, c.dashes[i].first) << c.name << " dash " << i;
            EXPECT_EQ(s.points[1].x, c.dashes[i].second) << c.name << " dash " << i;
            EXPECT_EQ(s.points[0].y, 51) << c.name;
        }
    }
}

// Lineweight picks the shape, a filled polygon or a plain line, and selection changes how it is
// filled or broken up. A selected band stays in one piece because its mesh already marks it.
TEST(CLineEntity, RenderedLineweightAndSelectionShape) {
    struct Case {
        const char* name;
        double lineweight;
        bool selected;
        CShapeRecordingDC::Shape::Kind kind;
        bool many; // more than one dash
    } cases[] = {
        {"0.25 mm is a filled band", 0.25, false, CShapeRecordingDC::Shape::polygon, false},
        {"0.09 mm is a one-pixel line", 0.09, false, CShapeRecordingDC::Shape::line, false},
        {"selected thin line is dashed", 0.09, true, CShapeRecordingDC::Shape::line, true},
        {"selected thick line is a meshed band", 0.5, true, CShapeRecordingDC::Shape::polygon,
         false},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        CLineEntity line = Line(10, 50, 60, 50);
        line.linetype = LinetypeContinuous();
        line.lineweight = c.lineweight;
        line.selected = c.selected;
        line.SetColor(7);
        EXPECT_EQ(line.Render(scene.rc), 1);
        // Stops the test here when nothing was drawn, as the checks below read the first shape.
        ASSERT_FALSE(scene.dc.shapes.empty()) << c.name;
        EXPECT_EQ(scene.dc.shapes.size() > 1, c.many) << c.name;
        for (const auto& s : scene.dc.shapes) {
            EXPECT_EQ(s.kind, c.kind) << c.name;
            EXPECT_EQ(s.color, 0xFFFFFFu) << c.name << ": colour 7 is white on black";
            EXPECT_EQ(s.patterned, c.selected) << c.name;
        }
        if (c.kind == CShapeRecordingDC::Shape::polygon) {
            const auto& band = scene.dc.shapes[0].points;
            // The first two corners lie on opposite sides of the line, so for a level line their
            // difference in y is the band's full width. The order of the corners counts, as the
            // difference is signed.
            EXPECT_EQ(band[0].y - band[1].y, scene.rc.penWidthPixels) << c.name;
        }
        if (c.many) {
            // About 2.83-pixel dashes with equal gaps along 50 pixels.
            EXPECT_NEAR(static_cast<double>(scene.dc.shapes.size()), 50 / 5.66, 1.0) << c.name;
        }
    }
}

// Curves reaching far past the view walk only the dashes it shows: a line of
// 2e9 units (whose full walk would visit 1.3e8 dashes) and a circle of radius
// 1e9 through a view of 100 pixels draw a handful of dashes, all near it.
TEST(CEntity, FarReachingDashedCurvesDrawOnlyTheDashesInView) {
    CLinetype dashed("DASHED", "", "10, -5");
    CLineEntity line = Line(-1e9, 50, 1e9, 50);
    // The centre sits one radius below (50, 50), so the top of the circle passes through the
    // middle of the view, practically straight over its 100 pixels. The arc below does the same
    // upright, at its angle 0.
    CEllipseEntity circle(settings, CPoint2D(50, 50 - 1e9), 1e9);
    CArcEntity arc(settings, CPoint2D(50 - 1e9, 50), 1e9, -0.5, 0.5);
    struct Case {
        const char* name;
        CEntity* entity;
    } cases[] = {{"line", &line}, {"circle", &circle}, {"arc", &arc}};
    for (const Case& c : cases) {
        ShapeScene scene;
        scene.rc.drawLinetype = &dashed;
        c.entity->Draw(scene.rc);
        // A repeat of 15 pixels fits the 100-pixel view between six and seven times; the range
        // leaves room for dashes cut by the edges or lying just outside.
        EXPECT_GE(scene.dc.shapes.size(), 5u) << c.name;
        EXPECT_LE(scene.dc.shapes.size(), 10u) << c.name;
        for (const auto& s : scene.dc.shapes)
            for (const POINT& p : s.points) {
                EXPECT_GT(p.x, -40) << c.name;
                EXPECT_LT(p.x, 140) << c.name;
            }
    }
    // A pattern shorter than a pixel shows no gaps: the visible part is one piece.
    ShapeScene coarse(100.0);
    // At 100 units to the pixel the 15-unit pattern covers 0.15 of a pixel.
    coarse.rc.drawLinetype = &dashed;
    line.Draw(coarse.rc);
    EXPECT_EQ(coarse.dc.shapes.size(), 1u);
}

// A value read from a damaged file that is not a number draws nothing, of
// whatever kind, instead of reaching the pixel conversions.
TEST(CEntity, ValuesThatAreNotNumbersDrawNothing) {
    // Each entity below gets its bad value in a different field, so leaving one field out of the
    // finiteness check makes a case fail. HUGE_VAL is infinity for IEEE doubles.
    const double nan = std::nan(""), inf = HUGE_VAL;
    CLineEntity line = Line(0, 0, inf, 50);
    CLineEntity weighted = Line(0, 0, 50, 50);
    weighted.lineweight = nan;
    CEllipseEntity circle(settings, CPoint2D(50, 50), nan);
    CArcEntity arc(settings, CPoint2D(50, 50), 20, 0, 1);
    arc.endAngle = inf;
    CEllipseEntity ellipse(settings, CPoint2D(50, 50), 20, 0.5, -inf);
    struct Case {
        const char* name;
        CEntity* entity;
    } cases[] = {{"line", &line},
                 {"lineweight", &weighted},
                 {"circle", &circle},
                 {"arc", &arc},
                 {"ellipse", &ellipse}};
    for (const Case& c : cases) {
        ShapeScene scene;
        // Gives the entity a linetype it could be drawn with, so an empty recording is owed to the
        // bad value.
        c.entity->linetype = LinetypeContinuous();
        EXPECT_FALSE(c.entity->HasFiniteValues()) << c.name;
        // Still returns 1, the same as for an entity that was drawn, so the result does not tell
        // the two apart.
        EXPECT_EQ(c.entity->Render(scene.rc), 1) << c.name;
        EXPECT_TRUE(scene.dc.shapes.empty()) << c.name;
    }
    // The counterpart: a check that turned everything down would pass the loop above.
    CLineEntity good = Line(0, 0, 50, 50);
    EXPECT_TRUE(good.HasFiniteValues());
}

// Finite values far beyond any drawing, as a damaged file may hold: the box
// still holds the curve, and drawing converts nothing out of int's range.
TEST(CEntity, FarOutValuesStillBoxAndDraw) {
    CArcEntity turned(settings, CPoint2D(50, 50), 20, 0.5, 1.5);
    // Near 1e48 neighbouring doubles are about 1.6e32 apart, so adding 0.5 or 1.5 to it changes
    // nothing, and taking off full turns one by one would never end. Whatever points the arc then
    // gives as its ends, the box must hold them.
    turned.rotation = 1e48;
    const CBox2D box = turned.GetExtents();
    EXPECT_TRUE(box.Contains(turned.StartPoint()));
    EXPECT_TRUE(box.Contains(turned.EndPoint()));
    CPolylineArcSegment wide;
    wide.centre = CPoint2D(50, 50);
    wide.radius = 20;
    wide.startAngle = 0;
    wide.endAngle = 1;
    // Both widths are finite, yet squaring one overflows to infinity, and converting such a value
    // to int is undefined in C++. A finiteness check on the fields alone does not catch this.
    wide.startWidth = -1e300;
    wide.endWidth = 1e300;
    wide.linetype = LinetypeContinuous();
    ShapeScene scene;
    // Only the return value is checked; which shapes come out is left open.
    EXPECT_EQ(wide.Render(scene.rc), 1);
}
