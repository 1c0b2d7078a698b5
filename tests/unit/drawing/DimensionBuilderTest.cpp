/*
 * Checks the geometry of dimensions as plain pictures of lines, arcs, arrows and texts, before any
 * drawing entities are made from them. Linear, radial and leader cases go through ExpectPicture,
 * which compares a whole picture with figures worked out by hand; angular cases check their arc,
 * extension lines and arrow tips on their own. Most tests are tables of named cases sharing
 * HandStyle, so a change to that style shifts the expected numbers throughout. The remaining tests
 * cover the choice of direction, the measured text, scaling and upright angles.
 */
#include "drawing/dimension/DimensionBuilder.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Round numbers for working the cases out by hand: arrows 3 long and 1 wide,
// extension lines 1 off the points and 2 past the dimension line, texts
// 2.5 high 0.625 above their line.
CDimensionStyle HandStyle() {
    // Neither the arrow width nor the gap under the text is set here, although the expected
    // figures use 1 and 0.625. They rest on what CDimensionStyle supplies by itself.
    CDimensionStyle s;
    s.textHeight = 2.5;
    s.arrowSize = 3;
    s.extensionOffset = 1;
    s.extensionOvershoot = 2;
    s.decimals = 2;
    s.suffix = "mm";
    return s;
}

// Wide enough for expected values typed with five decimals, such as 1.06066 for 1.5 times the sine
// of 45 degrees.
constexpr double kTol = 1e-4;

void ExpectNear(const CPoint2D& got, const CPoint2D& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
}

// The cases fill these fields by position, so their order matters. The angle is in radians, and
// the alignment may be left out for centred text.
struct TextWant {
    CPoint2D at;
    double angle;
    const char* text;
    int align = CDimensionText::kCentre;
};

// Also filled by position. Order counts inside the vectors too: extension lines come before the
// dimension line, and the tip is the first corner of each arrow.
struct PictureWant {
    std::vector<CDimensionLine> lines;
    std::vector<std::array<CPoint2D, 3>> arrows;
    std::vector<TextWant> texts;
    double measured;
};

// Each count is asserted before its loop, since the loops index got by the size of want. Arcs are
// not compared here. The text height is fixed at 2.5, so only pictures built with HandStyle at
// scale 1 fit.
void ExpectPicture(const CDimensionPicture& got, const PictureWant& want) {
    EXPECT_NEAR(got.measured, want.measured, kTol);
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (size_t i = 0; i < want.lines.size(); ++i) {
        ExpectNear(got.lines[i].start, want.lines[i].start, "line " + std::to_string(i));
        ExpectNear(got.lines[i].end, want.lines[i].end, "line " + std::to_string(i));
    }
    ASSERT_EQ(got.arrows.size(), want.arrows.size());
    for (size_t i = 0; i < want.arrows.size(); ++i)
        for (int k = 0; k < 3; ++k)
            ExpectNear(got.arrows[i][k], want.arrows[i][k],
                       "arrow " + std::to_string(i) + " corner " + std::to_string(k));
    ASSERT_EQ(got.texts.size(), want.texts.size());
    for (size_t i = 0; i < want.texts.size(); ++i) {
        ExpectNear(got.texts[i].at, want.texts[i].at, "text");
        EXPECT_NEAR(got.texts[i].angle, want.texts[i].angle, kTol);
        EXPECT_EQ(got.texts[i].text, CString(want.texts[i].text));
        EXPECT_EQ(got.texts[i].align, want.texts[i].align);
        EXPECT_DOUBLE_EQ(got.texts[i].height, 2.5);
    }
}

// About 0.9273 radians. Along this direction the unit vector is (0.6, 0.8) and the one to its left
// (-0.8, 0.6), which keeps the expected figures short.
const double kAligned = std::atan2(4.0, 3.0); // 3-4-5 triangle

