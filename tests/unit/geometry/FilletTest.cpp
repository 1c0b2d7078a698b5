/*
 * Rounds or bevels the corner between two picked curves and checks what is left of each, along
 * with the piece put between them. The pick points decide which part of each curve survives, and
 * the results keep the order in which the curves were given. Lines are tested through tables, arcs
 * through separately worked geometry, and whole paths through a call that rounds several corners
 * at once. The expectation helpers compare direction as well as position, so a curve that comes
 * back reversed fails. Where no corner can be made, the outcome says why, and the tests then look
 * at nothing else in the result.
 */
#include "geometry/Fillet.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr double kTol = 1e-9;
const double kR2 = std::sqrt(2.0);
const double kR3 = std::sqrt(3.0);

void ExpectPoint(const CPoint2D& got, const CPoint2D& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
}

struct Seg {
    CPoint2D start, end;
};

// Start and end are compared in order, so the same segment walked backwards does not pass. A
// failed ASSERT returns from this helper alone, and the calling test goes on.
void ExpectSegment(const CCurve2D& got, const Seg& want, const char* what) {
    ASSERT_TRUE(got.IsSegment()) << what;
    ExpectPoint(got.a, want.start, what);
    ExpectPoint(got.b, want.end, what);
}

// An arc by its centre, radius, the point it runs from, the one it passes
// half way and the one it runs to.
struct Arc {
    CPoint2D centre;
    double radius;
    CPoint2D from, mid, to;
};

void ExpectArc(const CCurve2D& got, const Arc& want, const char* what) {
    ASSERT_TRUE(got.IsCircular()) << what;
    ExpectPoint(got.centre, want.centre, what);
    EXPECT_NEAR(got.radius, want.radius, kTol) << what;
    ExpectPoint(got.Start(), want.from, what);
    // Centre, radius and ends fit two arcs, the short way round and the long one. The halfway
    // point tells them apart.
    ExpectPoint(got.PointAt(0.5), want.mid, what);
    ExpectPoint(got.End(), want.to, what);
}

CCurve2D S(const Seg& s) {
    return CCurve2D::Segment(s.start, s.end);
}

