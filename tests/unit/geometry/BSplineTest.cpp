// Splines as DXF carries them: evaluation, tessellation within a chord
// tolerance, and the cubic through fit points.
#include "geometry/BSpline.h"
#include "geometry/Geometry.h"
#include "unit/geometry/support/PathDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using kvxtest::DistanceToPath;

// The middle weight of sqrt(1/2) is what bends the parabola into a circle. At t = 0.5 the weighted
// sum is (0.6036, 0.6036) over 0.8536, which gives (0.7071, 0.7071) at radius 1; with equal
// weights it would be (0.75, 0.75) at radius 1.06.
TEST(BSplineTest, RationalQuadraticIsAnExactQuarterCircle) {
    CBSpline s;
    s.degree = 2;
    s.knots = {0, 0, 0, 1, 1, 1};
    s.control = {{1, 0}, {1, 1}, {0, 1}};
    s.weights = {1, std::sqrt(0.5), 1};
    ASSERT_TRUE(s.IsValid());
    for (double t : {0.0, 0.2, 0.5, 0.9, 1.0})
        EXPECT_NEAR(std::hypot(s.At(t).x, s.At(t).y), 1.0, 1e-12) << t;
    const double tolerance = 1e-3;
    const std::vector<CPoint2D> line = s.Tessellate(tolerance, 100000);
    EXPECT_EQ(line.front(), CPoint2D(1, 0));
    EXPECT_EQ(line.back(), CPoint2D(0, 1));
    // Every chord's middle stays within the tolerance of the arc.
    for (size_t i = 1; i < line.size(); ++i) {
        // On a unit circle the middle of a chord is its deepest point, so 1 minus its distance
        // from the origin is the chord's full error.
        const CPoint2D mid = (line[i - 1] + line[i]) / 2;
        EXPECT_LE(1 - std::hypot(mid.x, mid.y), tolerance * 1.01);
    }
}

// Apart from the first case, the number of knots equals control points + degree + 1, so the named
// defect is not masked by a wrong count. The first has 6 knots where 4 points of degree 3 need 8.
TEST(BSplineTest, InvalidDefinitions) {
    struct Case {
        const char* name;
        CBSpline spline;
    } cases[] = {
        {"too few knots", {3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}}},
        {"knots going back", {1, {0, 0, 2, 1, 1}, {{0, 0}, {1, 0}, {2, 0}}, {}}},
        {"knot not finite", {1, {0, 0, NAN, 1, 1}, {{0, 0}, {1, 0}, {2, 0}}, {}}},
        {"empty domain", {1, {0, 0, 0, 0}, {{0, 0}, {1, 0}}, {}}},
        {"degree too high", {3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 0}}, {}}},
        {"weights miscounted", {1, {0, 0, 1, 1}, {{0, 0}, {1, 0}}, {1}}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.spline.IsValid()) << c.name;
}

// Six fit points give six conditions and the two end tangents two more, hence eight control
// points. Just the direction of the tangents is compared, not their length.
TEST(BSplineTest, InterpolationPassesThroughEveryFitPointWithTheGivenTangents) {
    const std::vector<CPoint2D> fit = {{0, 0}, {10, 8}, {20, 2}, {22, 2}, {35, 12}, {50, 0}};
    auto s = CBSpline::Interpolate(fit, CPoint2D(0, 3), CPoint2D(1, -1));
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->degree, 3);
    EXPECT_EQ(s->control.size(), fit.size() + 2);
    // The fit points sit at the chord-length parameters.
    double along = 0, total = 0;
    for (size_t k = 1; k < fit.size(); ++k)
        total += Distance(fit[k], fit[k - 1]);
    for (size_t k = 0; k < fit.size(); ++k) {
        if (k > 0)
            along += Distance(fit[k], fit[k - 1]);
        EXPECT_LT(Distance(s->At(along / total), fit[k]), 1e-9) << k;
    }
    // Tangent directions at the ends: first and last control legs.
    const CPoint2D start = s->control[1] - s->control[0];
    const CPoint2D end = s->control[s->control.size() - 1] - s->control[s->control.size() - 2];
    EXPECT_NEAR(std::atan2(start.y, start.x), M_PI / 2, 1e-12);
    EXPECT_NEAR(std::atan2(end.y, end.x), -M_PI / 4, 1e-12);
}

// The repeated point adds no chord length, so keeping it would put two fit points at one
// parameter.
TEST(BSplineTest, InterpolationOfCollinearPointsIsTheirLine) {
    auto s = CBSpline::Interpolate({{0, 0}, {1, 1}, {1, 1}, {3, 3}, {7, 7}}, {}, {});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->control.size(), 4u + 2u); // the repeated point counts once
    for (double t = 0; t <= 1; t += 0.05) {
        const CPoint2D p = s->At(t);
        EXPECT_NEAR(p.x, p.y, 1e-12) << t;
    }
}

TEST(BSplineTest, InterpolationWithoutTangentsIsSmoothAndStaysNearItsChords) {
    const std::vector<CPoint2D> fit = {{0, 80}, {10, 90}, {20, 80}, {30, 90}};
    auto s = CBSpline::Interpolate(fit, {}, {});
    ASSERT_TRUE(s);
    const std::vector<CPoint2D> line = s->Tessellate(0.05, 100000);
    // The limit is far below the chord tolerance of 0.05, so the tessellated line has to run
    // through the fit points, not merely close to them.
    for (const CPoint2D& f : fit)
        EXPECT_LT(DistanceToPath(line, f), 1e-9);
    // No kink: neighbouring segments turn by little.
    for (size_t i = 2; i < line.size(); ++i) {
        // The signed angle between neighbours, in radians. Joining the fit points with straight
        // lines would turn by pi/2, about 1.57, at (10, 90), well over the limit.
        const CPoint2D a = line[i - 1] - line[i - 2], b = line[i] - line[i - 1];
        EXPECT_LT(std::fabs(std::atan2(Cross(a, b), Dot(a, b))), 0.5) << i;
    }
}

TEST(BSplineTest, InterpolationRefusesWhatHasNoCurve) {
    EXPECT_FALSE(CBSpline::Interpolate({{1, 1}}, {}, {}));
    EXPECT_FALSE(CBSpline::Interpolate({{1, 1}, {1, 1}}, {}, {}));
    EXPECT_FALSE(CBSpline::Interpolate({{0, 0}, {NAN, 1}}, {}, {}));
    // The coordinates are finite, but the leg between the last two points is 2e308 long, more than
    // a double can hold.
    EXPECT_FALSE(CBSpline::Interpolate({{0, 0}, {1e308, 0}, {-1e308, 0}}, {}, {}));
}

// Two points and two end conditions make four control points, a single cubic span.
TEST(BSplineTest, TwoFitPointsGiveTheCubicBetweenThem) {
    auto s = CBSpline::Interpolate({{0, 0}, {4, 0}}, {}, {});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->control.size(), 4u);
    EXPECT_LT(Distance(s->At(0.5), CPoint2D(2, 0)), 1e-12);
}

} // namespace
