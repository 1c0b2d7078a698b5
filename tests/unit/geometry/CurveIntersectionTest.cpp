/*
 * Intersects pairs of segments, arcs, circles and ellipses and compares the crossings with points
 * worked out by hand. A table covers crossing, touching, missing and parallel pairs, with either
 * curve optionally extended past its ends. One shared helper checks each row, both the points and
 * the parameters reported for them on the two curves. A last test fixes the parameter convention
 * for an extended arc, which the table leaves open because it only asks that the parameter leads
 * back to the point.
 */
#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double kS3 = std::sqrt(3.0);

struct Case {
    const char* name;
    CCurve2D a, b;
    // With a flag set, crossings beyond that curve's own ends count as well. The diagonal to (4,4)
    // meets x = 6 at (6,6) only when it is extended.
    bool extendA, extendB;
    std::vector<CPoint2D> points;
};

// Every point found is expected and every expected point found, in any
// order; each point's parameters give it back on both curves.
void ExpectCrossings(const Case& c) {
    const std::vector<CCurveCrossing> got = IntersectCurves(c.a, c.b, c.extendA, c.extendB);
    // The expected points of a row lie much further apart than the matching tolerance, so equal
    // counts plus a match for each one rule out extra and repeated crossings. A failed ASSERT
    // leaves just this helper, and the remaining rows still run.
    ASSERT_EQ(got.size(), c.points.size()) << c.name;
    for (const CPoint2D& want : c.points) {
        const auto hit = std::find_if(got.begin(), got.end(), [&](const CCurveCrossing& x) {
            return Distance(x.point, want) < 1e-7;
        });
        // This has to come before hit is dereferenced below.
        ASSERT_NE(hit, got.end()) << c.name << ": (" << want.x << ", " << want.y << ")";
        // On an extended curve the parameter may leave 0 to 1: (6,6) on the segment from (0,0) to
        // (4,4) is at 1.5.
        EXPECT_LT(Distance(c.a.PointAt(hit->ua), want), 1e-7) << c.name;
        EXPECT_LT(Distance(c.b.PointAt(hit->ub), want), 1e-7) << c.name;
    }
}