struct LinearCase {
    // Becomes part of the test's name, so it must be unique within its table and consist of
    // letters, digits and underscores.
    const char* name;
    CPoint2D first, second, linePoint;
    double angle;
    // The text to show and, optionally, where to put it. Left empty it gives the measured value;
    // the mark <> stands for that value inside typed text, so "<> typ." becomes "10.00mm typ.". A
    // given place is used as it is, without the gap.
    CDimensionTextChoice text;
    int arrowKind;
    PictureWant want;
};
// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// LinearCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LinearCase& c, std::ostream* os) {
    *os << c.name;
}

class LinearDimensionTest : public testing::TestWithParam<LinearCase> {};

TEST_P(LinearDimensionTest, Builds) {
    const LinearCase& c = GetParam();
    CDimensionStyle style = HandStyle();
    // Ticks are drawn as lines, not arrows: two more lines follow the usual three and the arrow
    // list stays empty. Each is 3 long and centred on an end of the dimension line, so it reaches
    // 1.5 x 0.70711 = 1.06066 along both axes.
    style.arrowKind = c.arrowKind;
    ExpectPicture(LinearDimension(c.first, c.second, c.linePoint, c.angle, style, c.text), c.want);
}

// In HorizontalAbove the line point (3, 12) only sets the height; its x has no effect. The measure
// is the 10 between the points along x, not their distance of 11.18. The extension lines start 1
// above their points, at y = 1 and y = 6, and end at 12 + 2 = 14. The text sits over the middle,
// at (5, 12.625). In the vertical case the gap goes to the left of the reading direction, which is
// towards smaller x: -4 - 0.625 = -4.625.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearDimensionTest,
    testing::Values(
        LinearCase{"HorizontalAbove",
                   {0, 0},
                   {10, 5},
                   {3, 12},
                   0,
                   {},
                   CDimensionStyle::kFilledArrow,
                   {{{{0, 1}, {0, 14}}, {{10, 6}, {10, 14}}, {{0, 12}, {10, 12}}},
                    {{{{0, 12}, {3, 12.5}, {3, 11.5}}}, {{{10, 12}, {7, 11.5}, {7, 12.5}}}},
                    {{{5, 12.625}, 0, "10.00mm"}},
                    10}},
        LinearCase{"VerticalToTheLeftReadsFromBelow",
                   {0, 0},
                   {10, 5},
                   {-4, 2},
                   kPi / 2,
                   {},
                   CDimensionStyle::kFilledArrow,
                   {{{{-1, 0}, {-6, 0}}, {{9, 5}, {-6, 5}}, {{-4, 0}, {-4, 5}}},
                    {{{{-4, 0}, {-4.5, 3}, {-3.5, 3}}}, {{{-4, 5}, {-3.5, 2}, {-4.5, 2}}}},
                    {{{-4.625, 2.5}, kPi / 2, "5.00mm"}},
                    5}},
        LinearCase{
            "Aligned",
            {0, 0},
            {3, 4},
            {-1.6, 1.2},
            kAligned,
            {},
            CDimensionStyle::kFilledArrow,
            {{{{-0.8, 0.6}, {-3.2, 2.4}}, {{2.2, 4.6}, {-0.2, 6.4}}, {{-1.6, 1.2}, {1.4, 5.2}}},
             {{{{-1.6, 1.2}, {-0.2, 3.9}, {0.6, 3.3}}}, {{{1.4, 5.2}, {0, 2.5}, {-0.8, 3.1}}}},
             {{{-0.6, 3.575}, kAligned, "5.00mm"}},
             5}},
        // Measured from the other end the line points down-left; its text
        // still reads from the left, on the same side.
        LinearCase{
            "AlignedBackwardsTextStaysUpright",
            {3, 4},
            {0, 0},
            {-1.6, 1.2},
            kAligned - kPi,
            {},
            CDimensionStyle::kFilledArrow,
            {{{{2.2, 4.6}, {-0.2, 6.4}}, {{-0.8, 0.6}, {-3.2, 2.4}}, {{1.4, 5.2}, {-1.6, 1.2}}},
             {{{{1.4, 5.2}, {0, 2.5}, {-0.8, 3.1}}}, {{{-1.6, 1.2}, {-0.2, 3.9}, {0.6, 3.3}}}},
             {{{-0.6, 3.575}, kAligned, "5.00mm"}},
             5}},
        LinearCase{"TypedTextAroundTheMeasuredOnePlacedByTheUser",
                   {0, 0},
                   {10, 0},
                   {0, 5},
                   0,
                   {CString("<> typ."), CPoint2D(20, 8)},
                   CDimensionStyle::kFilledArrow,
                   {{{{0, 1}, {0, 7}}, {{10, 1}, {10, 7}}, {{0, 5}, {10, 5}}},
                    {{{{0, 5}, {3, 5.5}, {3, 4.5}}}, {{{10, 5}, {7, 4.5}, {7, 5.5}}}},
                    {{{20, 8}, 0, "10.00mm typ."}},
                    10}},
        LinearCase{"TicksCrossTheEndsAtFortyFiveDegrees",
                   {0, 0},
                   {10, 0},
                   {0, 5},
                   0,
                   {CString("A"), std::nullopt},
                   CDimensionStyle::kTick,
                   {{{{0, 1}, {0, 7}},
                     {{10, 1}, {10, 7}},
                     {{0, 5}, {10, 5}},
                     {{-1.06066, 3.93934}, {1.06066, 6.06066}},
                     {{11.06066, 6.06066}, {8.93934, 3.93934}}},
                    {},
                    {{{5, 5.625}, 0, "A"}},
                    10}}),
    [](const testing::TestParamInfo<LinearCase>& info) { return std::string(info.param.name); });

