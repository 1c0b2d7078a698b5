// A hatch's fill from its boundary loops: solids that cover the even-odd area
// exactly once and leave islands open, pattern lines inside it at the
// pattern's spacing and dashes.
#include "geometry/HatchFill.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The square [0, 100]^2 with islands: circles about (50, 50) of the radii
// given, each inside the one before.
std::vector<CHatchLoop> SquareWithRings(std::vector<double> radii) {
    CHatchBoundary b;
    b.BeginLoop();
    for (const CPoint2D& p :
         {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100), CPoint2D(0, 100)})
        b.AddPoint(p);
    b.EndLoop();
    for (double r : radii) {
        b.BeginLoop();
        b.AddArc(CPoint2D(50, 50), r, 0, kTwoPi, false);
        b.EndLoop();
    }
    return b.loops;
}

double QuadArea(const CHatchQuad& q) {
    double twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += Cross(q.corners[i], q.corners[(i + 1) % 4]);
    return twice / 2;
}

bool InQuad(const CHatchQuad& q, const CPoint2D& p) {
    // Counter-clockwise corners: p is left of (or on) every edge.
    for (int i = 0; i < 4; ++i) {
        const CPoint2D& a = q.corners[i];
        const CPoint2D& b = q.corners[(i + 1) % 4];
        if (a == b)
            continue;
        if (Cross(b - a, p - a) < -1e-9)
            return false;
    }
    return true;
}

struct SolidCase {
    const char* name;
    std::vector<CHatchLoop> loops;
    double area;
    // A point the fill must leave open.
    std::function<bool(const CPoint2D&)> open;
};

class SolidFillTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidFillTest, CoversTheEvenOddAreaOnceAndLeavesIslandsOpen) {
    const SolidCase& c = GetParam();
    const std::vector<CHatchQuad> quads = SolidFill(c.loops);
    double area = 0;
    for (const CHatchQuad& q : quads) {
        EXPECT_GE(QuadArea(q), 0);
        area += QuadArea(q);
    }
    EXPECT_NEAR(area, c.area, c.area * 1e-3);
    // A grid of probes: those the fill must leave open are in no quad, the
    // others in exactly one unless on a quad's edge.
    for (double x = 0.37; x < 100; x += 1.3)
        for (double y = 0.21; y < 100; y += 1.7) {
            const CPoint2D p(x, y);
            int in = 0;
            for (const CHatchQuad& q : quads)
                in += InQuad(q, p);
            if (c.open(p)) {
                EXPECT_EQ(in, 0) << x << "," << y;
            } else if (InsideLoops(c.loops, p)) {
                EXPECT_GE(in, 1) << x << "," << y;
            }
        }
}