TEST(CurveIntersectionTest, Cases) {
    const CCurve2D diagonal = CCurve2D::Segment({0, 0}, {4, 4});
    const CCurve2D circle5 = CCurve2D::Circle({0, 0}, 5);
    // x^2/16 + y^2/4 = 1
    const CCurve2D ellipse = CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kTwoPi);
    // A touching pair must give one point, not two nearly equal ones, and parallel or concentric
    // pairs must give none even when extended. The expected values follow from the equations. For
    // the ellipse against the circle of radius 3, x^2 + 4y^2 = 16 minus x^2 + y^2 = 9 gives 3y^2 =
    // 7, so y^2 = 7/3 and x^2 = 20/3. For the line x = 2, 4/16 + y^2/4 = 1 gives y^2 = 3.
    const Case cases[] = {
        {"segments crossing", diagonal, CCurve2D::Segment({0, 4}, {4, 0}), false, false, {{2, 2}}},
        {"segments apart", diagonal, CCurve2D::Segment({5, 0}, {6, -1}), false, false, {}},
        {"segments apart, the first extended",
         diagonal,
         CCurve2D::Segment({6, 0}, {6, 8}),
         true,
         false,
         {{6, 6}}},
        {"parallel segments", diagonal, CCurve2D::Segment({1, 0}, {5, 4}), true, true, {}},
        {"line through a circle",
         CCurve2D::Segment({-10, 3}, {10, 3}),
         circle5,
         false,
         false,
         {{-4, 3}, {4, 3}}},
        {"line tangent to a circle",
         CCurve2D::Segment({-10, 5}, {10, 5}),
         circle5,
         false,
         false,
         {{0, 5}}},
        {"line missing a circle", CCurve2D::Segment({-10, 6}, {10, 6}), circle5, true, true, {}},
        {"line ending inside a circle",
         CCurve2D::Segment({0, 3}, {10, 3}),
         circle5,
         false,
         false,
         {{4, 3}}},
        {"line against the upper half circle",
         CCurve2D::Segment({3, -10}, {3, 10}),
         CCurve2D::Arc({0, 0}, 5, 0, kPi),
         false,
         false,
         {{3, 4}}},
        {"line against the upper half circle extended",
         CCurve2D::Segment({3, -10}, {3, 10}),
         CCurve2D::Arc({0, 0}, 5, 0, kPi),
         false,
         true,
         {{3, 4}, {3, -4}}},
        {"arc against a line (the order swapped)",
         CCurve2D::Arc({0, 0}, 5, 0, kPi),
         CCurve2D::Segment({-10, 4}, {10, 4}),
         false,
         false,
         {{3, 4}, {-3, 4}}},
        {"clockwise arc",
         CCurve2D::Arc({0, 0}, 5, kPi, 0),
         CCurve2D::Segment({3, -10}, {3, 10}),
         false,
         false,
         {{3, 4}}},
        {"circles crossing", circle5, CCurve2D::Circle({8, 0}, 5), false, false, {{4, 3}, {4, -3}}},
        {"circles touching outside", circle5, CCurve2D::Circle({8, 0}, 3), false, false, {{5, 0}}},
        {"circles touching inside", circle5, CCurve2D::Circle({2, 0}, 3), false, false, {{5, 0}}},
        {"concentric circles", circle5, CCurve2D::Circle({0, 0}, 3), true, true, {}},
        {"arcs crossing once",
         CCurve2D::Arc({0, 0}, 5, 0, kHalfPi),
         CCurve2D::Circle({8, 0}, 5),
         false,
         false,
         {{4, 3}}},
        {"line through an ellipse",
         CCurve2D::Segment({2, -5}, {2, 5}),
         ellipse,
         false,
         false,
         {{2, kS3}, {2, -kS3}}},
        {"line tangent to an ellipse",
         CCurve2D::Segment({-5, 2}, {5, 2}),
         ellipse,
         false,
         false,
         {{0, 2}}},
        {"turned ellipse",
         CCurve2D::Segment({-5, 2}, {5, 2}),
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, kHalfPi, 0, kTwoPi),
         false,
         false,
         {{-std::sqrt(3.0), 2}, {std::sqrt(3.0), 2}}},
        {"ellipse against a circle",
         ellipse,
         CCurve2D::Circle({0, 0}, 3),
         false,
         false,
         {{std::sqrt(20.0 / 3), std::sqrt(7.0 / 3)},
          {-std::sqrt(20.0 / 3), std::sqrt(7.0 / 3)},
          {std::sqrt(20.0 / 3), -std::sqrt(7.0 / 3)},
          {-std::sqrt(20.0 / 3), -std::sqrt(7.0 / 3)}}},
        {"circle touching an ellipse at its ends",
         CCurve2D::Circle({0, 0}, 4),
         ellipse,
         false,
         false,
         {{4, 0}, {-4, 0}}},
        {"elliptical arc against a circle",
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kHalfPi),
         CCurve2D::Circle({0, 0}, 3),
         false,
         false,
         {{std::sqrt(20.0 / 3), std::sqrt(7.0 / 3)}}},
        {"two ellipses crossed",
         ellipse,
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, kHalfPi, 0, kTwoPi),
         false,
         false,
         // x^2/16 + y^2/4 = 1 and x^2/4 + y^2/16 = 1: x^2 = y^2 = 16/5
         {{4 / std::sqrt(5.0), 4 / std::sqrt(5.0)},
          {-4 / std::sqrt(5.0), 4 / std::sqrt(5.0)},
          {4 / std::sqrt(5.0), -4 / std::sqrt(5.0)},
          {-4 / std::sqrt(5.0), -4 / std::sqrt(5.0)}}},
    };
    for (const Case& c : cases)
        ExpectCrossings(c);
}

TEST(CurveIntersectionTest, AnExtendedArcGivesTheTurnFromItsStart) {
    // The quarter from 0 to 90 degrees; the line x = -3 meets its circle at
    // 126.87 and 233.13 degrees.
    const CCurve2D arc = CCurve2D::Arc({0, 0}, 5, 0, kHalfPi);
    const auto got = IntersectCurves(arc, CCurve2D::Segment({-3, -10}, {-3, 10}), true, false);
    ASSERT_EQ(got.size(), 2u);
    // Sorting keeps the test independent of the order in which the crossings are returned.
    std::vector<double> us{got[0].ua, got[1].ua};
    std::sort(us.begin(), us.end());
    // One unit of the parameter is the arc's own sweep of 90 degrees, so the crossings lie at
    // about 126.87/90 = 1.41 and 233.13/90 = 2.59. The second would be about -1.41 if it were
    // measured backwards from the start, and that is not accepted.
    EXPECT_NEAR(us[0], std::atan2(4.0, -3.0) / kHalfPi, 1e-12);
    EXPECT_NEAR(us[1], (kTwoPi - std::atan2(4.0, -3.0)) / kHalfPi, 1e-12);
}

} // namespace
