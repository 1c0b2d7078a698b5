/*
 * Checks the area and length of polygons and curve chains, the distance and angle between two
 * points, and the offsets and angles of array layouts against values worked out by hand.
 * Whole-number results are compared exactly, while those that involve pi or a root get a
 * tolerance. The chain tests build their input through one small helper and cover the sign of the
 * area, which follows the direction of travel. The distance cases run from a table, one named test
 * per row.
 */
#include "geometry/Measure.h"
#include "geometry/ArrayLayout.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-12;

TEST(PolygonMeasureTest, AreaIsSignedByTheTurnAndPerimeterCloses) {
    const std::vector<CPoint2D> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(SignedPolygonArea(square), 100);
    EXPECT_EQ(PolygonPerimeter(square), 40);
    const std::vector<CPoint2D> clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_EQ(SignedPolygonArea(clockwise), -100);
    // The 3-4-5 triangle, far from the origin.
    const std::vector<CPoint2D> triangle = {{1e6, 1e6}, {1e6 + 3, 1e6}, {1e6 + 3, 1e6 + 4}};
    // The products of these coordinates reach about 1e12, well below 2^53, so the whole-number
    // terms stay exact and 3 * 4 / 2 = 6 needs no tolerance.
    EXPECT_EQ(SignedPolygonArea(triangle), 6);
    EXPECT_EQ(PolygonPerimeter(triangle), 12);
    // Two points enclose nothing, so the area is 0 and not an error.
    EXPECT_EQ(SignedPolygonArea({{0, 0}, {1, 1}}), 0);
}

// Makes each curve a piece of its own, in the order given. Nothing here checks that a piece starts
// where the one before ended, so callers must list the curves end to end.
CCurveChain Chain(std::vector<CCurve2D> curves, bool closed) {
    CCurveChain chain;
    for (const CCurve2D& c : curves)
        chain.pieces.push_back({c});
    chain.closed = closed;
    return chain;
}

TEST(ChainMeasureTest, ArcsAddTheirSegmentsToTheChordPolygon) {
    // The upper half disc of radius 1: the diameter, then the arc back.
    const CCurveChain halfDisc =
        Chain({CCurve2D::Segment({-1, 0}, {1, 0}), CCurve2D::Arc({0, 0}, 1, 0, kPi)}, true);
    // The chord polygon is the diameter there and back, with area 0, so all of pi / 2 has to come
    // from the arc's segment.
    EXPECT_NEAR(SignedChainArea(halfDisc), kPi / 2, 1e-9);
    EXPECT_NEAR(ChainLength(halfDisc), 2 + kPi, 1e-9);
    // Walked the other way, the arc clockwise.
    const CCurveChain back =
        Chain({CCurve2D::Arc({0, 0}, 1, kPi, 0), CCurve2D::Segment({1, 0}, {-1, 0})}, true);
    EXPECT_NEAR(SignedChainArea(back), -kPi / 2, 1e-9);
    // A square of side 2 with a half disc bulging out of its right side.
    const CCurveChain slot =
        Chain({CCurve2D::Segment({0, 0}, {2, 0}), CCurve2D::Arc({2, 1}, 1, -kHalfPi, kHalfPi),
               CCurve2D::Segment({2, 2}, {0, 2}), CCurve2D::Segment({0, 2}, {0, 0})},
              true);
    // The chords form the 2 by 2 square, 4, and the bulge adds half of pi * 1 * 1. The length is
    // three straight sides of 2 plus the arc's pi.
    EXPECT_NEAR(SignedChainArea(slot), 4 + kPi / 2, 1e-9);
    EXPECT_NEAR(ChainLength(slot), 6 + kPi, 1e-9);
    const CCurveChain circle(CCurve2D::Circle({5, 5}, 2), true);
    // With radius 2 the area pi * 2 * 2 and the circumference 2 * pi * 2 are the same number.
    EXPECT_NEAR(SignedChainArea(circle), 4 * kPi, 1e-9);
    EXPECT_NEAR(ChainLength(circle), 4 * kPi, 1e-9);
}