// Only the place of the line varies; the two measured points are fixed in the test.
struct ChosenCase {
    const char* name;
    CPoint2D linePoint;
    double angle;
};
class ChosenLinearAngleTest : public testing::TestWithParam<ChosenCase> {};

// The points (0, 0) and (10, 4).
TEST_P(ChosenLinearAngleTest, FollowsWhereTheLineIsPlaced) {
    // The exact comparison works because the result is one of two constants, 0 or kPi / 2, and not
    // a computed angle. Swapping the points must not change the choice.
    EXPECT_EQ(ChosenLinearAngle({0, 0}, {10, 4}, GetParam().linePoint), GetParam().angle);
    EXPECT_EQ(ChosenLinearAngle({10, 4}, {0, 0}, GetParam().linePoint), GetParam().angle);
}

// The points span a box 10 wide and 4 high, and the side on which the line point lies farther
// outside decides. (16, 7) is 6 out sideways and 3 upwards, so the dimension is vertical; (12, 9)
// is 2 out sideways and 5 upwards, so it is horizontal. Inside the box its longer side is
// measured.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenLinearAngleTest,
    testing::Values(ChosenCase{"Above", {5, 9}, 0}, ChosenCase{"Below", {5, -3}, 0},
                    ChosenCase{"Left", {-3, 2}, kPi / 2}, ChosenCase{"Right", {14, 2}, kPi / 2},
                    ChosenCase{"CornerFartherSideways", {16, 7}, kPi / 2},
                    ChosenCase{"CornerFartherUp", {12, 9}, 0},
                    ChosenCase{"InsideTheWiderBox", {5, 2}, 0}),
    [](const testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

TEST(ChosenLinearAngleTest, InsideATallBoxIsVertical) {
    // The counterpart of InsideTheWiderBox: the box is 2 wide and 10 high, so the height is
    // measured.
    EXPECT_EQ(ChosenLinearAngle({0, 0}, {2, 10}, {1, 5}), kPi / 2);
}

struct RadialCase {
    const char* name;
    // The point on the curve gives both the radius and the direction of the dimension line.
    CPoint2D centre, onCurve;
    bool diameter;
    CDimensionTextChoice text;
    PictureWant want;
};
void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.name;
}
class RadialDimensionTest : public testing::TestWithParam<RadialCase> {};

