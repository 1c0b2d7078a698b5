/*
 * Tests the ellipse entity, which also serves as the circle when its ratio is 1. It checks
 * construction from points, scaling that turns circles into ellipses, intersection, snapping and
 * dashed drawing. The scaling tests do not rely on the new radius, ratio and rotation alone: they
 * transform points of the old curve and require them to lie on the new one. Drawing goes through a
 * recording scene, whose shapes are counted and whose first point is checked.
 */
#include "drawing/model/EllipseEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Shared by the tests and left unchanged by them; the drawing test alters the scene's own settings
// instead.
CDrawingSettings settings;
}

TEST(CEllipseEntity, Constructors) {
    // With false the second point lies on the circle, and (1, 1) to (4, 5) is 5 long. With true
    // the points are the ends of a diameter, so (0, 0) and (6, 8) give the centre (3, 4) and half
    // of 10.
    CEllipseEntity byRadius(settings, CPoint2D(1, 1), CPoint2D(4, 5), false);
    EXPECT_EQ(byRadius.centre, CPoint2D(1, 1));
    EXPECT_DOUBLE_EQ(byRadius.radius, 5);
    CEllipseEntity byDiameter(settings, CPoint2D(0, 0), CPoint2D(6, 8), true);
    EXPECT_EQ(byDiameter.centre, CPoint2D(3, 4));
    EXPECT_DOUBLE_EQ(byDiameter.radius, 5);
    CEllipseEntity through(settings, CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
    EXPECT_TRUE(through.valid);
    EXPECT_TRUE(NearPoint(through.centre, CPoint2D(0, 0), 1e-9));
    EXPECT_NEAR(through.radius, 5, 1e-9);
    // The three points lie on one line and no circle passes through them. The entity is still
    // built, but with valid false and radius 0.
    CEllipseEntity degenerate(settings, CPoint2D(0, 0), CPoint2D(1, 1), CPoint2D(2, 2));
    EXPECT_FALSE(degenerate.valid);
    EXPECT_EQ(degenerate.radius, 0);
}

// The radius is the longer half-axis and the ratio is shorter over longer. Stretching the unit
// circle by 2 in y therefore gives radius 2 and ratio 0.5 with a quarter turn, not a ratio of 2.
TEST(CEllipseEntity, NonUniformScalingFindsTheMajorAxis) {
    struct Case {
        const char* name;
        double sx, sy;
        double radius, ratio, rotation;
    } cases[] = {
        {"wider", 2, 1, 2, 0.5, 0},
        {"taller", 1, 2, 2, 0.5, kHalfPi},
        {"uniform keeps the shape", 3, 3, 3, 1, 0},
    };
    for (const Case& c : cases) {
        CEllipseEntity circle(settings, CPoint2D(0, 0), 1.0);
        circle.Transform(CTransform2D(CPoint2D(0, 0), c.sx, c.sy));
        EXPECT_NEAR(circle.radius, c.radius, 1e-6) << c.name;
        EXPECT_NEAR(circle.ratio, c.ratio, 1e-6) << c.name;
        // An axis points the same way after half a turn, so rotations that differ by a multiple of
        // pi count as equal.
        EXPECT_NEAR(std::fabs(std::remainder(circle.rotation - c.rotation, kPi)), 0, 1e-3)
            << c.name;
        // Every scaled point of the old circle lies on the new ellipse.
        for (double t = 0; t < kTwoPi; t += 0.5) {
            CPoint2D p(std::cos(t) * c.sx, std::sin(t) * c.sy), out;
            EXPECT_NEAR(circle.NearestPoint(p, out), 0, 1e-3) << c.name << " t=" << t;
        }
    }
}

TEST(CEllipseEntity, ScaledTurnedEllipseStaysOnItsPoints) {
    struct Case {
        const char* name;
        double ratio, rotation, sx, sy;
    } cases[] = {
        {"turned, stretched", 0.5, 0.3, 1.5, 0.7},
        {"turned, mirrored", 0.5, 1.2, -1.5, 0.7},
        {"circle squeezed hard", 1.0, 0.0, 0.1, 3.0},
    };
    for (const Case& c : cases) {
        CEllipseEntity e(settings, CPoint2D(3, -1), 2.0, c.ratio, c.rotation);
        // The copy keeps the old shape, whose points are put through the same transform and then
        // measured against the new ellipse.
        const CEllipseEntity before = e;
        const CTransform2D t(CPoint2D(1, 1), c.sx, c.sy);
        e.Transform(t);
        EXPECT_LE(e.ratio, 1.0 + 1e-9) << c.name;
        for (double u = 0; u < kTwoPi; u += 0.3) {
            CPoint2D p = before.PointAt(u), out;
            t.Apply(p);
            // The tolerance grows with the radius, because the rows end up with ellipses of
            // different sizes.
            EXPECT_NEAR(e.NearestPoint(p, out), 0, 1e-3 * e.radius) << c.name << " u=" << u;
        }
    }
}

TEST(CEllipseEntity, EllipsesMeetLinesButNoCurves) {
    CEllipseEntity ellipse(settings, CPoint2D(0, 0), 4.0, 0.5);
    CLineEntity vertical(settings, 0, -5, 0, 5);
    CPointList out;
    // The half-axes are 4 and 2, so the line x = 0 crosses at (0, 2) and (0, -2). Either may be
    // listed first.
    ASSERT_EQ(ellipse.Intersect(vertical, out), 2);
    EXPECT_TRUE(NearPoint(out[0], CPoint2D(0, 2), 1e-6) ||
                NearPoint(out[0], CPoint2D(0, -2), 1e-6));

    // A circle of radius 3 does cross an ellipse with half-axes 4 and 2, yet the result is 0 in
    // both call orders: pairs of curves with a true ellipse among them are not computed.
    CEllipseEntity circle(settings, CPoint2D(0, 0), 3.0);
    CArcEntity arc(settings, CPoint2D(0, 0), 3, 0, kPi);
    // The two line crossings are still in the list and would spoil the final check that it is
    // empty.
    out.RemoveAll();
    EXPECT_EQ(ellipse.Intersect(circle, out), 0);
    EXPECT_EQ(circle.Intersect(ellipse, out), 0);
    EXPECT_EQ(ellipse.Intersect(arc, out), 0);
    EXPECT_EQ(arc.Intersect(ellipse, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

// The point (2, 2) is equally far from (0, 1) and (1, 0), so the order of the candidates decides,
// and changing that order would change where the cursor snaps. The centre is a candidate too and
// wins for (0.1, 0.2).
TEST(CEllipseEntity, SnapPrefersTheEarlierOfEquallyNearQuadrants) {
    CEllipseEntity circle(settings, CPoint2D(0, 0), 1.0);
    struct Case {
        const char* name;
        CPoint2D p, snap;
    } cases[] = {
        {"between top and right: top is listed first", {2, 2}, {0, 1}},
        {"between bottom and left: bottom first", {-2, -2}, {0, -1}},
        {"near the centre", {0.1, 0.2}, {0, 0}},
        {"right", {3, 0.1}, {1, 0}},
    };
    for (const Case& c : cases) {
        CPoint2D out;
        circle.NearestSnapPoint(c.p, out);
        EXPECT_TRUE(NearPoint(out, c.snap, 1e-12)) << c.name;
    }
    // Rotated ellipse: the quadrant points turn with it.
    CEllipseEntity turned(settings, CPoint2D(0, 0), 2.0, 0.5, kHalfPi);
    CPoint2D out;
    turned.NearestSnapPoint(CPoint2D(0, 3), out);
    EXPECT_TRUE(NearPoint(out, CPoint2D(0, 2), 1e-9));
}

// The 5.7 left after eight full patterns is shorter than a dash of 10, so it is drawn as a ninth
// piece that runs up to the starting point. A scale of 0 gives no usable pattern, and the circle
// is drawn as one solid piece.
TEST(CEllipseEntity, DashedCircleStartsAtTheMajorAxisAndCloses) {
    CLinetype dashed("DASHED", "", "10, -5");
    struct Case {
        const char* name;
        CLinetype* linetype;
        double scale;
        int pieces;
    } cases[] = {
        // radius 20: circumference 125.7 = 8 patterns of 15 and a 5.7 dash.
        {"dashed", &dashed, 1.0, 9},
        {"continuous", LinetypeContinuous(), 1.0, 1},
        {"scale 0", &dashed, 0.0, 1},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        scene.settings.linetypeScale = c.scale;
        scene.rc.drawLinetype = c.linetype;
        CEllipseEntity circle(settings, CPoint2D(50, 50), 20.0);
        circle.Draw(scene.rc);
        EXPECT_EQ(static_cast<int>(scene.dc.shapes.size()), c.pieces) << c.name;
        ASSERT_FALSE(scene.dc.shapes.empty());
        // Drawing starts at the end of the major axis, (70, 50) in the drawing, which is 20 to the
        // right of the centre. The scene records it as the device point (71, 51).
        EXPECT_EQ(scene.dc.shapes.front().points.front(), (POINT{71, 51})) << c.name;
    }
}
