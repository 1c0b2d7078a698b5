/*
 * Tests the panel where coordinates, an angle or a distance are typed for a prompt. A panel is
 * made from a base point, a default point and prompt flags, then Init fills its fields; Ok reads
 * the fields and gives a point, or returns false and leaves the point alone. The Polar and
 * Relative checks decide how the fields are read. Angles and distances are also returned as
 * points, so those tests measure the result from the base. A further panel may be embedded, and it
 * has a say in whether the entry can close.
 */
#include "display/CoordEntry.h"
#include "display/InputState.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// AngleOf gives radians, while the panel's fields and these tests use degrees.
constexpr double kDegrees = 180 / kPi;

// Each unit is narrowed to one char, which is good for the digits, signs and points compared here
// but not for text beyond ASCII.
std::string Text(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

CCoordEntry Opened(CPoint2D base, CPoint2D def, int flags) {
    CCoordEntry e(base, def, 0, flags);
    // Init sets the fields from the default and the flags, so it has to run before a test reads or
    // changes them.
    e.Init();
    return e;
}

TEST(CoordEntryTest, NoDefaultStartsWithEmptyFields) {
    // A default point is passed all the same, to show that the flag wins over it.
    CCoordEntry e = Opened(CPoint2D(1, 2), CPoint2D(3, 4), NoDefault);
    EXPECT_EQ(e.xText, u"");
    EXPECT_EQ(e.yText, u"");
}

struct ShownCase {
    const char* name;
    int flags;
    CPoint2D base, def;
    // The expected field texts and the label of the first field. An angle or a distance uses only
    // that field, so y is empty and hidden.
    std::string x, y, xLabel;
    bool yShown;
};

class ShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTest, TheFieldsShowTheDefaultInTheModeAsked) {
    const ShownCase& c = GetParam();
    CCoordEntry e = Opened(c.base, c.def, c.flags);
    EXPECT_EQ(Text(e.xText), c.x);
    EXPECT_EQ(Text(e.yText), c.y);
    EXPECT_EQ(e.xLabel.ToUtf8(), c.xLabel);
    EXPECT_EQ(e.yShown, c.yShown);
}