TEST_P(RadialDimensionTest, Builds) {
    const RadialCase& c = GetParam();
    ExpectPicture(RadialDimension(c.centre, c.onCurve, c.diameter, HandStyle(), c.text), c.want);
}

// For Radius the arrow's tip is (3, 4) and its base lies 3 back towards the centre, at (1.2, 1.6),
// widened by 0.5 each way to (1.6, 1.3) and (0.8, 1.9). The text stands 0.625 to the left of the
// line's middle (1.5, 2), at (1.0, 2.375). A text placed beyond the circle draws the line out to
// it, while the arrow stays on the curve. A diameter runs to the opposite point, from (6, 1)
// through (1, 1) to (-4, 1), with an arrow at both ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadialDimensionTest,
    testing::Values(RadialCase{"Radius",
                               {0, 0},
                               {3, 4},
                               false,
                               {},
                               {{{{0, 0}, {3, 4}}},
                                {{{{3, 4}, {1.6, 1.3}, {0.8, 1.9}}}},
                                {{{1.0, 2.375}, kAligned, "R5.00mm"}},
                                5}},
                    RadialCase{"RadiusTextBeyondTheCircleLengthensTheLine",
                               {0, 0},
                               {3, 4},
                               false,
                               {CString(), CPoint2D(6, 8)},
                               {{{{0, 0}, {6, 8}}},
                                {{{{3, 4}, {1.6, 1.3}, {0.8, 1.9}}}},
                                {{{6, 8}, kAligned, "R5.00mm"}},
                                5}},
                    RadialCase{"Diameter",
                               {1, 1},
                               {6, 1},
                               true,
                               {},
                               {{{{-4, 1}, {6, 1}}},
                                {{{{6, 1}, {3, 0.5}, {3, 1.5}}}, {{{-4, 1}, {-1, 1.5}, {-1, 0.5}}}},
                                {{{1, 1.625}, 0, "\u00D810.00mm"}},
                                10}}),
    [](const testing::TestParamInfo<RadialCase>& info) { return std::string(info.param.name); });

struct AngularCase {
    const char* name;
    // The arc point does two jobs: it picks the sector between the crossing lines, and its
    // distance from the crossing is the radius of the dimension arc.
    CPoint2D a1, a2, b1, b2, arcPoint;
    // Radians, running counter-clockwise from start to end.
    double start, end, radius;
    std::vector<CDimensionLine> extensions;
    const char* text;
};
void PrintTo(const AngularCase& c, std::ostream* os) {
    *os << c.name;
}
class AngularLinesTest : public testing::TestWithParam<AngularCase> {};

TEST_P(AngularLinesTest, TakesTheSectorOfTheArcPoint) {
    const AngularCase& c = GetParam();
    const auto angle = AngleOfLines(c.a1, c.a2, c.b1, c.b2, c.arcPoint);
    // Lines that do not cross give no angle, so this is asserted before the result is
    // dereferenced.
    ASSERT_TRUE(angle);
    const CDimensionPicture pic = AngularDimension(*angle, c.arcPoint, HandStyle());
    ASSERT_EQ(pic.arcs.size(), 1u);
    ExpectNear(pic.arcs[0].centre, {0, 0}, "centre");
    // Normalized because the same direction may be given a full turn apart.
    EXPECT_NEAR(NormalizeAngle(pic.arcs[0].start), c.start, kTol);
    EXPECT_NEAR(NormalizeAngle(pic.arcs[0].end), c.end, kTol);
    EXPECT_NEAR(pic.arcs[0].radius, c.radius, kTol);
    ASSERT_EQ(pic.lines.size(), c.extensions.size());
    for (size_t i = 0; i < c.extensions.size(); ++i) {
        ExpectNear(pic.lines[i].start, c.extensions[i].start, "extension");
        ExpectNear(pic.lines[i].end, c.extensions[i].end, "extension");
    }
    ASSERT_EQ(pic.texts.size(), 1u);
    EXPECT_EQ(pic.texts[0].text, CString(c.text));
    ASSERT_EQ(pic.arrows.size(), 2u);
    // The tips are computed around (0, 0), so the lines of every case in the table must cross at
    // the origin.
    ExpectNear(pic.arrows[0][0], {c.radius * std::cos(c.start), c.radius * std::sin(c.start)},
               "first tip");
    ExpectNear(pic.arrows[1][0], {c.radius * std::cos(c.end), c.radius * std::sin(c.end)},
               "second tip");
}

