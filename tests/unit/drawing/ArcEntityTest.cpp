/*
 * Checks circular and elliptical arcs against values worked out by hand: how they are built,
 * moved, mirrored, intersected, searched for near points and drawn. An arc runs anticlockwise from
 * its start angle to its end angle, and its constructor brings the two into a fixed range. A
 * rotation is kept apart from these angles, so tests of a turned arc look at its points as well as
 * its fields. The drawing test records the shapes sent to a DC and compares their pixels.
 */
#include "drawing/model/ArcEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Handed to the entities at construction; the drawing test sets its linetype scale on the scene's
// own settings instead.
CDrawingSettings settings;
}

TEST(CArcEntity, NormalizeArcKeepsTheInvariant) {
    struct Case {
        const char* name;
        double start, end, wantStart, wantEnd;
    } cases[] = {
        {"equal angles make a full turn", 0, 0, 0, kTwoPi},
        {"start beyond pi comes down", 3 * kPi / 2, kPi / 2, 3 * kPi / 2 - kTwoPi, kPi / 2},
        {"end below start goes up a turn", 1, 0.5, 1, 0.5 + kTwoPi},
        {"several turns reduce", 2 * kTwoPi + 0.25, 3 * kTwoPi + 0.75, 0.25, 0.75},
        {"negative start stays negative", -1, 1, -1, 1},
        {"start exactly pi stays", kPi, kPi + 1, kPi, kPi + 1 - kTwoPi + kTwoPi},
    };
    for (const Case& c : cases) {
        CArcEntity arc(settings, CPoint2D(0, 0), 1, c.start, c.end);
        // The start ends up above -2 pi and at most pi, the end above the start by at most one
        // turn. A start of 3 pi / 2 is over pi and drops to -pi / 2, while its end pi / 2 is
        // already above that and stays.
        EXPECT_NEAR(arc.startAngle, c.wantStart, 1e-12) << c.name;
        EXPECT_NEAR(arc.endAngle, c.wantEnd, 1e-12) << c.name;
        EXPECT_GT(arc.startAngle, -kTwoPi) << c.name;
        EXPECT_LE(arc.startAngle, kPi) << c.name;
        EXPECT_GT(arc.endAngle, arc.startAngle) << c.name;
        EXPECT_LE(arc.endAngle, arc.startAngle + kTwoPi) << c.name;
    }
}

