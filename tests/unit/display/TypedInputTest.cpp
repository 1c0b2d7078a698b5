/*
 * Checks that a typed answer such as 30,40 or @10<90 gives the point that the coordinate panel
 * gives for the same entry. Accepted cases go through AnswerTypedInput and, where the case names a
 * panel mode, through a CCoordEntry with the same base, default and flags; the two points must be
 * identical. Refused cases must name a string that tells the user what was expected. Two further
 * tests cover exact distances along an axis and an embedded panel that waits while a point is
 * typed.
 */
#include "display/TypedInput.h"
#include "display/CoordEntry.h"
#include "display/InputState.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Both flags together mean that there is no base point to measure from. NoDefault alone does not:
// the scale factor case has it and still measures from (10, 10) to (12.5, 10).
constexpr int kNoBase = PromptShowsDefault | NoDefault;

// What a user would do in the panel to give the same answer.
enum class Panel { none, plain, polar, relative };

// The texts x and y go into the panel's two fields, and their meaning depends on mode and flags.
// With flags 0 the polar mode takes the angle first, so @10<90 becomes 90 and 10; under
// PromptShowsDistance the same mode takes 4 and 5 as the point 4,5.
struct AcceptedCase {
    const char* name;
    std::u16string text;
    int flags;
    CPoint2D base;
    // Empty when the pointer's place is unknown; a lone distance is then laid off along positive
    // X.
    std::optional<CPoint2D> pointer;
    CPoint2D expected;
    Panel panel = Panel::none;
    std::u16string x = {}, y = {};
};

class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, TheTypedFormGivesThePointThePanelGives) {
    const AcceptedCase& c = GetParam();
    // The default point differs from every expected point, so an answer that fell back to it would
    // be noticed.
    const CPoint2D def(7, 8);
    const CTypedAnswer typed =
        AnswerTypedInput(c.text, CTypedRequest{c.base, def, c.flags, c.pointer});
    ASSERT_TRUE(typed.ok) << "refused with string " << typed.expected;
    // The expected values are themselves rounded, as with square roots or the cosine of 90
    // degrees, so a small tolerance is needed here. The comparison with the panel below has none.
    EXPECT_NEAR(typed.point.x, c.expected.x, 1e-12);
    EXPECT_NEAR(typed.point.y, c.expected.y, 1e-12);
    if (c.panel == Panel::none)
        return;
    CCoordEntry panel(c.base, def, 0, c.flags);
    // Follows the order of a user's steps: open the panel, choose the mode, type the texts,
    // confirm.
    panel.Init();
    if (c.panel == Panel::polar)
        panel.ClickPolar(true);
    if (c.panel == Panel::relative)
        panel.ClickRelative(true);
    panel.xText = c.x;
    panel.yText = c.y;
    CPoint2D p;
    ASSERT_TRUE(panel.Ok(p));
    // To the last bit.
    EXPECT_EQ(typed.point, p);
}

