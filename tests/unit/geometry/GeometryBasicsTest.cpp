/*
 * Pins down the geometry helpers that other code builds on: point equality and addition, list
 * order, the shortened pi constants, distances, angles, box tests and rounding. Each test stands
 * alone and shares no state with the others. The larger tests walk a table of named cases, and
 * SCOPED_TRACE adds the case name to a failure. The constants matter beyond their own test,
 * because the NormalizeAngle cases take kTwoPi, not 2 * M_PI, as the full turn.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "geometry/Geometry.h"
#include "geometry/Point2D.h"
#include "geometry/PointList.h"

namespace {

TEST(Point2DTest, EqualityNeedsBothCoordinates) {
    const CPoint2D p(1.5, -2.0);
    EXPECT_TRUE(p == CPoint2D(1.5, -2.0));
    // A difference of 1e-10 in one coordinate already makes two points unequal, so comparison has
    // no tolerance of that size. Tests that use EXPECT_EQ on points rely on this.
    EXPECT_TRUE(p != CPoint2D(1.5, -2.0000000001));
    EXPECT_TRUE(p != CPoint2D(1.4999999999, -2.0));
    EXPECT_EQ(CPoint2D(), CPoint2D(0.0, 0.0));
}

TEST(Point2DTest, PlusEqualsAddsBothCoordinatesInPlace) {
    CPoint2D p(1.0, 2.0);
    CPoint2D& ref = (p += CPoint2D(0.5, -4.0));
    // Comparing addresses shows that += returns the point itself and not a copy, so calls can be
    // chained.
    EXPECT_EQ(&ref, &p);
    EXPECT_EQ(p, CPoint2D(1.5, -2.0));
}

TEST(PointListTest, KeepsAppendOrder) {
    CPointList list;
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(CPoint2D(1, 1));
    list.AddTail(CPoint2D(2, 2));
    // Repeats the first point on purpose: the list must keep duplicates, giving a count of 3.
    list.AddTail(CPoint2D(1, 1));
    // ASSERT ends the test here on a wrong count, so the indexing below stays within the list.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0], CPoint2D(1, 1));
    EXPECT_EQ(list[1], CPoint2D(2, 2));
    EXPECT_EQ(list[2], CPoint2D(1, 1));
    double sumX = 0.0;
    for (const CPoint2D& p : list) {
        sumX += p.x;
    }
    EXPECT_EQ(sumX, 4.0);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(GeometryConstantsTest, AreTruncatedBelowTheLibraryPi) {
    // Strictly less: the constant stops at 14 decimals, about 6e-15 below 2 * M_PI. An angle of 2
    // * M_PI therefore reduces to that small remainder and not to 0.
    EXPECT_LT(kTwoPi, 2.0 * M_PI);
    EXPECT_LT(kPi, M_PI);
    EXPECT_LT(kHalfPi, M_PI / 2.0);
    EXPECT_EQ(kTwoPi, 6.28318530717958);
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_EQ(kHalfPi, 1.570796326794895);
}

TEST(DistanceTest, BothFormsAgree) {
    EXPECT_EQ(Distance(CPoint2D(1, 2), CPoint2D(4, 6)), 5.0);
    EXPECT_EQ(Distance(1, 2, 4, 6), 5.0);
    EXPECT_EQ(Distance(CPoint2D(-3, 0), CPoint2D(-3, 0)), 0.0);
}

TEST(AngleTest, EqualPointsAndOriginGiveZero) {
    EXPECT_EQ(AngleOf(CPoint2D(2, 3), CPoint2D(2, 3)), 0.0);
    EXPECT_EQ(SafeAtan2(0.0, 0.0), 0.0);
    // std::atan2(-0.0, -0.0) gives -pi, so negative zeros need their own check that the origin
    // yields 0.
    EXPECT_EQ(SafeAtan2(-0.0, -0.0), 0.0);
    EXPECT_DOUBLE_EQ(AngleOf(CPoint2D(1, 1), CPoint2D(1, 3)), M_PI / 2.0);
    // The direction from (1, 1) to (0, 0) is (-1, -1), which gives -3 pi / 4: angles come back
    // signed, not reduced to [0, kTwoPi).
    EXPECT_DOUBLE_EQ(AngleOf(CPoint2D(1, 1), CPoint2D(0, 0)), -3.0 * M_PI / 4.0);
    EXPECT_DOUBLE_EQ(SafeAtan2(-1.0, 0.0), -M_PI / 2.0);
}

TEST(NormalizeAngleTest, ReducesIntoOneTurn) {
    struct Case {
        const char* name;
        double in;
        double expected;
    };
    const Case cases[] = {
        {"negative", -0.5, 6.28318530717958 - 0.5},
        {"full turn", kTwoPi, 0.0},
        {"zero", 0.0, 0.0},
        {"above one turn", 7.0, 7.0 - kTwoPi},
        {"below minus one turn", -7.0, -7.0 + 2.0 * kTwoPi},
        {"library two pi is not a full turn", 2.0 * M_PI, 2.0 * M_PI - kTwoPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double r = NormalizeAngle(c.in);
        EXPECT_DOUBLE_EQ(r, c.expected);
        EXPECT_GE(r, 0.0);
        // The range is half open: a full turn comes back as 0, never as kTwoPi. For example, -7.0
        // needs two turns added and ends near 5.566.
        EXPECT_LT(r, kTwoPi);
    }
}

TEST(PointInBoxTest, InclusiveInEitherCornerOrder) {
    struct Case {
        const char* name;
        CPoint2D p;
        bool inside;
    };
    const Case cases[] = {
        {"interior", {1, 1}, true},     {"corner", {0, 2}, true},
        {"edge", {3, 1.5}, true},       {"left of box", {-0.1, 1}, false},
        {"above box", {1, 2.1}, false}, {"outside in y only", {1, -1}, false},
    };
    const CPoint2D a(0, 0), b(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInBox(a, b, c.p), c.inside);
        EXPECT_EQ(PointInBox(b, a, c.p), c.inside);
        // Passes the other diagonal, (0, 2) and (3, 0), so x and y must each be put in order
        // separately; swapping whole corners would not be enough.
        EXPECT_EQ(PointInBox(CPoint2D(a.x, b.y), CPoint2D(b.x, a.y), c.p), c.inside);
    }
}

TEST(SnapToGridTest, RoundsSymmetricallyAboutTheOrigin) {
    struct Case {
        const char* name;
        CPoint2D in;
        double step;
        CPoint2D expected;
    };
    const Case cases[] = {
        {"half a step rounds towards zero", {-3.5, 2.5}, 1.0, {-3, 2}},
        {"zero step leaves the point", {1.2, -7.9}, 0.0, {1.2, -7.9}},
        {"above half rounds away from zero", {-3.7, 3.7}, 1.0, {-4, 4}},
        {"below half rounds towards zero", {-3.2, 3.2}, 1.0, {-3, 3}},
        {"negative step acts as its magnitude", {1.3, -1.3}, -0.5, {1.5, -1.5}},
        {"exact half of a fractional step", {0.75, -0.75}, 0.5, {0.5, -0.5}},
        {"coarse step", {24.0, -26.0}, 10.0, {20, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SnapToGrid changes its argument in place, so each case works on a copy. Ties go towards
        // zero: 0.75 with step 0.5 is 1.5 steps and becomes 0.5.
        CPoint2D p = c.in;
        SnapToGrid(p, c.step);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y);
    }
}

// The expected values fit adding half a step, keeping the integer part and flooring the fraction
// to the step. So -1.2371 becomes -1.2321, which is -2 + 0.7679, and ends at -1.24. With step 5,
// 12 becomes 14.5 and ends at 14, which is not a multiple of 5.
TEST(RoundToStepTest, RoundsTheFractionOnly) {
    struct Case {
        const char* name;
        double v;
        double step;
        double expected;
    };
    const Case cases[] = {
        {"hundredths down", 1.2345, 0.01, 1.23},
        {"negative hundredths up in magnitude", -1.2371, 0.01, -1.24},
        {"step above one keeps floor of v plus half step", 12.0, 5.0, 14.0},
        {"half step nearest multiple", 0.74, 0.5, 0.5},
        {"tie rounds up", 2.25, 0.5, 2.5},
        {"negative step acts as its magnitude", 3.14159, -0.1, 3.1},
        {"carry into the integer part", 1.996, 0.01, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RoundToStep(c.v, c.step), c.expected, 1e-12);
    }
}

} // namespace