bool OutsideSquare(const CPoint2D& p) {
    return p.x < 0 || p.x > 100 || p.y < 0 || p.y > 100;
}
double FromCentre(const CPoint2D& p) {
    return std::hypot(p.x - 50, p.y - 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidFillTest,
    ::testing::Values(
        SolidCase{"Square", SquareWithRings({}), 10000, OutsideSquare},
        SolidCase{"SquareLessCircle", SquareWithRings({30}), 10000 - kPi * 900,
                  [](const CPoint2D& p) { return FromCentre(p) < 30 * (1 - 1e-3); }},
        SolidCase{"IslandInsideTheIslandFillsAgain", SquareWithRings({30, 10}),
                  10000 - kPi * 900 + kPi * 100,
                  [](const CPoint2D& p) {
                      const double r = FromCentre(p);
                      return r < 30 * (1 - 1e-3) && r > 10 * (1 + 1e-3);
                  }},
        // Its edges cross at (5, 5), between the corners' heights.
        SolidCase{"CrossedLoop",
                  {{CPoint2D(0, 0), CPoint2D(10, 10), CPoint2D(10, 0), CPoint2D(0, 10)}},
                  50,
                  [](const CPoint2D& p) {
                      return p.x > 10 || p.y > 10 || std::fabs(p.x - 5) < std::fabs(p.y - 5) - 1e-6;
                  }},
        // A diamond over the square's right edge: their overlap is open.
        SolidCase{"OverlappingLoops",
                  {{CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10)},
                   {CPoint2D(10, 0), CPoint2D(15, 5), CPoint2D(10, 10), CPoint2D(5, 5)}},
                  100,
                  [](const CPoint2D& p) {
                      return p.x < 10 && std::fabs(p.x - 10) + std::fabs(p.y - 5) < 5 - 1e-6;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
    const char* name;
    CHatchPattern pattern;
    double scale, angle;
};

CHatchPattern OneFamily(double degrees, double spacing, std::vector<double> dashes) {
    CHatchPattern p;
    p.name = "TEST";
    p.lines.push_back(PatternLineInOwnFrame(degrees, CPoint2D(0, 0), CPoint2D(0, spacing), dashes));
    return p;
}

class PatternDashesTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternDashesTest, LinesLieInsideTheAreaAtTheSpacing) {
    const PatternCase& c = GetParam();
    const std::vector<CHatchLoop> loops = SquareWithRings({30});
    const CHatchPattern placed = c.pattern.Placed(c.scale, c.angle);
    std::vector<CHatchDash> dashes;
    ASSERT_TRUE(PatternDashes(loops, placed, 1'000'000, dashes));
    ASSERT_FALSE(dashes.empty());
    const CHatchPatternLine& line = placed.lines.front();
    const CPoint2D d(std::cos(line.angle), std::sin(line.angle));
    const double spacing = std::fabs(Cross(d, line.offset));
    double period = 0;
    for (double dash : line.dashes)
        period += std::fabs(dash);
    double length = 0;
    for (const CHatchDash& dash : dashes) {
        for (const CPoint2D& p : {dash.a, dash.b, Lerp(dash.a, dash.b, 0.5)}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 100 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 100 + 1e-9);
            // Outside the island's polygon, whose corners are on the circle.
            EXPECT_GE(FromCentre(p), 30 * std::cos(kPi / 200) - 1e-9);
        }
        // On a line of the family: a whole number of spacings from the base.
        const double across = Cross(d, dash.a - line.base) / spacing;
        EXPECT_NEAR(across, std::round(across), 1e-9);
        EXPECT_NEAR(Cross(d, dash.b - dash.a), 0, 1e-9);
        if (period > 0) {
            EXPECT_LE(Distance(dash.a, dash.b), line.dashes.front() + 1e-9);
            // Both ends within the drawn part of a period from the line's own start.
            const double k = std::round(Cross(d, dash.a - line.base) / Cross(d, line.offset));
            const double origin = k * Dot(d, line.offset);
            for (const CPoint2D& p : {dash.a, dash.b}) {
                double phase = std::fmod(Dot(d, p - line.base) - origin, period);
                phase = phase < 0 ? phase + period : phase;
                EXPECT_TRUE(phase <= line.dashes.front() + 1e-9 || period - phase < 1e-9) << phase;
            }
        }
        length += Distance(dash.a, dash.b);
    }
    // Whole lines sweep the area: their length times the spacing is the area.
    if (period == 0) {
        EXPECT_NEAR(length * spacing, 10000 - kPi * 900, 0.02 * (10000 - kPi * 900));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternDashesTest,
    ::testing::Values(PatternCase{"Diagonal", OneFamily(45, 3.175, {}), 1, 0},
                      PatternCase{"Horizontal", OneFamily(0, 2.5, {}), 1, 0},
                      PatternCase{"Vertical", OneFamily(90, 2.5, {}), 1, 0},
                      PatternCase{"ScaledAndTurned", OneFamily(0, 1, {}), 3, kPi / 3},
                      PatternCase{"Dashed", OneFamily(30, 4, {5, -2.5}), 1, 0},
                      PatternCase{"DashedScaled", OneFamily(0, 2, {3, -1}), 2, kPi / 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolidFillTest, StopsAtTheQuadsAllowed) {
    std::vector<CHatchQuad> quads;
    EXPECT_FALSE(SolidFill(SquareWithRings({30}), 10, quads));
    quads.clear();
    EXPECT_TRUE(SolidFill(SquareWithRings({30}), 100'000, quads));
}

TEST(PatternDashesTest, StopsAtTheDashesAllowed) {
    std::vector<CHatchDash> dashes;
    EXPECT_FALSE(PatternDashes(SquareWithRings({}), OneFamily(0, 0.001, {}), 1000, dashes));
    // Lines numbered past what a count holds are refused, not counted.
    EXPECT_FALSE(PatternDashes(SquareWithRings({}), OneFamily(0, 1e-300, {}), 1000, dashes));
}

} // namespace