// A lone distance runs from the base towards the pointer: 5 from (10, 20) towards (10, 40) gives
// (10, 25). An angle prompt answers with a point one unit from the base in the direction given: 90
// from (2, 2) gives (2, 3). Without @, polar input counts from the origin even there: 3<0 is the
// point (3, 0), seen from (0, 1) in the direction (3, -1), which scaled to length 1 gives (sqrt
// 0.9, 1 - sqrt 0.1).
INSTANTIATE_TEST_SUITE_P(
    Typed, AcceptedTest,
    ::testing::Values(
        AcceptedCase{"Absolute", u"30,40", 0, {10, 20}, {}, {30, 40}, Panel::plain, u"30", u"40"},
        AcceptedCase{"AbsoluteWithBlanks", u"  30 , 40 ", 0, {10, 20}, {}, {30, 40}},
        AcceptedCase{"AbsoluteSignsAndExponent",
                     u"-1.5e1,+2.25",
                     0,
                     {10, 20},
                     {},
                     {-15, 2.25},
                     Panel::plain,
                     u"-1.5e1",
                     u"+2.25"},
        AcceptedCase{"AbsoluteWithNoBase",
                     u"30,40",
                     kNoBase,
                     {0, 0},
                     {},
                     {30, 40},
                     Panel::plain,
                     u"30",
                     u"40"},
        AcceptedCase{"Relative", u"@5,-5", 0, {10, 20}, {}, {15, 15}, Panel::relative, u"5", u"-5"},
        AcceptedCase{
            "PolarFromTheBase", u"@10<90", 0, {10, 20}, {}, {10, 30}, Panel::polar, u"90", u"10"},
        AcceptedCase{"PolarFromTheBaseBackwards",
                     u"@2<-135",
                     0,
                     {0, 0},
                     {},
                     {-std::sqrt(2.0), -std::sqrt(2.0)},
                     Panel::polar,
                     u"-135",
                     u"2"},
        AcceptedCase{"PolarFromTheOrigin", u"10<180", 0, {10, 20}, {}, {-10, 0}},
        AcceptedCase{"PolarFromTheOriginWithNoBase", u"10<90", kNoBase, {0, 0}, {}, {0, 10}},
        AcceptedCase{"ADistanceTowardsThePointer", u"5", 0, {10, 20}, CPoint2D(10, 40), {10, 25}},
        AcceptedCase{"ADistanceTowardsAPointerAslant", u"5", 0, {1, 1}, CPoint2D(4, 5), {4, 5}},
        AcceptedCase{"ADistanceAlongXWithoutThePointer", u"25", 0, {100, 100}, {}, {125, 100}},
        AcceptedCase{
            "ADistanceAlongXWithThePointerOnTheBase", u"2", 0, {3, 3}, CPoint2D(3, 3), {5, 3}},
        AcceptedCase{
            "DistanceTyped", u"3", PromptShowsDistance, {1, 1}, {}, {4, 1}, Panel::plain, u"3"},
        AcceptedCase{"ScaleFactorTyped",
                     u"2.5",
                     NoDefault | PromptShowsDistance,
                     {10, 10},
                     {},
                     {12.5, 10},
                     Panel::plain,
                     u"2.5"},
        AcceptedCase{"DistanceByPoint",
                     u"4,5",
                     PromptShowsDistance,
                     {1, 1},
                     {},
                     {4, 5},
                     Panel::polar,
                     u"4",
                     u"5"},
        AcceptedCase{"DistanceRelative",
                     u"@3,4",
                     PromptShowsDistance,
                     {1, 1},
                     {},
                     {4, 5},
                     Panel::relative,
                     u"3",
                     u"4"},
        AcceptedCase{"DistancePolar", u"@5<90", PromptShowsDistance, {1, 1}, {}, {1, 6}},
        AcceptedCase{
            "AngleTyped", u"90", PromptShowsAngle, {2, 2}, {}, {2, 3}, Panel::plain, u"90"},
        AcceptedCase{
            "AngleByPoint", u"0,5", PromptShowsAngle, {0, 0}, {}, {0, 1}, Panel::polar, u"0", u"5"},
        AcceptedCase{"AngleRelative",
                     u"@-1,1",
                     PromptShowsAngle,
                     {2, 2},
                     {},
                     {2 - std::sqrt(0.5), 2 + std::sqrt(0.5)},
                     Panel::relative,
                     u"-1",
                     u"1"},
        AcceptedCase{"AnglePolarFromTheOrigin",
                     u"3<0",
                     PromptShowsAngle,
                     {0, 1},
                     {},
                     {std::sqrt(0.9), 1 - std::sqrt(0.1)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::u16string text;
    int flags;
    unsigned expected;
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, TheAnswerSaysWhatWasExpected) {
    const RefusedCase& c = GetParam();
    const CTypedAnswer typed =
        AnswerTypedInput(c.text, CTypedRequest{{10, 20}, {7, 8}, c.flags, CPoint2D(50, 50)});
    EXPECT_FALSE(typed.ok) << typed.point.x << "," << typed.point.y;
    EXPECT_EQ(typed.expected, c.expected);
    // The id must also have a text in the string table, or the user would see an empty message.
    EXPECT_FALSE(LoadString(typed.expected).IsEmpty());
}

// Malformed text gets the general message of its prompt: point, distance or angle. Well-formed
// input that lacks a base gets its own: a lone number asks for a point, while @1,1 and @1<0 report
// that there is no last point.
INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedTest,
    ::testing::Values(
        RefusedCase{"Nothing", u"", 0, IDS_TYPED_POINT},
        RefusedCase{"Blanks", u"   ", 0, IDS_TYPED_POINT},
        RefusedCase{"Letters", u"abc", 0, IDS_TYPED_POINT},
        RefusedCase{"ThreeNumbers", u"3,5,2", 0, IDS_TYPED_POINT},
        RefusedCase{"TwoNumbersWithoutAComma", u"3 4", 0, IDS_TYPED_POINT},
        RefusedCase{"AMissingY", u"3,", 0, IDS_TYPED_POINT},
        RefusedCase{"AMissingX", u",3", 0, IDS_TYPED_POINT},
        RefusedCase{"CommaAndAngle", u"3,4<5", 0, IDS_TYPED_POINT},
        RefusedCase{"ALoneAt", u"@", 0, IDS_TYPED_POINT},
        RefusedCase{"ARelativeLoneNumber", u"@5", 0, IDS_TYPED_POINT},
        RefusedCase{"AnAngleThatIsNoNumber", u"@5<east", 0, IDS_TYPED_POINT},
        RefusedCase{"ALoneNumberWithNoBase", u"5", kNoBase, IDS_TYPED_POINT_NO_BASE},
        RefusedCase{"RelativeWithNoBase", u"@1,1", kNoBase, IDS_TYPED_NO_LAST_POINT},
        RefusedCase{"PolarFromTheBaseWithNoBase", u"@1<0", kNoBase, IDS_TYPED_NO_LAST_POINT},
        RefusedCase{"ADistanceThatIsNoNumber", u"x", PromptShowsDistance, IDS_TYPED_DISTANCE},
        RefusedCase{"AnAngleWithThreeNumbers", u"1,2,3", PromptShowsAngle, IDS_TYPED_ANGLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedInputTest, ADistanceAlongAnAxisOfThePointerIsExact) {
    // Neither 0.1 nor 0.3 is exact in binary, so a direction found through an angle could easily
    // miss the expected result by a last bit.
    const CPoint2D base(0.1, 0.3);
    for (const CPoint2D& pointer : {CPoint2D(0.1, 7), CPoint2D(-4, 0.3), CPoint2D(0.1, -1)}) {
        const CTypedAnswer typed = AnswerTypedInput(u"0.7", CTypedRequest{base, base, 0, pointer});
        ASSERT_TRUE(typed.ok);
        const CPoint2D d = pointer - base;
        // The unit vector is built from signs alone, without division or rounding: the pointer
        // (0.1, 7) gives (0, 1), so x must stay exactly 0.1.
        const CPoint2D unit(d.x == 0  ? 0.0
                            : d.x > 0 ? 1.0
                                      : -1.0,
                            d.y == 0  ? 0.0
                            : d.y > 0 ? 1.0
                                      : -1.0);
        EXPECT_EQ(typed.point, base + unit * 0.7) << pointer.x << "," << pointer.y;
    }
}

// The polyline's options wait to be shown in the panel; typing a point is not
// opening the panel.
class CountingPanel : public CEmbeddedPanel {
public:
    void OnOpen() override { ++opened; }
    bool SaveData() override {
        ++saved;
        return true;
    }
    int opened = 0, saved = 0;
};

TEST(TypedInputTest, APendingEmbeddedPanelStaysPendingAndUntouched) {
    CountingPanel options;
    SetPendingEmbeddedPanel(&options);
    const CTypedAnswer typed = AnswerTypedInput(u"@1,0", CTypedRequest{{2, 2}, {2, 2}, 0, {}});
    EXPECT_EQ(GetPendingEmbeddedPanel(), &options);
    // Cleared before the first ASSERT, which would leave the test at once and keep a global
    // pointer to the local panel.
    SetPendingEmbeddedPanel(nullptr);
    ASSERT_TRUE(typed.ok);
    EXPECT_EQ(typed.point, CPoint2D(3, 2));
    EXPECT_EQ(options.opened, 0);
    EXPECT_EQ(options.saved, 0);
}

} // namespace