CPoint2D OnCircle(const CPoint2D& c, double r, double angle) {
    return CPoint2D(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
}

// Reduces a readable case name to letters and digits, since GoogleTest does not accept spaces in
// the names of parameterised tests. Names that differ just in spaces or punctuation would become
// equal, and test names have to be unique.
std::string CaseName(const char* text) {
    std::string name;
    for (const char* p = text; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

struct LineFilletCase {
    const char* name;
    Seg a;
    // Marks the part of the line to keep. Where lines cross at (10,0), a pick at (5,0) keeps the
    // left part.
    CPoint2D pickA;
    Seg b;
    CPoint2D pickB;
    double radius;
    // For any outcome but ok, the fields below are not read and the rows leave them empty.
    CornerOutcome outcome;
    // These follow the order of the arguments: swapping the two lines swaps them and also reverses
    // the arc.
    Seg first, second;
    bool hasArc;
    Arc arc;
};

class LineFilletTest : public ::testing::TestWithParam<LineFilletCase> {};

TEST_P(LineFilletTest, CutsOrGrowsBothLinesAndRoundsTheCorner) {
    const LineFilletCase& c = GetParam();
    const CFilletResult r = FilletCurves(S(c.a), c.pickA, S(c.b), c.pickB, c.radius);
    ASSERT_EQ(r.outcome, c.outcome);
    if (c.outcome != CornerOutcome::ok)
        return;
    ExpectSegment(r.first, c.first, "first");
    ExpectSegment(r.second, c.second, "second");
    ASSERT_EQ(r.hasArc, c.hasArc);
    if (c.hasArc)
        ExpectArc(r.arc, c.arc, "arc");
}

// At a right angle the tangent points lie one radius from the corner. With the corner at (12,0),
// radius 10 cuts the first line at (2,0) and leaves the second with no length at (12,10), which is
// still accepted; 10.5 would pass the second line's far end and is too large. At 60 degrees the
// distance is r / tan 30, or r times sqrt 3. For parallel lines the radius is half their distance,
// 4 / 2 = 2, and the second line is cut or grown to lie level with the chosen end of the first.
const LineFilletCase kLineFillets[] = {
    // The corner (12, 0) lies beyond both: they grow to the tangent points.
    {"Ordinary",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{12, 2}, {12, 10}},
     {12, 8},
     2,
     CornerOutcome::ok,
     {{0, 0}, {10, 0}},
     {{12, 2}, {12, 10}},
     true,
     {{10, 2}, 2, {10, 0}, {10 + kR2, 2 - kR2}, {12, 2}}},
    {"Crossing lines keep the picked parts",
     {{0, 0}, {20, 0}},
     {5, 0},
     {{10, -5}, {10, 10}},
     {10, 8},
     3,
     CornerOutcome::ok,
     {{0, 0}, {7, 0}},
     {{10, 3}, {10, 10}},
     true,
     {{7, 3}, 3, {7, 0}, {7 + 3 / kR2, 3 - 3 / kR2}, {10, 3}}},
    {"Picked the other way round",
     {{10, -5}, {10, 10}},
     {10, 8},
     {{0, 0}, {20, 0}},
     {5, 0},
     3,
     CornerOutcome::ok,
     {{10, 3}, {10, 10}},
     {{0, 0}, {7, 0}},
     true,
     {{7, 3}, 3, {10, 3}, {7 + 3 / kR2, 3 - 3 / kR2}, {7, 0}}},
    // 60 degrees: the tangent points r sqrt 3 from the corner.
    {"Sixty degrees",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{0, 0}, {5, 5 * kR3}},
     {2, 3},
     1,
     CornerOutcome::ok,
     {{kR3, 0}, {10, 0}},
     {{kR3 / 2, 1.5}, {5, 5 * kR3}},
     true,
     {{kR3, 1}, 1, {kR3, 0}, {kR3 / 2, 0.5}, {kR3 / 2, 1.5}}},
    {"Radius 0 makes a sharp corner",
     {{0, 0}, {20, 0}},
     {5, 0},
     {{10, -5}, {10, 10}},
     {10, 8},
     0,
     CornerOutcome::ok,
     {{0, 0}, {10, 0}},
     {{10, 0}, {10, 10}},
     false,
     {}},
    {"Radius 0 extends to the corner",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{12, 2}, {12, 10}},
     {12, 8},
     0,
     CornerOutcome::ok,
     {{0, 0}, {12, 0}},
     {{12, 0}, {12, 10}},
     false,
     {}},
    {"Radius just fits the shorter line",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{12, 2}, {12, 10}},
     {12, 8},
     10,
     CornerOutcome::ok,
     {{0, 0}, {2, 0}},
     {{12, 10}, {12, 10}},
     true,
     {{2, 10}, 10, {2, 0}, {2 + 10 / kR2, 10 - 10 / kR2}, {12, 10}}},
    {"Radius too large for the pair",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{12, 2}, {12, 10}},
     {12, 8},
     10.5,
     CornerOutcome::tooLarge,
     {},
     {},
     false,
     {}},
    // Parallel lines 4 apart: the half circle of radius 2 at the first's
    // end nearer its pick, whatever radius was asked.
    {"Parallel lines get a half circle",
     {{0, 0}, {10, 0}},
     {8, 0},
     {{2, 4}, {12, 4}},
     {11, 4},
     7,
     CornerOutcome::ok,
     {{0, 0}, {10, 0}},
     {{2, 4}, {10, 4}},
     true,
     {{10, 2}, 2, {10, 0}, {12, 2}, {10, 4}}},
    {"Parallel lines at the other ends",
     {{0, 0}, {10, 0}},
     {1, 0},
     {{2, 4}, {12, 4}},
     {3, 4},
     1,
     CornerOutcome::ok,
     {{0, 0}, {10, 0}},
     {{0, 4}, {12, 4}},
     true,
     {{0, 2}, 2, {0, 0}, {-2, 2}, {0, 4}}},
    {"Parallel lines have no sharp corner",
     {{0, 0}, {10, 0}},
     {8, 0},
     {{2, 4}, {12, 4}},
     {11, 4},
     0,
     CornerOutcome::parallel,
     {},
     {},
     false,
     {}},
    {"A negative radius is refused",
     {{0, 0}, {10, 0}},
     {5, 0},
     {{12, 2}, {12, 10}},
     {12, 8},
     -1,
     CornerOutcome::refused,
     {},
     {},
     false,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineFilletTest, ::testing::ValuesIn(kLineFillets),
                         [](const auto& info) { return CaseName(info.param.name); });

