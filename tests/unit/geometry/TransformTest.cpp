/*
 * Checks scaling about a base point, rotation about a centre and the nearest point on a segment.
 * Apply changes the point it is given in place, so the tests work on a copy and then undo the
 * change with ApplyInverse or with the rotation from Inverse. Rotations store the cosine and sine
 * next to the angle, and the tests check that the three agree after each kind of construction.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "geometry/Geometry.h"
#include "geometry/Rotation2D.h"
#include "geometry/Transform2D.h"

namespace {

// A failure in here is reported at these lines, not at the caller's, so table-driven tests name
// the case with SCOPED_TRACE first.
void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tol = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST(Transform2DTest, ConstructorsSetBaseAndFactors) {
    struct Case {
        const char* name;
        CTransform2D t;
        CPoint2D base;
        double sx, sy;
    };
    // A default transform has both factors 0, so it is not the identity. A single factor is used
    // for both axes.
    const Case cases[] = {
        {"default", CTransform2D(), {0, 0}, 0, 0},
        {"factors about origin", CTransform2D(2, 3), {0, 0}, 2, 3},
        {"base point", CTransform2D(CPoint2D(1, -1), 2, 3), {1, -1}, 2, 3},
        {"base coordinates", CTransform2D(1, -1, 2, 3), {1, -1}, 2, 3},
        {"uniform", CTransform2D(4), {0, 0}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing a copy checks the constructor and the copying at once.
        const CTransform2D copy(c.t);
        EXPECT_EQ(copy.base, c.base);
        EXPECT_EQ(copy.sx, c.sx);
        EXPECT_EQ(copy.sy, c.sy);
    }
}

TEST(Transform2DTest, ScalesAboutBaseAndInverts) {
    const CTransform2D t(CPoint2D(2, 1), 3, -2);
    CPoint2D p(4, 5);
    t.Apply(p);
    // Only the offset from the base is scaled: 2 + (4 - 2) * 3 = 8 and 1 + (5 - 1) * -2 = -7.
    EXPECT_EQ(p, CPoint2D(8, -7));
    t.ApplyInverse(p);
    EXPECT_EQ(p, CPoint2D(4, 5));

    CPoint2D base(2, 1);
    t.Apply(base);
    EXPECT_EQ(base, CPoint2D(2, 1));
}

TEST(Rotation2DTest, ConstructorsCacheCosineAndSine) {
    const CRotation2D def;
    EXPECT_EQ(def.centre, CPoint2D(0, 0));
    EXPECT_EQ(def.angle, 0.0);
    EXPECT_EQ(def.cosA, 1.0);
    EXPECT_EQ(def.sinA, 0.0);

    const CRotation2D byCoords(1, 2, 0.7);
    EXPECT_EQ(byCoords.centre, CPoint2D(1, 2));
    // Exact equality holds because both sides are the cosine of the same double.
    EXPECT_EQ(byCoords.cosA, std::cos(0.7));
    EXPECT_EQ(byCoords.sinA, std::sin(0.7));

    // The angle is the direction from the centre to the second point: (-1, 1) points to 135
    // degrees, or 3 pi / 4.
    const CRotation2D through(CPoint2D(1, 1), CPoint2D(0, 2));
    EXPECT_DOUBLE_EQ(through.angle, 3.0 * M_PI / 4.0);
    EXPECT_EQ(through.cosA, std::cos(through.angle));
    EXPECT_EQ(through.sinA, std::sin(through.angle));

    // With both points equal there is no direction, and the angle is 0.
    const CRotation2D throughCentre(CPoint2D(1, 1), CPoint2D(1, 1));
    EXPECT_EQ(throughCentre.angle, 0.0);
}

TEST(Rotation2DTest, RotatesCounterClockwiseAboutCentre) {
    struct Case {
        const char* name;
        CRotation2D r;
        CPoint2D in;
        CPoint2D expected;
    };
    // In the half turn the offset from (-1, 0) to (1, 3) is (2, 3). It becomes (-2, -3), which
    // puts the point at (-3, -3).
    const Case cases[] = {
        {"quarter turn", CRotation2D(CPoint2D(1, 1), kHalfPi), {2, 1}, {1, 2}},
        {"half turn", CRotation2D(-1, 0, kPi), {1, 3}, {-3, -3}},
        {"negative angle", CRotation2D(CPoint2D(0, 0), -kHalfPi), {0, 2}, {2, 0}},
        {"centre stays", CRotation2D(CPoint2D(5, -2), 1.1), {5, -2}, {5, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D p = c.in;
        c.r.Apply(p);
        ExpectNear(p, c.expected);
    }
}

TEST(Rotation2DTest, InverseNegatesAngleAndUndoesApply) {
    const CRotation2D r(CPoint2D(3, -1), 0.9);
    const CRotation2D inv = r.Inverse();
    EXPECT_EQ(inv.centre, r.centre);
    EXPECT_EQ(inv.angle, -0.9);
    EXPECT_EQ(inv.cosA, std::cos(-0.9));
    EXPECT_EQ(inv.sinA, std::sin(-0.9));

    CPoint2D p(7.5, 2.25);
    r.Apply(p);
    // A rotation must keep the distance to its centre, whatever the angle.
    EXPECT_NEAR(Distance(p, r.centre), Distance(CPoint2D(7.5, 2.25), r.centre), 1e-12);
    inv.Apply(p);
    ExpectNear(p, CPoint2D(7.5, 2.25));
}

TEST(NearestPointOnSegmentTest, ClampsToTheSegment) {
    struct Case {
        const char* name;
        CPoint2D a, b, p;
        CPoint2D expected;
    };
    // In the diagonal case the foot lies halfway along, at (3, 3). The segment of zero length has
    // no direction to project on, so its single point is the answer, 5 away from (4, 6).
    const Case cases[] = {
        {"interior projection", {0, 0}, {4, 0}, {1, 3}, {1, 0}},
        {"before start", {0, 0}, {4, 0}, {-2, 1}, {0, 0}},
        {"beyond end", {0, 0}, {4, 0}, {6, -1}, {4, 0}},
        {"diagonal", {1, 1}, {5, 5}, {1, 5}, {3, 3}},
        {"point on segment", {2, -1}, {2, 3}, {2, 0.5}, {2, 0.5}},
        {"reversed direction", {4, 0}, {0, 0}, {3, -2}, {3, 0}},
        {"degenerate segment", {1, 2}, {1, 2}, {4, 6}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D out;
        const double d = NearestPointOnSegment(c.a, c.b, c.p, out);
        ExpectNear(out, c.expected, 1e-12);
        EXPECT_NEAR(d, Distance(c.p, c.expected), 1e-12);
    }
}

} // namespace