// An extension line is drawn only where the line itself does not reach the arc. In
// ArcBeyondTheLines the first line ends at 4, so its extension runs from 4 + 1 = 5 to 9.899 + 2 =
// 11.899. In ArcInsideTheLines it starts at 5 - 1 = 4 and would end at 1.414 - 2, past the centre,
// so it stops at 0. In ObtuseSectorOfTwoLines the second line is 14.14 long and covers the radius
// of 5.099, leaving one extension for the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, AngularLinesTest,
    testing::Values(AngularCase{"RightAngleBetweenTheLines",
                                {0, 0},
                                {10, 0},
                                {0, 0},
                                {0, 10},
                                {5, 5},
                                0,
                                kPi / 2,
                                7.0710678,
                                {},
                                "90.00\u00B0"},
                    AngularCase{
                        "OtherSideOfTheSecondLine",
                        {0, 0},
                        {10, 0},
                        {0, 0},
                        {0, 10},
                        {-5, 5},
                        kPi / 2,
                        kPi,
                        7.0710678,
                        {{{-1, 0}, {-9.0710678, 0}}}, // the first line lies beyond the centre
                        "90.00\u00B0"},
                    AngularCase{"ObtuseSectorOfTwoLines",
                                {0, 0},
                                {10, 0},
                                {0, 0},
                                {10, 10},
                                {-5, 1},
                                kPi / 4,
                                kPi,
                                5.0990195,
                                {{{-1, 0}, {-7.0990195, 0}}},
                                "135.00\u00B0"},
                    // Beyond the lines' far ends the extension lines reach out to the arc.
                    AngularCase{"ArcBeyondTheLines",
                                {2, 0},
                                {4, 0},
                                {0, 3},
                                {0, 6},
                                {7, 7},
                                0,
                                kPi / 2,
                                9.8994949,
                                {{{5, 0}, {11.8994949, 0}}, {{0, 7}, {0, 11.8994949}}},
                                "90.00\u00B0"},
                    // Inside their near ends they reach in, stopping at the centre.
                    AngularCase{"ArcInsideTheLines",
                                {5, 0},
                                {10, 0},
                                {0, 10},
                                {0, 5},
                                {1, 1},
                                0,
                                kPi / 2,
                                1.4142136,
                                {{{4, 0}, {0, 0}}, {{0, 4}, {0, 0}}},
                                "90.00\u00B0"}),
    [](const testing::TestParamInfo<AngularCase>& info) { return std::string(info.param.name); });

TEST(AngularDimensionTest, ParallelLinesHaveNoAngle) {
    EXPECT_FALSE(AngleOfLines({0, 0}, {10, 0}, {0, 5}, {10, 5}, {3, 3}));
}