// The angle case steps by (1, √3) from its base, which is 60 degrees. The distance case goes from
// (1, 1) to (4, 5), a step of 3 and 4, so the field shows 5.
INSTANTIATE_TEST_SUITE_P(
    Panel, ShownTest,
    ::testing::Values(
        ShownCase{"Point", 0, {0, 0}, {1.25, -3}, "1.25", "-3", "X:", true},
        // Rounded to a millionth.
        ShownCase{"PointRounded", 0, {0, 0}, {0.12345678, 2}, "0.123457", "2", "X:", true},
        ShownCase{"AngleInDegrees",
                  PromptShowsAngle,
                  {1, 1},
                  {2, 1 + std::sqrt(3.0)},
                  "60",
                  "",
                  "A:",
                  false},
        ShownCase{"Distance", PromptShowsDistance, {1, 1}, {4, 5}, "5", "", "L:", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoordEntryTest, AnAngleByPointAndTheSameAngleTypedAgree) {
    CCoordEntry byPoint = Opened(CPoint2D(0, 0), CPoint2D(1, 0), PromptShowsAngle);
    // In an angle prompt this check reads "By point": ticking it changes the field from an angle
    // to the coordinates of a point. The point (0, 5) seen from the origin lies at 90 degrees,
    // like the typed angle below.
    byPoint.ClickPolar(true);
    EXPECT_EQ(byPoint.xLabel.ToUtf8(), "X:");
    EXPECT_TRUE(byPoint.yShown);
    byPoint.xText = u"0";
    byPoint.yText = u"5";
    CPoint2D a;
    ASSERT_TRUE(byPoint.Ok(a));
    EXPECT_NEAR(AngleOf(CPoint2D(0, 0), a) * kDegrees, 90, 1e-12);

    CCoordEntry typed = Opened(CPoint2D(0, 0), CPoint2D(1, 0), PromptShowsAngle);
    typed.xText = u"90";
    CPoint2D b;
    ASSERT_TRUE(typed.Ok(b));
    EXPECT_NEAR(AngleOf(CPoint2D(0, 0), b) * kDegrees, 90, 1e-12);
}

TEST(CoordEntryTest, ARelativeAngleIsTheDirectionOfTheStep) {
    CCoordEntry e = Opened(CPoint2D(2, 2), CPoint2D(3, 2), PromptShowsAngle);
    // The step (-1, 1) leads from (2, 2) to (1, 3), which is a direction of 135 degrees.
    e.ClickRelative(true);
    e.xText = u"-1";
    e.yText = u"1";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_NEAR(AngleOf(CPoint2D(2, 2), p) * kDegrees, 135, 1e-9);
}

TEST(CoordEntryTest, APlainDistanceGoesToTheRightOfTheBase) {
    CCoordEntry e = Opened(CPoint2D(1, 1), CPoint2D(2, 2), PromptShowsDistance);
    // A bare distance has no direction, so the result is placed along positive x: 1 + 3 gives (4,
    // 1).
    e.xText = u"3";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(4, 1));
}

TEST(CoordEntryTest, ARelativeDistanceIsTheLengthOfTheStep) {
    CCoordEntry e = Opened(CPoint2D(1, 1), CPoint2D(2, 2), PromptShowsDistance);
    e.ClickRelative(true);
    EXPECT_EQ(e.xLabel.ToUtf8(), "dX:");
    EXPECT_EQ(e.yLabel.ToUtf8(), "dY:");
    // The step 3, 4 leads to (4, 5). What matters to the caller is its length, 5.
    e.xText = u"3";
    e.yText = u"4";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(Distance(CPoint2D(1, 1), p), 5);
}

struct PointCase {
    const char* name;
    bool polar, relative;
    std::u16string x, y;
    CPoint2D expected;
};

class PointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointTest, APointIsAbsoluteRelativeOrPolarFromTheBase) {
    const PointCase& c = GetParam();
    // A base away from the origin makes an absolute reading differ from a relative one: 1.5 stays
    // 1.5 or becomes 11.5.
    CCoordEntry e = Opened(CPoint2D(10, 20), CPoint2D(0, 0), 0);
    if (c.polar)
        e.ClickPolar(true);
    if (c.relative)
        e.ClickRelative(true);
    e.xText = c.x;
    e.yText = c.y;
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
}