// The line y = 0 and the upper half of the circle of radius 5 about (10, 0),
// picked on the line's left part and high on the arc: the fillet of radius 1
// lies outside the circle above the line, its centre at (10 - sqrt 35, 1)
// (1 from the line, 6 from the circle's centre), touching the circle 5/6 of
// the way there.
TEST(ArcFilletTest, LineAndArcAreCutAtTheFilletsTangentPoints) {
    const CCurve2D line = CCurve2D::Segment({0, 0}, {20, 0});
    const CCurve2D arc = CCurve2D::Arc({10, 0}, 5, 0, kPi);
    const double s35 = std::sqrt(35.0);
    const CPoint2D centre(10 - s35, 1), onLine(10 - s35, 0), onArc(10 - 5 * s35 / 6, 5.0 / 6);
    // Seen from (10,0), the touching point lies sqrt 35 to the left for each 1 up, so its angle
    // falls short of pi by atan(1 / sqrt 35).
    const double touch = kPi - std::atan(1 / s35);
    // Seen from the fillet's centre, the line is touched straight down at -pi/2 and the circle in
    // the direction (sqrt 35, -1), at -asin(1/6). The middle of the fillet is at the average of
    // the two angles.
    const double midFillet = (-kHalfPi - std::asin(1.0 / 6)) / 2;
    const Arc fillet{centre, 1, onLine, OnCircle(centre, 1, midFillet), onArc};
    // The arc runs from angle 0 to pi and was picked at 60 degrees, so it keeps its start at
    // (15,0) and now ends at the touching point.
    const Arc cut{{10, 0}, 5, {15, 0}, OnCircle({10, 0}, 5, touch / 2), onArc};

    const CFilletResult r = FilletCurves(line, {2, 0}, arc, arc.PointAt(1.0 / 3), 1);
    ASSERT_EQ(r.outcome, CornerOutcome::ok);
    ExpectSegment(r.first, {{0, 0}, onLine}, "line");
    ExpectArc(r.second, cut, "arc");
    ASSERT_TRUE(r.hasArc);
    ExpectArc(r.arc, fillet, "fillet");

    // Given the other way round: the same corner, the fillet walked back.
    const CFilletResult back = FilletCurves(arc, arc.PointAt(1.0 / 3), line, {2, 0}, 1);
    ASSERT_EQ(back.outcome, CornerOutcome::ok);
    ExpectArc(back.first, cut, "arc, first");
    ExpectSegment(back.second, {{0, 0}, onLine}, "line, second");
    // The ends change places but the middle stays, which shows that the same short arc is walked
    // backwards and not the rest of its circle.
    ExpectArc(back.arc, {centre, 1, onArc, fillet.mid, onLine}, "fillet, second");
}

TEST(ArcFilletTest, RadiusZeroCutsLineAndArcAtTheirCrossing) {
    const CCurve2D line = CCurve2D::Segment({0, 0}, {20, 0});
    const CCurve2D arc = CCurve2D::Arc({10, 0}, 5, 0, kPi);
    const CFilletResult r = FilletCurves(line, {2, 0}, arc, arc.PointAt(1.0 / 3), 0);
    ASSERT_EQ(r.outcome, CornerOutcome::ok);
    EXPECT_FALSE(r.hasArc);
    // The line meets the circle at x = 5 and x = 15. The crossing at 5 is the one used, and the
    // pick at x = 2 keeps the part to its left. That crossing is also the arc's own end, so the
    // arc stays whole.
    ExpectSegment(r.first, {{0, 0}, {5, 0}}, "line");
    ExpectArc(r.second, {{10, 0}, 5, {15, 0}, {10, 5}, {5, 0}}, "arc");
}

// Arcs of radius 3 about (0, 0) and (8, 0), their upper halves: the fillet of
// radius 2 sits on top at (4, 3), 5 from both centres, touching each 3/5 of
// the way there; each arc keeps its outer part.
TEST(ArcFilletTest, TwoArcsAreRoundedBetweenThem) {
    const CCurve2D left = CCurve2D::Arc({0, 0}, 3, 0, kPi);
    const CCurve2D right = CCurve2D::Arc({8, 0}, 3, 0, kPi);
    const CFilletResult r = FilletCurves(left, left.PointAt(0.25), right, right.PointAt(0.75), 2);
    ASSERT_EQ(r.outcome, CornerOutcome::ok);
    ASSERT_TRUE(r.hasArc);
    ExpectArc(r.arc, {{4, 3}, 2, {2.4, 1.8}, {4, 1}, {5.6, 1.8}}, "fillet");
    // The angle of (2.4,1.8) seen from the left centre. The right arc mirrors it at pi - touch.
    // The left arc keeps its end and the right one its start, so their halfway angles are (touch +
    // pi) / 2 and (pi - touch) / 2.
    const double touch = std::atan2(0.6, 0.8);
    ExpectArc(r.first, {{0, 0}, 3, {2.4, 1.8}, OnCircle({0, 0}, 3, (touch + kPi) / 2), {-3, 0}},
              "left");
    ExpectArc(r.second, {{8, 0}, 3, {11, 0}, OnCircle({8, 0}, 3, (kPi - touch) / 2), {5.6, 1.8}},
              "right");
}

