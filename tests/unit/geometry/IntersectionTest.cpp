/*
 * Checks where segments, lines, circles and arcs meet: how many points are found, where they lie
 * and in which order. Most tests run a table of named cases, require the count first and then
 * compare points by index, so a changed order fails as well. Line and circle functions write to a
 * two-element array, while the arc functions append to a CPointList. Many cases sit just inside or
 * just outside a tolerance, such as 5e-13 against 1e-9.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "geometry/Geometry.h"

namespace {

// The default tolerance suits results computed in double. The line-circle and circle-circle tables
// pass 1e-6, as a root there may carry only single precision.
void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tol = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Collinear segments meet only if they touch at a single end point; a shared stretch gives no
// result, even when both are treated as infinite lines. A segment of zero length counts as a point
// and is found only if it lies on the other segment. With infinite set, y = x and x + y = 3 meet
// at (1.5, 1.5), outside both segments.
TEST(IntersectSegmentsTest, Cases) {
    struct Case {
        const char* name;
        CPoint2D p1, p2, p3, p4;
        bool infinite;
        bool found;
        CPoint2D expected;
    };
    const Case cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, false, true, {1, 1}},
        {"T junction", {0, 0}, {2, 0}, {1, 0}, {1, 5}, false, true, {1, 0}},
        {"beyond the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, false, {}},
        {"beyond the segments as lines", {0, 0}, {1, 1}, {3, 0}, {2, 1}, true, true, {1.5, 1.5}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, {}},
        {"collinear overlapping as lines", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true, false, {}},
        {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {3, 0}, false, true, {1, 0}},
        {"collinear sharing first points", {1, 0}, {0, 0}, {1, 0}, {3, 0}, false, true, {1, 0}},
        {"collinear sharing last points", {0, 0}, {1, 1}, {3, 3}, {1, 1}, false, true, {1, 1}},
        {"same segment reversed", {0, 0}, {1, 1}, {1, 1}, {0, 0}, false, false, {}},
        {"parallel apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, {}},
        {"all four equal", {2, 3}, {2, 3}, {2, 3}, {2, 3}, false, true, {2, 3}},
        {"first is a point on the second", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, true, {1, 1}},
        {"first is a point in the box, off the line",
         {1, 1.5},
         {1, 1.5},
         {0, 0},
         {2, 2},
         false,
         false,
         {}},
        {"second is a point on the first", {0, 4}, {0, 0}, {0, 1}, {0, 1}, false, true, {0, 1}},
        {"second is a point off the first", {0, 4}, {0, 0}, {1, 1}, {1, 1}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel makes a result that was reported but never written fail the comparison. On
        // a miss the value of out is not checked, so callers can't rely on it.
        CPoint2D out(-99, -99);
        EXPECT_EQ(IntersectSegments(c.p1, c.p2, c.p3, c.p4, out, c.infinite), c.found);
        if (c.found) {
            ExpectNear(out, c.expected);
        }
    }
}

// The two points define an infinite line: (-9, 3) and (-8, 3) both lie outside the circle of
// radius 5, yet the line meets it twice, at x = +-sqrt(25 - 9) = +-4. In the secant cases the
// point further along from p1 to p2 comes first. Two equal points are treated as a point that is
// either on the circle or not.
TEST(IntersectLineCircleTest, Cases) {
    struct Case {
        const char* name;
        CPoint2D p1, p2, centre;
        double r;
        std::vector<CPoint2D> expected;
    };
    const Case cases[] = {
        {"horizontal secant, +root first", {-9, 3}, {-8, 3}, {0, 0}, 5, {{4, 3}, {-4, 3}}},
        {"off-centre secant", {0, 5}, {1, 5}, {2, 2}, 5, {{6, 5}, {-2, 5}}},
        {"sloped secant", {-1, -1}, {0, 0}, {0, 0}, std::sqrt(2.0), {{1, 1}, {-1, -1}}},
        {"tangent", {0, 5}, {2, 5}, {0, 0}, 5, {{0, 5}}},
        {"miss", {0, 6}, {2, 6}, {0, 0}, 5, {}},
        {"vertical secant", {3, 10}, {3, 20}, {0, 0}, 5, {{3, 4}, {3, -4}}},
        {"single point on the circle", {3, 4}, {3, 4}, {0, 0}, 5, {{3, 4}}},
        {"single point off the circle", {3, 4.5}, {3, 4.5}, {0, 0}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D out[2];
        const int n = IntersectLineCircle(c.p1, c.p2, c.centre, c.r, out);
        // Must stop on a wrong count, because the loop below indexes the expected points by n.
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) {
            ExpectNear(out[i], c.expected[i], 1e-6);
        }
    }
}

// The second call is the first with x and y exchanged in the points and the centre. Exact
// comparison demands the same numbers and the same order, so the vertical path may not round
// differently from the horizontal one.
TEST(IntersectLineCircleTest, VerticalLineMirrorsTheHorizontalCase) {
    const CPoint2D centre(1.25, -0.5);
    CPoint2D horizontal[2];
    CPoint2D vertical[2];
    ASSERT_EQ(IntersectLineCircle(CPoint2D(-3, 0.7), CPoint2D(2, 0.7), centre, 2.3, horizontal), 2);
    ASSERT_EQ(IntersectLineCircle(CPoint2D(0.7, -3), CPoint2D(0.7, 2), CPoint2D(-0.5, 1.25), 2.3,
                                  vertical),
              2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vertical[i], CPoint2D(horizontal[i].y, horizontal[i].x));
    }
}

TEST(IntersectLineCircleTest, RootIsRoundedToSinglePrecision) {
    // Line y = 1 through the unit-2 circle: exact roots are +-sqrt(3).
    CPoint2D out[2];
    ASSERT_EQ(IntersectLineCircle(CPoint2D(0, 1), CPoint2D(1, 1), CPoint2D(0, 0), 2.0, out), 2);
    const double singleRoot = static_cast<float>(std::sqrt(3.0));
    // Guards the test itself: the float and double roots differ by about 3e-8, so the next two
    // checks can tell them apart.
    EXPECT_NE(singleRoot, std::sqrt(3.0));
    EXPECT_EQ(out[0].x, singleRoot);
    EXPECT_EQ(out[1].x, -singleRoot);
}

// With radius 5 and centres 8 apart, the chord crosses halfway at 4 and reaches sqrt(25 - 16) = 3
// to each side. Touching circles, with distance 4 = 2 + 2, give one point and not two equal ones.
// The first point is not on a fixed side of the line between centres: it is on the left in the
// horizontal case and on the right in the vertical one.
TEST(IntersectCirclesTest, Cases) {
    struct Case {
        const char* name;
        CPoint2D c1;
        double r1;
        CPoint2D c2;
        double r2;
        std::vector<CPoint2D> expected;
    };
    const Case cases[] = {
        {"centres on a horizontal", {0, 0}, 5, {8, 0}, 5, {{4, 3}, {4, -3}}},
        {"centres on a vertical", {0, 0}, 5, {0, 8}, 5, {{3, 4}, {-3, 4}}},
        {"general position", {0, 0}, 5, {7, 1}, 5, {{4, -3}, {3, 4}}},
        {"touching outside", {0, 0}, 2, {4, 0}, 2, {{2, 0}}},
        {"apart", {0, 0}, 1, {4, 0}, 2, {}},
        {"one inside the other", {0, 0}, 5, {1, 1}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint2D out[2];
        const int n = IntersectCircles(c.c1, c.r1, c.c2, c.r2, out);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) {
            ExpectNear(out[i], c.expected[i], 1e-6);
        }
    }
}

TEST(IntersectSegmentArcTest, Cases) {
    const double endOf43 = std::atan2(3.0, 4.0); // angle of (4, 3) about the origin
    // The largest double below 4, which puts the segment's end a single rounding step short of the
    // meeting point.
    const double justBelow4 = std::nextafter(4.0, 0.0);
    struct Case {
        const char* name;
        CPoint2D p1, p2;
        double start, end;
        std::vector<CPoint2D> expected;
    };
    // All arcs lie on the circle of radius 5 about the origin and run counter-clockwise from start
    // to end, so -1 to 1 passes through angle zero. Both the segment's box and the arc's end
    // forgive rounding errors but not a gap of 1e-9.
    const Case cases[] = {
        {"line crossing the upper half", {-10, 3}, {10, 3}, 0, kPi, {{4, 3}, {-4, 3}}},
        {"only the part of the arc that exists", {-10, 3}, {10, 3}, 0, kHalfPi, {{4, 3}}},
        {"arc across angle zero", {4, -10}, {4, 10}, -1, 1, {{4, 3}, {4, -3}}},
        {"segment stops short of the circle", {0, 3}, {3.9, 3}, 0, kPi, {}},
        // The computed point (4, 3) lies one ulp outside the segment's box.
        {"segment end one ulp short of the arc end", {0, 3}, {justBelow4, 3}, 0, endOf43, {{4, 3}}},
        {"segment end 1e-9 short", {0, 3}, {4 - 1e-9, 3}, 0, kPi, {}},
        {"arc end just before the point", {0, 3}, {10, 3}, 0, endOf43 - 5e-13, {{4, 3}}},
        {"arc end clearly before the point", {0, 3}, {10, 3}, 0, endOf43 - 1e-9, {}},
        // Below the start the angle has already gone round a full turn, so only the end of
        // the arc has a tolerance.
        {"arc start just after the point", {0, 3}, {10, 3}, endOf43 + 5e-13, 2, {}},
        {"arc start exactly at the point", {0, 3}, {10, 3}, endOf43, 2, {{4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList out;
        out.AddTail(CPoint2D(-99, -99)); // results go after what is already there
        const int n = IntersectSegmentArc(c.p1, c.p2, CPoint2D(0, 0), 5, c.start, c.end, out);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        // One more than n, since the sentinel added above must survive: the function appends and
        // never clears the list.
        ASSERT_EQ(out.GetCount(), n + 1);
        EXPECT_EQ(out[0], CPoint2D(-99, -99));
        for (int i = 0; i < n; ++i) {
            ExpectNear(out[i + 1], c.expected[i]);
        }
    }
}

TEST(IntersectArcsTest, DifferentCentres) {
    // Circles of radius 5 about (0,0) and (8,0) meet at (4, 3) and (4, -3).
    const CPoint2D c1(0, 0), c2(8, 0);
    // The same upper point (4, 3) has a different angle about each centre, about 0.644 from the
    // first and 2.498 from the second, so each arc must be tested with its own.
    const double upper1 = std::atan2(3.0, 4.0);
    const double upper2 = std::atan2(3.0, -4.0);
    struct Case {
        const char* name;
        double start1, end1, start2, end2;
        std::vector<CPoint2D> expected;
    };
    // Unlike IntersectSegmentArc, a start 5e-13 past the point still finds it here, while 1e-9
    // does not. Angles may lie outside one turn: 2 - kTwoPi to 3 means the same arc as 2 to 3.
    const Case cases[] = {
        {"both points", -1, 1, 2, 4.5, {{4, 3}, {4, -3}}},
        {"second arc holds only the upper point", -1, 1, 2, 3, {{4, 3}}},
        {"first arc holds only the lower point", 5, 6.2, 0, kTwoPi - 0.1, {{4, -3}}},
        {"disjoint", 1, 2, 2, 3, {}},
        {"start just after the point is snapped", upper1 + 5e-13, 1, 2, 3, {{4, 3}}},
        {"start clearly after the point", upper1 + 1e-9, 1, 2, 3, {}},
        {"second start just after the point", -1, 1, upper2 + 5e-13, 3, {{4, 3}}},
        {"angles given outside one turn", -1 + kTwoPi, 1 + kTwoPi, 2 - kTwoPi, 3, {{4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList out;
        const int n = IntersectArcs(c1, 5, c.start1, c.end1, c2, 5, c.start2, c.end2, out);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        ASSERT_EQ(out.GetCount(), n);
        for (int i = 0; i < n; ++i) {
            ExpectNear(out[i], c.expected[i], 1e-6);
        }
    }
}

// Arcs with one centre and one radius lie on the same circle, so they have separate meeting points
// only where one ends and the other starts. If they also overlap, nothing is reported: 0 to 4 and
// 4 to 3 share the end at 4, but the second goes round through zero and covers 0 to 3 again. Equal
// start and end angles mean an empty arc, not a full circle.
TEST(IntersectArcsTest, SameCentreMeetsOnlyAtSharedEnds) {
    const CPoint2D c(1, 2);
    const double r = 3;
    // Uses the first arc's radius only, which is enough because the case with different radii
    // expects no points.
    auto at = [&](double a) { return CPoint2D(c.x + r * std::cos(a), c.y + r * std::sin(a)); };
    struct Case {
        const char* name;
        double r2;
        double start1, end1, start2, end2;
        std::vector<CPoint2D> expected;
    };
    const Case cases[] = {
        {"complementary arcs meet at both ends", r, 0, kHalfPi, kHalfPi, 0, {at(0), at(kHalfPi)}},
        {"second follows the first", r, 0, 1, 1, 2, {at(1)}},
        {"first follows the second", r, 1, 2, 0, 1, {at(1)}},
        {"follows across angle zero", r, -1, 0, 0, 2, {at(0)}},
        {"shared end but the arcs overlap", r, 0, 4, 4, 3, {}},
        {"overlapping without shared end", r, 0, 2, 1, 3, {}},
        {"different radii", r + 1, 0, 1, 1, 2, {}},
        {"first arc empty", r, 1, 1, 1, 2, {}},
        {"second arc empty", r, 0, 1, 1, 1, {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        CPointList out;
        const int n = IntersectArcs(c, r, cs.start1, cs.end1, c, cs.r2, cs.start2, cs.end2, out);
        ASSERT_EQ(n, static_cast<int>(cs.expected.size()));
        // The list starts empty here, so its count must equal the returned number exactly.
        ASSERT_EQ(out.GetCount(), n);
        for (int i = 0; i < n; ++i) {
            ExpectNear(out[i], cs.expected[i]);
        }
    }
}

} // namespace