// In polar mode the first field is the angle and the second the distance, so 90 and 3 go straight
// up from (10, 20) to (10, 23). In the last case the y field is empty and both numbers come from
// x.
INSTANTIATE_TEST_SUITE_P(
    Panel, PointTest,
    ::testing::Values(PointCase{"Absolute", false, false, u"1.5", u"-2", {1.5, -2}},
                      PointCase{"Relative", false, true, u"1.5", u"-2", {11.5, 18}},
                      PointCase{"Polar", true, false, u"90", u"3", {10, 23}},
                      // A comma separates coordinates typed into one field.
                      PointCase{"BothInOneField", false, false, u"3.25, 4", u"", {3.25, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoordEntryTest, PolarAndRelativeAreNeverBothChecked) {
    for (int flags : {0, int(PromptShowsAngle), int(PromptShowsDistance)}) {
        CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(1, 1), flags);
        // Each pair says whether Polar is clicked, and the new state. The clicks run on one panel,
        // so the second, Relative on, has to clear the Polar set by the first.
        const bool clicks[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
        for (const auto& click : clicks) {
            if (click[0])
                e.ClickPolar(click[1]);
            else
                e.ClickRelative(click[1]);
            EXPECT_FALSE(e.polar && e.relative) << flags;
            EXPECT_EQ(click[0] ? e.polar : e.relative, click[1]);
        }
    }
}

TEST(CoordEntryTest, WithoutABaseTheChecksAreOff) {
    // With this flag the base passed in is not kept: it becomes the origin, and the checks that
    // would refer to a base are disabled.
    CCoordEntry e = Opened(CPoint2D(5, 5), CPoint2D(1, 1), PromptShowsDefault | PromptShowsAngle);
    EXPECT_FALSE(e.checksEnabled);
    EXPECT_FALSE(e.relativeShown);
    EXPECT_EQ(e.polarText.ToUtf8(), "By point");
    EXPECT_EQ(e.base, CPoint2D(0, 0));
}

TEST(CoordEntryTest, NumbersReadBackWithoutLoss) {
    // Values that lose digits or vanish when rounded. FormatNumber must write enough digits for
    // the same double to come back, unlike the default shown on opening, which is rounded to a
    // millionth.
    for (double v : {0.1 + 0.2, -1e-300, 123456789.123456789, 1.0 / 3}) {
        CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(0, 0), PromptShowsDefault);
        e.xText = CCoordEntry::FormatNumber(v);
        e.yText = CCoordEntry::FormatNumber(-v);
        // A comma would be read as the separator between two coordinates.
        EXPECT_EQ(e.xText.find(u','), std::u16string::npos);
        CPoint2D p;
        ASSERT_TRUE(e.Ok(p));
        EXPECT_EQ(p, CPoint2D(v, -v));
    }
}

TEST(CoordEntryTest, ANumberThatCannotBeReadKeepsThePanelOpen) {
    CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(0, 0), 0);
    e.xText = u"1";
    e.yText = u"2x";
    // A recognisable start value, to show that a failed Ok does not touch the caller's point.
    CPoint2D p(7, 7);
    EXPECT_FALSE(e.Ok(p));
    // Fields count from 0, so 1 is the y field.
    EXPECT_EQ(e.badField, 1);
    EXPECT_EQ(p, CPoint2D(7, 7));
}

TEST(CoordEntryTest, ANumberOutOfRangeKeepsThePanelOpen) {
    // Infinities and nan are refused even though they can be parsed. 1e999 overflows a double;
    // 1e308 fits in one and is still too large. The limit lies between 1e12, accepted below, and
    // 1e13.
    struct Case {
        const char16_t* x;
        const char16_t* y;
        int flags;
        int badField;
    } cases[] = {
        {u"inf", u"0", 0, 0},
        {u"0", u"-inf", 0, 1},
        {u"nan", u"0", 0, 0},
        {u"1e999", u"0", 0, 0},
        {u"0", u"1e13", 0, 1},
        {u"1e308", u"0", 0, 0},
        {u"inf", u"", PromptShowsAngle, 0},
        {u"-inf", u"", PromptShowsDistance, 0},
    };
    for (const Case& c : cases) {
        CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(0, 0), c.flags);
        e.xText = c.x;
        e.yText = c.y;
        CPoint2D p(7, 7);
        EXPECT_FALSE(e.Ok(p)) << std::string(c.x, c.x + std::char_traits<char16_t>::length(c.x));
        EXPECT_EQ(e.badField, c.badField);
        EXPECT_EQ(p, CPoint2D(7, 7));
    }
    // The largest numbers still give a point.
    CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(0, 0), 0);
    e.xText = u"-1e12";
    e.yText = u"1e12";
    CPoint2D p;
    EXPECT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(-1e12, 1e12));
}

// An embedded panel that answers as told and counts how often it was asked to save.
class Options : public CEmbeddedPanel {
public:
    bool SaveData() override {
        ++saves;
        return accept;
    }
    bool accept = false;
    int saves = 0;
};

TEST(CoordEntryTest, ThePendingPanelIsTakenOverAndCanKeepThePanelOpen) {
    Options options;
    // This must come before Opened, because Init takes the pending panel over and clears the
    // global pointer.
    SetPendingEmbeddedPanel(&options);
    CCoordEntry e = Opened(CPoint2D(0, 0), CPoint2D(1, 2), 0);
    EXPECT_EQ(GetPendingEmbeddedPanel(), nullptr);
    EXPECT_EQ(e.embedded, &options);
    CPoint2D p;
    // A panel that refuses to save also blocks the way out without input: the result is 0 and not
    // kNoInput.
    EXPECT_EQ(e.NoInput(), 0);
    EXPECT_FALSE(e.Ok(p));
    options.accept = true;
    EXPECT_EQ(e.NoInput(), CCoordEntry::kNoInput);
    EXPECT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(1, 2));
    // Two calls of NoInput and two of Ok, with the options asked once in each, accepted or not.
    EXPECT_EQ(options.saves, 4);
}

} // namespace