TEST(AngularDimensionTest, AnArcsSweepWithExtensionsOutToTheDimensionArc) {
    const CDimensionPicture pic =
        AngularDimension(AngleOfArc({0, 0}, 5, 0, kPi / 3), {0, 10}, HandStyle());
    ASSERT_EQ(pic.arcs.size(), 1u);
    // The arc point (0, 10) lies at 90 degrees, outside the sweep of 0 to 60. For an arc it sets
    // only the radius; the sweep stays that of the arc.
    EXPECT_NEAR(pic.arcs[0].radius, 10, kTol);
    EXPECT_NEAR(pic.arcs[0].end - pic.arcs[0].start, kPi / 3, kTol);
    // The measure is in degrees, while the arc's own angles are in radians.
    EXPECT_NEAR(pic.measured, 60, kTol);
    ASSERT_EQ(pic.lines.size(), 2u);
    // From the arc at radius 5 plus the offset of 1 to the dimension arc at 10 plus the overshoot
    // of 2; the second line has the same distances at 60 degrees.
    ExpectNear(pic.lines[0].start, {6, 0}, "first");
    ExpectNear(pic.lines[0].end, {12, 0}, "first");
    ExpectNear(pic.lines[1].start, {3, 5.1961524}, "second");
    ExpectNear(pic.lines[1].end, {6, 10.3923048}, "second");
    // The tip on the arc's start, the body 3 along the arc: from (10, 0)
    // towards (10 cos 0.3, 10 sin 0.3), its base widened 0.5 each way.
    ASSERT_EQ(pic.arrows.size(), 2u);
    ExpectNear(pic.arrows[0][0], {10, 0}, "tip");
    // The mean of the two base corners, whichever of them comes first. An arc length of 3 at
    // radius 10 is 0.3 radians, so the chord leans 0.15 from the tangent and the base lies 3 sin
    // 0.15 = 0.448 to the left and 3 cos 0.15 = 2.966 up.
    const CPoint2D base = (pic.arrows[0][1] + pic.arrows[0][2]) / 2;
    ExpectNear(base, {10 - 0.44829, 2.96631}, "base");
    EXPECT_NEAR(Distance(pic.arrows[0][1], pic.arrows[0][2]), 1, kTol);
    // The text above the arc's middle (60 degrees out at 30), along its
    // tangent: base line middle at (10 + 0.625) at 30 degrees.
    ASSERT_EQ(pic.texts.size(), 1u);
    ExpectNear(pic.texts[0].at, {10.625 * std::cos(kPi / 6), 10.625 * std::sin(kPi / 6)}, "text");
    // The tangent at 30 degrees points to 120 or to -60 degrees; the second is the one that reads
    // upright.
    EXPECT_NEAR(pic.texts[0].angle, -kPi / 3, kTol);
    EXPECT_EQ(pic.texts[0].text, CString(u"60.00\u00B0"));
}

TEST(AngularDimensionTest, ThreePointsTakeTheSideOfTheArcPoint) {
    const auto inside = AngleOfRays({0, 0}, {5, 0}, {0, 8}, {3, 3});
    ASSERT_TRUE(inside);
    EXPECT_NEAR(AngularDimension(*inside, {3, 3}, HandStyle()).measured, 90, kTol);
    const auto outside = AngleOfRays({0, 0}, {5, 0}, {0, 8}, {-3, -3});
    ASSERT_TRUE(outside);
    EXPECT_NEAR(AngularDimension(*outside, {-3, -3}, HandStyle()).measured, 270, kTol);
    // The outer sector starts at the second ray and runs counter-clockwise to the first, so the
    // near distances swap as well: 8 belongs to (0, 8) and 5 to (5, 0).
    EXPECT_EQ(outside->startNear, 8);
    EXPECT_EQ(outside->endNear, 5);
}

struct LeaderCase {
    const char* name;
    // From the arrow's tip to the end where the text stands.
    std::vector<CPoint2D> points;
    PictureWant want;
};
void PrintTo(const LeaderCase& c, std::ostream* os) {
    *os << c.name;
}
class LeaderTest : public testing::TestWithParam<LeaderCase> {};

TEST_P(LeaderTest, Builds) {
    ExpectPicture(LeaderDimension(GetParam().points, CString("Note"), HandStyle()),
                  GetParam().want);
}

// Half the arrow's length and half its width, each split evenly over x and y. The base centre is
// therefore (2 kH, 2 kH) = (2.1213, 2.1213), and its corners lie kW = 0.3536 away along each axis.
const double kH = 1.5 * std::sqrt(0.5), kW = 0.5 * std::sqrt(0.5); // arrow at 45 degrees

