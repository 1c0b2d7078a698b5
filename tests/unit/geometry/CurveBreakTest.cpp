/*
 * Breaks chains of curves between two parameters and checks what remains. A table drives the
 * straight paths: each row is built into a chain, broken, and compared piece by piece with the
 * points expected to survive. Arcs and circles are tested separately through their angle limits,
 * since points alone would not show which way round a kept arc runs. Parameters count in pieces,
 * so the whole part selects a piece and the fraction a place along it.
 */
#include "geometry/ChainBreak.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-12;

void ExpectPoint(const CPoint2D& got, const CPoint2D& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
}

// Joins consecutive points, so n points give n - 1 segments. The closed flag adds no segment of
// its own: a closed path has to repeat its first point at the end. Writing i + 1 < size() keeps
// the unsigned count from wrapping on an empty list.
CCurveChain Path(const std::vector<CPoint2D>& points, bool closed = false) {
    CCurveChain chain;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        chain.pieces.push_back({CCurve2D::Segment(points[i], points[i + 1])});
    chain.closed = closed;
    return chain;
}

struct PathBreakCase {
    const char* name;
    std::vector<CPoint2D> path;
    bool closed;
    // On the path (0,0), (10,0), (10,10), 0.5 means (5,0) and 1.5 means (10,5).
    double s0, s1;
    bool breaks;
    // Each kept chain as the points its pieces run through.
    std::vector<std::vector<CPoint2D>> kept;
};

class PathBreakTest : public ::testing::TestWithParam<PathBreakCase> {};

TEST_P(PathBreakTest, KeepsWhatLiesOutsideTheBreak) {
    const PathBreakCase& c = GetParam();
    std::vector<CCurveChain> kept;
    ASSERT_EQ(BreakChain(Path(c.path, c.closed), c.s0, c.s1, kept), c.breaks);
    // This runs for refused breaks too: their rows expect no chains, so a refusal must leave the
    // list empty.
    ASSERT_EQ(kept.size(), c.kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_FALSE(kept[i].closed);
        // A chain of n pieces runs through n + 1 points. The check must stop the test on a
        // mismatch, because the loop below reads c.kept[i][k + 1].
        ASSERT_EQ(kept[i].pieces.size() + 1, c.kept[i].size()) << i;
        for (std::size_t k = 0; k < kept[i].pieces.size(); ++k) {
            const std::string at = std::to_string(i) + "/" + std::to_string(k);
            ExpectPoint(kept[i].pieces[k].curve.Start(), c.kept[i][k], at);
            ExpectPoint(kept[i].pieces[k].curve.End(), c.kept[i][k + 1], at);
        }
    }
}

// On an open path the order of the two parameters makes no difference, while on a closed one it
// selects which stretch goes. Stretches of no length are not kept, so a break from the start
// leaves one chain. A break that would remove nothing or everything is refused, as at the very end
// of a line or over its whole length.
const PathBreakCase kPathBreaks[] = {
    {"LineBetweenTwoPoints",
     {{0, 0}, {10, 0}},
     false,
     0.3,
     0.7,
     true,
     {{{0, 0}, {3, 0}}, {{7, 0}, {10, 0}}}},
    {"LinePointsInEitherOrder",
     {{0, 0}, {10, 0}},
     false,
     0.7,
     0.3,
     true,
     {{{0, 0}, {3, 0}}, {{7, 0}, {10, 0}}}},
    {"LineAtOnePoint",
     {{0, 0}, {10, 0}},
     false,
     0.4,
     0.4,
     true,
     {{{0, 0}, {4, 0}}, {{4, 0}, {10, 0}}}},
    {"LineFromItsStart", {{0, 0}, {10, 0}}, false, 0, 0.5, true, {{{5, 0}, {10, 0}}}},
    {"LineAtItsEnd", {{0, 0}, {10, 0}}, false, 1, 1, false, {}},
    {"LineWhole", {{0, 0}, {10, 0}}, false, 0, 1, false, {}},
    {"PolylineAcrossAVertex",
     {{0, 0}, {10, 0}, {10, 10}},
     false,
     0.5,
     1.5,
     true,
     {{{0, 0}, {5, 0}}, {{10, 5}, {10, 10}}}},
    // A closed path loses the stretch from the first point onwards to the
    // second, and opens there.
    {"ClosedSquare",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
     true,
     0.5,
     1.5,
     true,
     {{{10, 5}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}}},
    {"ClosedSquareBackwards",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
     true,
     1.5,
     0.5,
     true,
     {{{5, 0}, {10, 0}, {10, 5}}}},
    {"ClosedAtOnePoint", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true, 0.5, 0.5, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PathBreakTest, ::testing::ValuesIn(kPathBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcBreakTest, AnArcKeepsTheAnglesOutsideTheBreak) {
    // The quarter from 0 to pi/2, broken between pi/6 and pi/3.
    const CCurveChain arc(CCurve2D::Arc({0, 0}, 1, 0, kHalfPi));
    std::vector<CCurveChain> kept;
    // The parameters are fractions of the quarter turn, given in reverse: 1/3 of pi/2 is pi/6 and
    // 2/3 is pi/3.
    ASSERT_TRUE(BreakChain(arc, 2.0 / 3, 1.0 / 3, kept));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(kept[0].pieces[0].curve.t0, 0, kTol);
    EXPECT_NEAR(kept[0].pieces[0].curve.t1, kPi / 6, kTol);
    EXPECT_NEAR(kept[1].pieces[0].curve.t0, kPi / 3, kTol);
    EXPECT_NEAR(kept[1].pieces[0].curve.t1, kHalfPi, kTol);
}

TEST(ArcBreakTest, ACircleBecomesTheArcFromTheSecondPointRoundToTheFirst) {
    const CCurveChain circle(CCurve2D::Circle({0, 0}, 1), true);
    std::vector<CCurveChain> kept;
    // From angle 0 counter-clockwise to pi/2 goes.
    ASSERT_TRUE(BreakChain(circle, 0, 0.25, kept));
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].pieces.size(), 1u);
    EXPECT_NEAR(kept[0].pieces[0].curve.t0, kHalfPi, kTol);
    // The end is 2pi and not 0, which keeps t1 above t0 and the arc counter-clockwise.
    EXPECT_NEAR(kept[0].pieces[0].curve.t1, kTwoPi, kTol);
    // Across angle 0: from 3pi/2 round to pi/2 goes.
    ASSERT_TRUE(BreakChain(circle, 0.75, 0.25, kept));
    // The list still held the previous result when it was passed in, so reading entry 0 also shows
    // that the old content was replaced.
    EXPECT_NEAR(kept[0].pieces[0].curve.t0, kHalfPi, kTol);
    EXPECT_NEAR(kept[0].pieces[0].curve.t1, 3 * kHalfPi, kTol);
    EXPECT_FALSE(BreakChain(circle, 0.25, 0.25, kept));
}

} // namespace
