// The area round a point among curves: cut where they cross, loose ends left
// out, islands inside it, nothing for an area left open.
#include "geometry/HatchRegion.h"
#include "geometry/Geometry.h"
#include "geometry/HatchFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// The sides run anticlockwise from the bottom one. An overrun lengthens each side at both ends, so
// with 5 the bottom of a 0 to 100 square runs from -5 to 105 and the corners become crossings with
// loose ends beyond them.
std::vector<CCurve2D> Square(double x0, double y0, double x1, double y1, double overrun = 0) {
    return {CCurve2D::Segment({x0 - overrun, y0}, {x1 + overrun, y0}),
            CCurve2D::Segment({x1, y0 - overrun}, {x1, y1 + overrun}),
            CCurve2D::Segment({x1 + overrun, y1}, {x0 - overrun, y1}),
            CCurve2D::Segment({x0, y1 + overrun}, {x0, y0 - overrun})};
}

// Flattens the shapes into one list, since the search gets bare curves and no hint of which belong
// together.
std::vector<CCurve2D> Joined(std::vector<std::vector<CCurve2D>> parts) {
    std::vector<CCurve2D> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Sums the shoelace area of each quad. This equals the covered area only while the quads run
// counter-clockwise and don't overlap, because an overlap would count twice.
double FilledArea(const std::vector<CHatchLoop>& loops) {
    double area = 0;
    for (const CHatchQuad& q : SolidFill(loops))
        for (int i = 0; i < 4; ++i)
            area += Cross(q.corners[i], q.corners[(i + 1) % 4]) / 2;
    return area;
}

struct RegionCase {
    const char* name;
    std::vector<CCurve2D> curves;
    CPoint2D pick;
    size_t loops; // 0: no area
    double area;
};
// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// RegionCase. Failures then show the case name instead of raw bytes.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class HatchRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(HatchRegionTest, FindsTheAreaRoundThePoint) {
    const RegionCase& c = GetParam();
    std::vector<CHatchLoop> loops;
    const bool found = FindAreaAround(c.curves, c.pick, loops);
    // An expected loop count of 0 stands for a search that must fail, so one field drives both
    // outcomes.
    ASSERT_EQ(found, c.loops > 0);
    if (!found)
        return;
    // Islands count as loops too: picking (5, 5) gives the square and both circles, hence 3.
    EXPECT_EQ(loops.size(), c.loops);
    EXPECT_TRUE(InsideLoops(loops, c.pick));
    // The tolerance is relative because quads have straight sides and can only approximate a
    // circle. For the half disc of radius 20, area 200 pi, it allows about 0.63.
    EXPECT_NEAR(FilledArea(loops), c.area, c.area * 1e-3);
}

// Picks are chosen so that a wrong boundary changes the loop count or the area. In the ring case
// (50, 70) is 20 from the centre, between radii 10 and 30, so the area is (900 - 100) pi. The open
// case lacks its top side. The names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, HatchRegionTest,
    ::testing::Values(
        RegionCase{"LinesOverrunTheCorners", Square(0, 0, 100, 100, 5), {50, 50}, 1, 10000},
        RegionCase{"TwoSquaresShareAnEdge",
                   Joined({Square(0, 0, 100, 100), Square(100, 0, 150, 100)}),
                   {120, 50},
                   1,
                   5000},
        // Part of the square's edge is part of the small one's.
        RegionCase{"ASquareAlongPartOfAnEdge",
                   Joined({Square(0, 0, 100, 100), Square(100, 20, 150, 60)}),
                   {120, 40},
                   1,
                   2000},
        RegionCase{"BesideASquareAlongPartOfItsEdge",
                   Joined({Square(0, 0, 100, 100), Square(100, 20, 150, 60)}),
                   {50, 50},
                   1,
                   10000},
        RegionCase{"IslandsInsideIslandsFillAgain",
                   Joined({Square(0, 0, 100, 100),
                           {CCurve2D::Circle({50, 50}, 30), CCurve2D::Circle({50, 50}, 10)}}),
                   {5, 5},
                   3,
                   10000 - kPi * 900 + kPi * 100},
        RegionCase{"InsideTheRing",
                   Joined({Square(0, 0, 100, 100),
                           {CCurve2D::Circle({50, 50}, 30), CCurve2D::Circle({50, 50}, 10)}}),
                   {50, 70},
                   2,
                   kPi * 800},
        // A circle across the square's edge: its part inside bounds the pick.
        RegionCase{"ACircleCutsTheSquare",
                   Joined({Square(0, 0, 100, 100), {CCurve2D::Circle({100, 50}, 20)}}),
                   {95, 50},
                   1,
                   kPi * 200},
        RegionCase{"OpenOnOneSide",
                   {CCurve2D::Segment({0, 0}, {100, 0}), CCurve2D::Segment({100, 0}, {100, 100}),
                    CCurve2D::Segment({0, 100}, {0, 0})},
                   {50, 50},
                   0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
