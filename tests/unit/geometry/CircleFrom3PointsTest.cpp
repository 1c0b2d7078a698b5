/*
 * Checks a function that turns three points into a circle by writing through its own arguments. On
 * success the middle argument becomes the centre, and the outer two become arc ends that run
 * counter-clockwise through the former middle point. On failure the function returns false and the
 * arguments must keep their values. Both tests therefore work on copies and compare them with the
 * untouched table row.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "geometry/Geometry.h"

namespace {

TEST(CircleFrom3PointsTest, FindsCentreAndOrdersEndsCounterClockwise) {
    struct Case {
        const char* name;
        CPoint2D p1, p2, p3;
        CPoint2D centre;
        bool swapsEnds;
    };
    const Case cases[] = {
        {"upper half, already counter-clockwise", {1, 0}, {0, 1}, {-1, 0}, {0, 0}, false},
        {"lower half, counter-clockwise", {-1, 0}, {0, -1}, {1, 0}, {0, 0}, false},
        {"clockwise input is reordered", {-1, 0}, {0, 1}, {1, 0}, {0, 0}, true},
        {"off-origin circle", {8, -2}, {3, 3}, {-2, -2}, {3, -2}, false},
        // The second bisector runs opposite to the first here (a1 = -a2).
        {"opposite bisector directions", {0, 0}, {1, -1}, {0, -2}, {0, -1}, true},
        {"opposite bisector directions mirrored", {0, 0}, {-1, -1}, {0, -2}, {0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D p1 = c.p1, p2 = c.p2, p3 = c.p3;
        ASSERT_TRUE(CircleFrom3Points(p1, p2, p3));
        EXPECT_NEAR(p2.x, c.centre.x, 1e-12);
        EXPECT_NEAR(p2.y, c.centre.y, 1e-12);
        // The ends are compared exactly, without a tolerance, because they may be exchanged but
        // not recomputed.
        EXPECT_EQ(p1, c.swapsEnds ? c.p3 : c.p1);
        EXPECT_EQ(p3, c.swapsEnds ? c.p1 : c.p3);

        // The counter-clockwise arc from p1 to p3 must pass through the middle point.
        const double start = NormalizeAngle(AngleOf(p2, p1));
        // Angles wrap, so end and mid are lifted by a turn where they fall behind start. For the
        // lower half, start is pi, end goes from 0 to 2pi, and mid at 3pi/2 lies between them.
        double end = NormalizeAngle(AngleOf(p2, p3));
        double mid = NormalizeAngle(AngleOf(p2, c.p2));
        if (end <= start) {
            end += kTwoPi;
        }
        if (mid < start) {
            mid += kTwoPi;
        }
        EXPECT_LT(mid, end);
    }
}

TEST(CircleFrom3PointsTest, RejectsDegenerateInputAndLeavesArgumentsUnchanged) {
    struct Case {
        const char* name;
        CPoint2D p1, p2, p3;
    };
    const Case cases[] = {
        {"collinear, same direction", {0, 0}, {1, 1}, {2, 2}},
        {"collinear, doubling back", {0, 0}, {2, 0}, {1, 0}},
        {"collinear along -X with a signed zero", {2, 0}, {1, 0}, {0, -0.0}},
        {"first two coincide", {1, 1}, {1, 1}, {2, 3}},
        {"last two coincide", {1, 1}, {2, 3}, {2, 3}},
        {"ends coincide", {1, 1}, {2, 3}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D p1 = c.p1, p2 = c.p2, p3 = c.p3;
        EXPECT_FALSE(CircleFrom3Points(p1, p2, p3));
        // Exact equality also catches a centre half written into p2 before the refusal.
        EXPECT_EQ(p1, c.p1);
        EXPECT_EQ(p2, c.p2);
        EXPECT_EQ(p3, c.p3);
    }
}

} // namespace