struct QuarterTurnCase {
    const char* name;
    std::u16string angle;
    CPoint2D expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QuarterTurnCase. Failures then print the case's name.
void PrintTo(const QuarterTurnCase& c, std::ostream* os) {
    *os << c.name;
}

class QuarterTurnTest : public ::testing::TestWithParam<QuarterTurnCase> {};

// Whole quarter turns give the coordinates people typed them for, not 1e-15 off.
TEST_P(QuarterTurnTest, APolarPointOnAnAxisIsExact) {
    CCoordEntry e = Opened(CPoint2D(130, 30), CPoint2D(0, 0), 0);
    e.ClickPolar(true);
    e.xText = GetParam().angle;
    e.yText = u"25";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(p, GetParam().expected);
}

// All points lie 25 from (130, 30). 810 is two full turns and 90, so it must match Up, and -90
// must match 270.
INSTANTIATE_TEST_SUITE_P(Panel, QuarterTurnTest,
                         ::testing::Values(QuarterTurnCase{"Up", u"90", {130, 55}},
                                           QuarterTurnCase{"Left", u"180", {105, 30}},
                                           QuarterTurnCase{"Down", u"270", {130, 5}},
                                           QuarterTurnCase{"DownTheOtherWay", u"-90", {130, 5}},
                                           QuarterTurnCase{"FullTurn", u"360", {155, 30}},
                                           QuarterTurnCase{
                                               "TwoTurnsAndAQuarter", u"810", {130, 55}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoordEntryTest, AnAngleTypedAsAQuarterTurnIsExact) {
    CCoordEntry e = Opened(CPoint2D(2, 3), CPoint2D(3, 3), PromptShowsAngle);
    // An angle alone gives a point one unit from the base, here (2, 4), and it has to be exact as
    // well.
    e.xText = u"90";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(2, 4));
}

TEST(CoordEntryTest, APolarPointOffTheAxesIsWhereCosineAndSineSay) {
    CCoordEntry e = Opened(CPoint2D(1, 1), CPoint2D(0, 0), 0);
    e.ClickPolar(true);
    e.xText = u"150";
    e.yText = u"2";
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    // Twice the cosine of 150 degrees is -√3 and twice the sine is 1, which added to the base (1,
    // 1) gives (1 - √3, 2). Off the axes rounding is allowed for.
    EXPECT_NEAR(p.x, 1 - std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(p.y, 2, 1e-14);
}

// Ticking Relative keeps the point the fields mean: they turn into its offset
// from the base, and back when it is unticked.
TEST(CoordEntryTest, RelativeTurnsTheFieldsIntoTheOffsetFromTheBase) {
    CCoordEntry e = Opened(CPoint2D(500, 480), CPoint2D(530, 507), 0);
    EXPECT_EQ(e.xText, u"530");
    EXPECT_EQ(e.yText, u"507");
    e.ClickRelative(true);
    // 530 - 500 and 507 - 480. Ok adds the base again, so the point stays the same while the texts
    // change.
    EXPECT_EQ(e.xText, u"30");
    EXPECT_EQ(e.yText, u"27");
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(530, 507));
    e.ClickRelative(false);
    EXPECT_EQ(e.xText, u"530");
    EXPECT_EQ(e.yText, u"507");
}

TEST(CoordEntryTest, RelativeAfterPolarShowsThePolarPointsOffset) {
    CCoordEntry e = Opened(CPoint2D(10, 20), CPoint2D(0, 0), 0);
    e.ClickPolar(true);
    e.xText = u"90";
    e.yText = u"3";
    // Polar goes off as Relative goes on, so the fields must be read as polar before the switch.
    // The point (10, 23) becomes the offset 0, 3; read as plain coordinates, 90 and 3 would give
    // another point.
    e.ClickRelative(true);
    EXPECT_EQ(e.xText, u"0");
    EXPECT_EQ(e.yText, u"3");
    CPoint2D p;
    ASSERT_TRUE(e.Ok(p));
    EXPECT_EQ(p, CPoint2D(10, 23));
}

TEST(CoordEntryTest, RelativeLeavesFieldsThatDoNotReadAsTheyAre) {
    CCoordEntry e = Opened(CPoint2D(10, 20), CPoint2D(0, 0), NoDefault);
    // "4x" is no number and y is empty, so there is no point to convert. The typed text is kept
    // for the user to correct.
    e.xText = u"4x";
    e.ClickRelative(true);
    EXPECT_EQ(e.xText, u"4x");
    EXPECT_EQ(e.yText, u"");
}