// A clockwise arc stays clockwise.
TEST(ArcFilletTest, AnArcWalkedClockwiseIsCutAndWalkedSo) {
    const CCurve2D line = CCurve2D::Segment({0, 0}, {20, 0});
    const CCurve2D arc = CCurve2D::Arc({10, 0}, 5, kPi, 0);
    // On this arc 2/3 is the same place, at 60 degrees, that 1/3 marks on the counter-clockwise
    // one.
    const CFilletResult r = FilletCurves(line, {2, 0}, arc, arc.PointAt(2.0 / 3), 0);
    ASSERT_EQ(r.outcome, CornerOutcome::ok);
    ExpectArc(r.second, {{10, 0}, 5, {5, 0}, {10, 5}, {15, 0}}, "arc");
}

TEST(ArcFilletTest, ArcsTooFarApartForTheRadiusAreTold) {
    const CCurve2D left = CCurve2D::Arc({0, 0}, 1, 0, kPi);
    const CCurve2D right = CCurve2D::Arc({10, 0}, 1, 0, kPi);
    // A fillet of radius 3 would need its centre 1 + 3 = 4 from both arc centres, but those are 10
    // apart and 4 + 4 falls short. With radius 0 the arcs themselves would have to meet, so the
    // outcome is a different one.
    EXPECT_EQ(FilletCurves(left, left.PointAt(0.3), right, right.PointAt(0.6), 3).outcome,
              CornerOutcome::tooLarge);
    EXPECT_EQ(FilletCurves(left, left.PointAt(0.3), right, right.PointAt(0.6), 0).outcome,
              CornerOutcome::noCorner);
    // An ellipse is refused as such, even with a radius that is valid in itself.
    const CCurve2D ellipse = CCurve2D::EllipticalArc({0, 0}, 2, 0.5, 0, 0, kPi);
    EXPECT_EQ(FilletCurves(ellipse, {0, 1}, right, right.PointAt(0.6), 1).outcome,
              CornerOutcome::refused);
}

struct ChamferCase {
    const char* name;
    // With byAngle set, d1 is the distance along the first line and d2 is not used.
    double d1, d2;
    bool byAngle;
    double angle;
    CornerOutcome outcome;
    Seg first, second, bevel;
};

class ChamferTest : public ::testing::TestWithParam<ChamferCase> {};

// A right angle at (10, 0): the first line along x, the second up.
TEST_P(ChamferTest, BevelsTheCornerOfTwoLines) {
    const ChamferCase& c = GetParam();
    // Both lines are 10 long and already touch at the corner, so a cut can be read off directly as
    // a distance from (10,0).
    const CCurve2D a = S({{0, 0}, {10, 0}}), b = S({{10, 0}, {10, 10}});
    const CChamferResult r = c.byAngle ? ChamferLinesByAngle(a, {2, 0}, b, {10, 8}, c.d1, c.angle)
                                       : ChamferLines(a, {2, 0}, b, {10, 8}, c.d1, c.d2);
    ASSERT_EQ(r.outcome, c.outcome);
    if (c.outcome != CornerOutcome::ok)
        return;
    ExpectSegment(r.first, c.first, "first");
    ExpectSegment(r.second, c.second, "second");
    ASSERT_TRUE(r.hasBevel);
    ExpectSegment(r.bevel, c.bevel, "bevel");
}

const ChamferCase kChamfers[] = {
    {"TwoDistances",
     2,
     3,
     false,
     0,
     CornerOutcome::ok,
     {{0, 0}, {8, 0}},
     {{10, 3}, {10, 10}},
     {{8, 0}, {10, 3}}},
    {"DistanceAndAngle45",
     2,
     0,
     true,
     kPi / 4,
     CornerOutcome::ok,
     {{0, 0}, {8, 0}},
     {{10, 2}, {10, 10}},
     {{8, 0}, {10, 2}}},
    // tan 60 = sqrt 3: the second cut sqrt 3 times the first.
    {"DistanceAndAngle60",
     2,
     0,
     true,
     kPi / 3,
     CornerOutcome::ok,
     {{0, 0}, {8, 0}},
     {{10, 2 * kR3}, {10, 10}},
     {{8, 0}, {10, 2 * kR3}}},
    {"FirstDistanceTooLarge", 11, 1, false, 0, CornerOutcome::tooLarge, {}, {}, {}},
    {"AngleNeverMeetsTheSecond", 2, 0, true, kPi * 0.6, CornerOutcome::tooLarge, {}, {}, {}},
    {"NegativeDistance", -1, 1, false, 0, CornerOutcome::refused, {}, {}, {}},
};

