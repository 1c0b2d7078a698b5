/*
 * Tests the filled four-cornered solid: its corner order, nearest-point and snap queries,
 * transforms, intersections and drawing. The nearest point is not the exact foot on an edge but
 * the closest of a row of probes spaced at most one unit apart. NearestProbe restates that rule as
 * a plain loop, and random solids are compared with it exactly, while very long edges, which no
 * loop could walk, get cases of their own.
 */
#include "drawing/model/SolidEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
CDrawingSettings settings;

} // namespace

TEST(CSolidEntity, RectangleCornersAndQueries) {
    // The arguments are a corner, a width and a height. Corners run from the given one up, across
    // and down again, so corner 2 lies opposite corner 0.
    CSolidEntity square(settings, 0, 0, 10, 10);
    EXPECT_EQ(square.corners[0], CPoint2D(0, 0));
    EXPECT_EQ(square.corners[1], CPoint2D(0, 10));
    EXPECT_EQ(square.corners[2], CPoint2D(10, 10));
    EXPECT_EQ(square.corners[3], CPoint2D(10, 0));
    EXPECT_TRUE(square.IsAreaAt(0.0));

    // Snapping knows only corners, while the nearest point may lie along an edge. The point (5,
    // -3) is equally far from (0, 0) and (10, 0), and the first corner is expected to win.
    struct Case {
        const char* name;
        CPoint2D p, nearest, snap;
    } cases[] = {
        {"below the bottom edge", {5, -3}, {5, 0}, {0, 0}},
        {"left of the left edge", {-2, 7}, {0, 7}, {0, 10}},
        {"near a corner", {11, 11}, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        CPoint2D out;
        EXPECT_DOUBLE_EQ(square.NearestPoint(c.p, out), Distance(c.p, c.nearest)) << c.name;
        EXPECT_TRUE(NearPoint(out, c.nearest)) << c.name;
        square.NearestSnapPoint(c.p, out);
        EXPECT_EQ(out, c.snap) << c.name;
    }
}

TEST(CSolidEntity, SmallSolidIsProbedOnlyAtItsCorners) {
    // Each edge shorter than a unit is probed at its two ends only, so the
    // answer for a point over the middle of an edge is a corner.
    CSolidEntity small(settings, 0, 0, 0.4, 0.4);
    CPoint2D out;
    const double d = small.NearestPoint(CPoint2D(0.2, -1), out);
    EXPECT_EQ(out, CPoint2D(0, 0)); // the first probe of equal distance wins
    EXPECT_DOUBLE_EQ(d, Distance(CPoint2D(0.2, -1), CPoint2D(0, 0)));
}

// The probes one by one, as the rule gives them.
double NearestProbe(const CSolidEntity& s, const CPoint2D& p, CPoint2D& out) {
    // The order of the edges and the direction of each one decide which probe comes first, and so
    // which wins a tie.
    const int edges[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
    // Only a start value, far above any distance between coordinates within 60 of the origin.
    double best = 3.4028234663852886e38;
    for (const auto& e : edges) {
        const CPoint2D& a = s.corners[e[0]];
        const CPoint2D& b = s.corners[e[1]];
        // Rounding up keeps the spacing at one unit or less: an edge 10.3 long gets 11 steps of
        // about 0.94, hence 12 probes with both ends.
        const double n = std::ceil(Distance(a, b));
        // Triangles repeat a corner, which makes an edge of length zero. It gets a single probe at
        // that corner, and the division by zero is avoided.
        const CPoint2D step = n != 0 ? (b - a) / n : b - a;
        for (double k = 0; k <= n; ++k) {
            const CPoint2D q = a + k * step;
            // Strictly less, so the earliest of equally near probes is kept.
            if (Distance(q, p) < best) {
                best = Distance(q, p);
                out = q;
            }
        }
    }
    return best;
}

TEST(CSolidEntity, NearestPointIsTheNearestProbe) {
    // The fixed seed repeats the same solids on every run, so a failing index can be looked up
    // again. Random corners may give outlines that cross themselves, which does not matter to a
    // rule about edges.
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> coord(-60, 60);
    for (int i = 0; i < 2000; ++i) {
        CPoint2D corners[4];
        for (CPoint2D& c : corners)
            c = CPoint2D(coord(rng), coord(rng));
        // Triangles and points on a grid too, where probes tie.
        if (i % 4 == 1)
            corners[3] = corners[2];
        if (i % 4 == 2)
            for (CPoint2D& c : corners)
                c = CPoint2D(std::round(c.x), std::round(c.y));
        const CSolidEntity solid(settings, corners);
        CPoint2D p(coord(rng), coord(rng));
        if (i % 4 == 3)
            p = CPoint2D(std::round(p.x) + 0.5, std::round(p.y));
        CPoint2D expected, got;
        const double want = NearestProbe(solid, p, expected);
        // Exact equality on purpose: the entity has to arrive at the same probe and the same
        // rounding as the loop, not merely come close.
        EXPECT_EQ(solid.NearestPoint(p, got), want) << i;
        EXPECT_EQ(got, expected) << i;
    }
}

TEST(CSolidEntity, NearestPointOnAVeryLongEdgeIsFoundAtOnce) {
    // A trillion probes per edge, one unit apart.
    CSolidEntity huge(settings, 0, 0, 1e12, 1e12);
    CPoint2D out;
    // The exact foot would be at 5e11 + 0.3, but the probes sit on whole units, so the one at 5e11
    // is expected.
    const CPoint2D p(5e11 + 0.3, -2);
    EXPECT_DOUBLE_EQ(huge.NearestPoint(p, out), Distance(p, CPoint2D(5e11, 0)));
    EXPECT_EQ(out, CPoint2D(5e11, 0));
    // Too long to count in units: its ends stand for it.
    CSolidEntity endless(settings, 0, 0, 1e308, 1e308);
    EXPECT_EQ(endless.NearestPoint(CPoint2D(-1, -1), out),
              Distance(CPoint2D(-1, -1), CPoint2D(0, 0)));
    EXPECT_EQ(out, CPoint2D(0, 0));
}

TEST(CSolidEntity, TransformsMoveEveryCorner) {
    // Corner 2 starts at (3, 4). The move takes it to (4, 3), the quarter turn to (-3, 4), and
    // scaling by -1 and 2 to (3, 8).
    CSolidEntity s(settings, 1, 1, 2, 3);
    s.Translate(CPoint2D(1, -1));
    EXPECT_EQ(s.corners[2], CPoint2D(4, 3));
    s.Rotate(CRotation2D(CPoint2D(0, 0), kHalfPi));
    // From here on a tolerance is needed, because the cosine of kHalfPi is not exactly zero in
    // floating point.
    EXPECT_TRUE(NearPoint(s.corners[2], CPoint2D(-3, 4), 1e-12));
    s.Transform(CTransform2D(CPoint2D(0, 0), -1, 2));
    EXPECT_TRUE(NearPoint(s.corners[2], CPoint2D(3, 8), 1e-12));
    EXPECT_TRUE(NearPoint(s.corners[0], CPoint2D(0, 4), 1e-12));
}

TEST(CSolidEntity, IntersectsThroughItsEdgesInEdgeOrder) {
    CSolidEntity square(settings, 0, 0, 10, 10);
    CLineEntity across(settings, -5, 5, 15, 5);
    CPointList out;
    EXPECT_EQ(square.Intersect(across, out), 2);
    EXPECT_EQ(across.Intersect(square, out), 2);
    // Intersect appends to the list and returns only what the call itself added, so two calls with
    // 2 points each leave 4. The assertion also guards the indexing below.
    ASSERT_EQ(out.GetCount(), 4);
    EXPECT_TRUE(NearPoint(out[0], CPoint2D(0, 5))); // edge 0-1 first
    EXPECT_TRUE(NearPoint(out[1], CPoint2D(10, 5)));

    // Centred on corner 2, the circle cuts the two edges that meet there, at (7, 10) and (10, 7).
    CEllipseEntity circle(settings, CPoint2D(10, 10), 3.0);
    out.RemoveAll();
    EXPECT_EQ(circle.Intersect(square, out), 2);
    EXPECT_EQ(square.Intersect(circle, out), 2);
}

TEST(CSolidEntity, DrawsOneFilledQuadrilateralMeshedWhenSelected) {
    for (bool selected : {false, true}) {
        ShapeScene scene;
        CSolidEntity s(settings, 10, 10, 20, 20);
        s.linetype = LinetypeContinuous();
        s.selected = selected;
        s.SetColor(1);
        s.Render(scene.rc);
        ASSERT_EQ(scene.dc.shapes.size(), 1u);
        const auto& shape = scene.dc.shapes[0];
        EXPECT_EQ(shape.kind, CShapeRecordingDC::Shape::polygon);
        EXPECT_EQ(shape.points.size(), 4u);
        // World y points up and screen y down: (10, 10) appears at 1 + 10 and 101 - 10, and the
        // opposite corner (30, 30) at (31, 71).
        EXPECT_EQ(shape.points[0], (POINT{11, 91}));
        EXPECT_EQ(shape.points[2], (POINT{31, 71}));
        EXPECT_EQ(shape.patterned, selected);
        // A COLORREF keeps red in its lowest byte, so this is pure red, selected or not.
        EXPECT_EQ(shape.color, 0x0000FFu);
    }
}