TEST(ChainMeasureTest, AnEllipseHasPiABAndItsPerimeter) {
    // Half axes 2 and 1, turned: area 2 pi; the perimeter of an ellipse of
    // eccentricity sqrt(3)/2 is 9.688448220547675 (the complete elliptic
    // integral of the second kind, times 4a).
    const CCurveChain ellipse(CCurve2D::EllipticalArc({1, 1}, 2, 0.5, 0.3, 0, kTwoPi), true);
    EXPECT_NEAR(SignedChainArea(ellipse), 2 * kPi, 1e-9);
    EXPECT_NEAR(ChainLength(ellipse), 9.688448220547675, 1e-9);
}

TEST(ChainMeasureTest, AnOpenChainIsClosedByAStraightLine) {
    const CCurveChain open =
        Chain({CCurve2D::Segment({0, 0}, {3, 0}), CCurve2D::Segment({3, 0}, {3, 4})}, false);
    // The implied side from (3, 4) back to (0, 0) makes a right triangle: 3 * 4 / 2 = 6.
    EXPECT_EQ(SignedChainArea(open), 6);
}

// The angle is in degrees and counted from 0 up to 360, so straight down is 270 and not -90. Two
// equal points give angle 0.
struct DistanceCase {
    const char* name;
    CPoint2D from, to;
    double length, angle, dx, dy;
};

class MeasureDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(MeasureDistanceTest, LengthAngleAndDeltas) {
    const DistanceCase& c = GetParam();
    const CPointDistance d = MeasureDistance(c.from, c.to);
    EXPECT_NEAR(d.length, c.length, kTol);
    EXPECT_NEAR(d.angleDegrees, c.angle, 1e-9);
    EXPECT_EQ(d.dx, c.dx);
    EXPECT_EQ(d.dy, c.dy);
}

const DistanceCase kDistances[] = {
    {"ThreeFourFive", {1, 1}, {4, 5}, 5, 53.13010235415598, 3, 4},
    {"Down", {0, 0}, {0, -2}, 2, 270, 0, -2},
    {"Left", {5, 5}, {2, 5}, 3, 180, -3, 0},
    {"Diagonal", {0, 0}, {1, 1}, std::sqrt(2.0), 45, 1, 1},
    {"SamePoint", {2, 2}, {2, 2}, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeasureDistanceTest, ::testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayLayoutTest, RectangularOffsetsRowByRowWithoutTheOriginal) {
    // Two rows 5 apart and three columns 10 apart make six places. The one at (0, 0) is the
    // original, which leaves five.
    const std::vector<CPoint2D> got = RectangularArrayOffsets(2, 3, 5, 10);
    const std::vector<CPoint2D> want = {{10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(RectangularArrayOffsets(1, 1, 5, 10).size(), 0u);
    // Negative spacings go down and to the left.
    const std::vector<CPoint2D> down = {{0, -3}};
    EXPECT_EQ(RectangularArrayOffsets(2, 1, -3, 7), down);
}

TEST(ArrayLayoutTest, PolarAnglesFillAFullTurnOrSpanTheAngle) {
    // Over a full turn the step is 2 pi / 4, as a copy at the full angle would fall on the
    // original.
    const std::vector<double> full = PolarArrayAngles(4, kTwoPi);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_NEAR(full[0], kHalfPi, kTol);
    EXPECT_NEAR(full[1], kPi, kTol);
    EXPECT_NEAR(full[2], 3 * kHalfPi, kTol);
    // Over a smaller angle the last copy lands on its end, so three items have two gaps of pi / 4
    // each.
    const std::vector<double> quarter = PolarArrayAngles(3, kHalfPi);
    ASSERT_EQ(quarter.size(), 2u);
    EXPECT_NEAR(quarter[0], kPi / 4, kTol);
    EXPECT_NEAR(quarter[1], kHalfPi, kTol);
    EXPECT_TRUE(PolarArrayAngles(1, kTwoPi).empty());
}

} // namespace