// The names are used unfiltered here, so rows must be named with letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ChamferTest, ::testing::ValuesIn(kChamfers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChamferTest, ParallelLinesCannotBeBevelled) {
    EXPECT_EQ(
        ChamferLines(S({{0, 0}, {10, 0}}), {1, 0}, S({{0, 2}, {10, 2}}), {1, 2}, 1, 1).outcome,
        CornerOutcome::parallel);
}

TEST(ChamferTest, BothDistancesZeroMakeASharpCorner) {
    const CChamferResult r =
        ChamferLines(S({{0, 0}, {8, 0}}), {2, 0}, S({{10, 2}, {10, 10}}), {10, 8}, 0, 0);
    ASSERT_EQ(r.outcome, CornerOutcome::ok);
    // With nothing to bevel, the lines are still brought together: the first grows from x = 8 to
    // 10 and the second from y = 2 down to 0.
    EXPECT_FALSE(r.hasBevel);
    ExpectSegment(r.first, {{0, 0}, {10, 0}}, "first");
    ExpectSegment(r.second, {{10, 0}, {10, 10}}, "second");
}

TEST(PathFilletTest, RoundsTheCornerOfAnOpenPath) {
    const CPathFillet r =
        FilletPathCorners({S({{0, 0}, {10, 0}}), S({{10, 0}, {10, 10}})}, false, 2);
    ASSERT_EQ(r.roundedCount, 1);
    EXPECT_EQ(r.tooShort, 0);
    ExpectSegment(r.pieces[0], {{0, 0}, {8, 0}}, "first");
    ExpectSegment(r.pieces[1], {{10, 2}, {10, 10}}, "second");
    // Entry i of rounded and arcs belongs to the corner after piece i. An open path has no corner
    // after its last piece, so that entry stays false.
    ASSERT_TRUE(r.rounded[0]);
    EXPECT_FALSE(r.rounded[1]);
    ExpectArc(r.arcs[0], {{8, 2}, 2, {8, 0}, {8 + kR2, 2 - kR2}, {10, 2}}, "arc");
}

TEST(PathFilletTest, ACornerTooShortForTheRadiusStaysAndIsCounted) {
    const CPathFillet r = FilletPathCorners(
        {S({{0, 0}, {10, 0}}), S({{10, 0}, {10, 1}}), S({{10, 1}, {20, 1}})}, false, 2);
    EXPECT_EQ(r.roundedCount, 0);
    // Radius 2 needs a length of 2 on both sides of a right angle, and the middle piece is 1 long.
    // Both of its corners are counted, and the piece itself stays as it was.
    EXPECT_EQ(r.tooShort, 2);
    ExpectSegment(r.pieces[1], {{10, 0}, {10, 1}}, "middle");
}

TEST(PathFilletTest, AClosedSquareHasFourCornersAndAStraightRunNone) {
    const CPathFillet r =
        FilletPathCorners({S({{0, 0}, {5, 0}}), S({{5, 0}, {10, 0}}), S({{10, 0}, {10, 10}}),
                           S({{10, 10}, {0, 10}}), S({{0, 10}, {0, 0}})},
                          true, 1);
    EXPECT_EQ(r.roundedCount, 4);
    // The first two pieces run on in a straight line, so their joint at (5,0) is not a corner and
    // gets no arc.
    EXPECT_FALSE(r.rounded[0]);
    ExpectSegment(r.pieces[0], {{1, 0}, {5, 0}}, "first, cut by the closing corner");
    ExpectSegment(r.pieces[1], {{5, 0}, {9, 0}}, "second");
    // This piece is cut twice, at its start by the corner before it and at its end by the closing
    // corner, which is stored under the last index.
    ExpectSegment(r.pieces[4], {{0, 9}, {0, 1}}, "last");
    ExpectArc(r.arcs[4], {{1, 1}, 1, {0, 1}, {1 - 1 / kR2, 1 - 1 / kR2}, {1, 0}}, "closing corner");
}

} // namespace