TEST(CArcEntity, ThreePointConstruction) {
    struct Case {
        const char* name;
        CPoint2D p1, p2, p3;
        // Mode 1 takes three points on the arc. Mode 0 takes centre, start and end, where the end
        // gives just a direction: (0, 3) still leaves the radius at 2. Mode 2 starts at p2,
        // heading away from p1, and ends at p3. A right turn is stored from p3 back to p2, because
        // arcs run anticlockwise; that is why its angles are 0 and pi / 2.
        int mode;
        bool valid;
        CPoint2D centre;
        double radius, start, end;
    } cases[] = {
        {"through three points", {1, 0}, {0, 1}, {-1, 0}, 1, true, {0, 0}, 1, 0, kPi},
        {"the same arc the other way round", {-1, 0}, {0, 1}, {1, 0}, 1, true, {0, 0}, 1, 0, kPi},
        {"collinear points", {0, 0}, {1, 1}, {2, 2}, 1, false, {}, 0, 0, 0},
        {"centre, start, end", {0, 0}, {2, 0}, {0, 3}, 0, true, {0, 0}, 2, 0, kHalfPi},
        {"tangent turning left", {-1, 0}, {0, 0}, {1, 1}, 2, true, {0, 1}, 1, -kHalfPi, 0},
        {"tangent turning right", {-1, 0}, {0, 0}, {1, -1}, 2, true, {0, -1}, 1, 0, kHalfPi},
        {"end on the tangent", {-1, 0}, {0, 0}, {3, 0}, 2, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CArcEntity arc(settings, c.p1, c.p2, c.p3, c.mode);
        EXPECT_EQ(arc.valid, c.valid) << c.name;
        // Points on one straight line give no finite circle, so there is no centre, radius or
        // angle to compare.
        if (!c.valid)
            continue;
        EXPECT_TRUE(NearPoint(arc.centre, c.centre, 1e-9)) << c.name;
        EXPECT_NEAR(arc.radius, c.radius, 1e-9) << c.name;
        EXPECT_NEAR(arc.startAngle, c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc.endAngle, c.end, 1e-9) << c.name;
    }
}

TEST(CArcEntity, RotationKeepsTheAnglesAndTheDrawnArcMoves) {
    CArcEntity arc(settings, CPoint2D(2, 0), 1, 0, kHalfPi);
    // The quarter turn goes into rotation and the centre moves from (2, 0) to (0, 2). The start
    // point is then seen at 0 + pi / 2, straight above the centre.
    arc.Rotate(CRotation2D(CPoint2D(0, 0), kHalfPi));
    EXPECT_EQ(arc.startAngle, 0);
    EXPECT_EQ(arc.endAngle, kHalfPi);
    EXPECT_DOUBLE_EQ(arc.rotation, kHalfPi);
    EXPECT_TRUE(NearPoint(arc.centre, CPoint2D(0, 2), 1e-12));
    EXPECT_TRUE(NearPoint(arc.StartPoint(), CPoint2D(0, 3), 1e-12));
    EXPECT_TRUE(NearPoint(arc.EndPoint(), CPoint2D(-1, 2), 1e-12));

    // Its intersections are those of the arc as drawn, the quarter from
    // straight up to straight left of (0, 2): of the two points where the
    // line y = 2.5 - x crosses its circle only the upper left one.
    CLineEntity slanted(settings, -3, 5.5, 3, -0.5);
    CPointList out;
    ASSERT_EQ(arc.Intersect(slanted, out), 1);
    // Putting y = 2.5 - x into x^2 + (y - 2)^2 = 1 gives 2x^2 - x - 0.75 = 0, so x = (1 +-
    // sqrt(7)) / 4. The minus sign gives about (-0.41, 2.91) on the drawn quarter; the other
    // point, about (0.91, 1.59), is off it.
    EXPECT_TRUE(NearPoint(
        out[0], CPoint2D((1 - std::sqrt(7.0)) / 4, 2.5 - (1 - std::sqrt(7.0)) / 4), 1e-6));
    // Both points where this circle crosses the arc's lie on the drawn quarter.
    CEllipseEntity circle(settings, CPoint2D(-1, 3.5), 1.0);
    // Emptied so that the loop below looks at the points of this call alone.
    out.RemoveAll();
    EXPECT_EQ(arc.Intersect(circle, out), 2);
    for (const CPoint2D& p : out) {
        CPoint2D q;
        // A distance of 0 means that the point lies on the arc as drawn, not just on its full
        // circle.
        EXPECT_NEAR(arc.NearestPoint(p, q), 0, 1e-6);
    }
}

TEST(CArcEntity, MirrorExchangesStartAndEnd) {
    // The quarter from (1, 0) to (0, 1), mirrored in the y axis, runs from
    // (0, 1) to (-1, 0).
    CArcEntity arc(settings, CPoint2D(0, 0), 1, 0, kHalfPi);
    // Mirroring reverses the direction of travel, so the ends must change places for the arc to
    // stay anticlockwise.
    arc.Transform(CTransform2D(CPoint2D(0, 0), -1, 1));
    EXPECT_NEAR(arc.radius, 1, 1e-9);
    EXPECT_TRUE(NearPoint(arc.StartPoint(), CPoint2D(0, 1), 1e-6));
    EXPECT_TRUE(NearPoint(arc.EndPoint(), CPoint2D(-1, 0), 1e-6));

    // A negative factor in both directions is a half turn.
    CArcEntity turned(settings, CPoint2D(1, 0), 1, 0, kHalfPi);
    // Two mirrorings cancel out, so the ends keep their roles. The centre goes to (-2, 0), the
    // start from (2, 0) to (-4, 0) and the end from (1, 1) to (-2, -2).
    turned.Transform(CTransform2D(CPoint2D(0, 0), -2, -2));
    EXPECT_NEAR(turned.radius, 2, 1e-12);
    EXPECT_TRUE(NearPoint(turned.StartPoint(), CPoint2D(-4, 0), 1e-9));
    EXPECT_TRUE(NearPoint(turned.EndPoint(), CPoint2D(-2, -2), 1e-9));
}

TEST(CArcEntity, NearestAndSnapPoints) {
    CArcEntity arc(settings, CPoint2D(0, 0), 2, 0, kHalfPi);
    struct Case {
        const char* name;
        // The nearest point lies on the ray from the centre if that ray meets the arc, otherwise
        // it is the closer end: (3, -3) is seen at -45 degrees, outside the sweep, and is nearer
        // to (2, 0) than to (0, 2). Snapping may also choose the centre, as for (0.1, 0.1).
        CPoint2D p, nearest, snap;
    } cases[] = {
        {"inside the sweep",
         {3, 3},
         {std::sqrt(2.0), std::sqrt(2.0)},
         {std::sqrt(2.0), std::sqrt(2.0)}},
        {"beyond the start", {3, -3}, {2, 0}, {2, 0}},
        {"beyond the end", {-3, 1.5}, {0, 2}, {0, 2}},
        {"at the centre the centre snaps", {0.1, 0.1}, {std::sqrt(2.0), std::sqrt(2.0)}, {0, 0}},
    };
    for (const Case& c : cases) {
        CPoint2D out;
        const double d = arc.NearestPoint(c.p, out);
        EXPECT_NEAR(d, Distance(c.p, c.nearest), 1e-9) << c.name;
        EXPECT_TRUE(NearPoint(out, c.nearest, 1e-9)) << c.name;
        arc.NearestSnapPoint(c.p, out);
        EXPECT_TRUE(NearPoint(out, c.snap, 1e-9)) << c.name;
    }
}

TEST(CEllipticalArcEntity, AnglesAreSeenFromTheCentre) {
    // Ellipse 4 by 2 along x; the point seen at 45 degrees has parameter
    // atan2(1 / 0.5, 1).
    CEllipticalArcEntity arc(settings, CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(0, 2), 0, kPi / 4);
    EXPECT_EQ(arc.GetTypeCode(), 8);
    EXPECT_DOUBLE_EQ(arc.ratio, 0.5);
    EXPECT_NEAR(arc.endAngle, std::atan2(2.0, 1.0), 1e-12);
    const CPoint2D end = arc.EndPoint();
    // With tan t = 2 the point (4 cos t, 2 sin t) has both coordinates equal to 4 / sqrt(5), about
    // 1.79.
    EXPECT_NEAR(end.x, end.y, 1e-9); // on the 45 degree ray

    CEllipticalArcEntity whole(settings, CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(0, 2), 0, 0);
    // Equal angles mean the whole ellipse, just as they mean the whole circle for a circular arc.
    EXPECT_NEAR(whole.endAngle - whole.startAngle, kTwoPi, 1e-12);
    ASSERT_NE(whole.AsArc(), nullptr);
}

TEST(CArcEntity, DashedDrawEndsAtTheEndAngle) {
    CLinetype dashed("DASHED", "", "10, -5");
    struct Case {
        const char* name;
        CLinetype* linetype;
        double scale;
        int pieces;
    } cases[] = {
        // radius 20, quarter sweep = 31.4 units: dashes at 0, 15, 30 (cut).
        {"dashed quarter", &dashed, 1.0, 3},
        {"continuous is one piece", LinetypeContinuous(), 1.0, 1},
        {"scale 0 is one piece", &dashed, 0.0, 1},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        scene.settings.linetypeScale = c.scale;
        scene.rc.drawLinetype = c.linetype;
        CArcEntity arc(settings, CPoint2D(50, 50), 20, 0, kHalfPi);
        arc.Draw(scene.rc);
        // Has to stop the test on a mismatch, since front and back below need at least one shape.
        ASSERT_EQ(static_cast<int>(scene.dc.shapes.size()), c.pieces) << c.name;
        for (const auto& s : scene.dc.shapes)
            EXPECT_EQ(s.kind, CShapeRecordingDC::Shape::polyline) << c.name;
        // The last piece ends where the arc ends: pixel of (50, 70).
        EXPECT_EQ(scene.dc.shapes.back().points.back(), (POINT{51, 31})) << c.name;
        // The scene shows one unit per pixel with y upwards: (70, 50) is column 1 + 70 and row 101
        // - 50.
        EXPECT_EQ(scene.dc.shapes.front().points.front(), (POINT{71, 51})) << c.name;
    }
}