// The text starts 0.625 beyond the last point, on the side the last stretch runs to, and is
// aligned so that it grows away from the leader. Its base line lies half the text height below
// that point, 5 - 1.25 = 3.75, which centres it on the line's end. A leader measures nothing,
// hence 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderTest,
    testing::Values(
        LeaderCase{"TextToTheRight",
                   {{0, 0}, {5, 5}, {10, 5}},
                   {{{{0, 0}, {5, 5}}, {{5, 5}, {10, 5}}},
                    {{{{0, 0}, {2 * kH - kW, 2 * kH + kW}, {2 * kH + kW, 2 * kH - kW}}}},
                    {{{10.625, 3.75}, 0, "Note", CDimensionText::kLeft}},
                    0}},
        LeaderCase{"TextToTheLeft",
                   {{0, 0}, {-5, 5}},
                   {{{{0, 0}, {-5, 5}}},
                    {{{{0, 0}, {-2 * kH - kW, 2 * kH - kW}, {-2 * kH + kW, 2 * kH + kW}}}},
                    {{{-5.625, 3.75}, 0, "Note", CDimensionText::kRight}},
                    0}}),
    [](const testing::TestParamInfo<LeaderCase>& info) { return std::string(info.param.name); });

struct MeasuredCase {
    const char* name;
    double value;
    int decimals;
    const char* suffix;
    const char* text;
};
class MeasuredTextTest : public testing::TestWithParam<MeasuredCase> {};

TEST_P(MeasuredTextTest, Writes) {
    CDimensionStyle style;
    style.decimals = GetParam().decimals;
    style.suffix = GetParam().suffix;
    EXPECT_EQ(MeasuredLengthText(GetParam().value, style), CString(GetParam().text));
}

// 12.5 is an exact tie and goes to the even 12, not to 13. The suffix is appended as it stands, so
// a space before the unit has to be part of it. A value that rounds to zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(Cases, MeasuredTextTest,
                         testing::Values(MeasuredCase{"NoDecimals", 12.5, 0, "", "12"},
                                         MeasuredCase{"ThreeDecimals", 2.0 / 3, 3, "", "0.667"},
                                         MeasuredCase{"Suffix", 1500, 1, " mm", "1500.0 mm"},
                                         MeasuredCase{"NoNegativeZero", -0.0001, 2, "", "0.00"}),
                         [](const testing::TestParamInfo<MeasuredCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DimensionStyleTest, ScaleGrowsEverySize) {
    CDimensionStyle style = HandStyle();
    style.scale = 2;
    const CDimensionPicture pic = LinearDimension({0, 0}, {10, 0}, {0, 5}, 0, style);
    ASSERT_EQ(pic.lines.size(), 3u);
    // The offset grows from 1 to 2, the overshoot from 2 to 4 above the line at y = 5, and the
    // arrow to 6 long and 1 to each side. The points and the line's place stay where they are.
    ExpectNear(pic.lines[0].start, {0, 2}, "offset");
    ExpectNear(pic.lines[0].end, {0, 9}, "overshoot");
    ExpectNear(pic.arrows[0][1], {6, 6}, "arrow");
    ExpectNear(pic.texts[0].at, {5, 6.25}, "gap");
    EXPECT_DOUBLE_EQ(pic.texts[0].height, 5);
    EXPECT_EQ(pic.texts[0].text, CString("10.00mm")); // the measure is not scaled
}

TEST(DimensionStyleTest, UprightAngles) {
    // Results lie above -90 and up to 90 degrees. The upper bound is kept and the lower one turned
    // round, so vertical text reads from below whichever way its line runs; 135 degrees becomes
    // -45.
    EXPECT_NEAR(UprightAngle(kPi), 0, kTol);
    EXPECT_NEAR(UprightAngle(-kPi / 2), kPi / 2, kTol);
    EXPECT_NEAR(UprightAngle(kPi / 2), kPi / 2, kTol);
    EXPECT_NEAR(UprightAngle(3 * kPi / 4), -kPi / 4, kTol);
    EXPECT_NEAR(UprightAngle(-kPi / 4), -kPi / 4, kTol);
}

} // namespace
