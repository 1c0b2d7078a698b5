/*
 * Checks how a pattern text turns into dashes, from parsing to the pieces to draw. Positive
 * elements are dashes, negative ones gaps and 0 a dot, all multiplied by a scale. The pattern is
 * then read in three ways: step by step with BeginDashes and NextDash, along a whole entity with
 * WalkDashes, and within a visible span with WalkDashesIn, whose results are held against those of
 * the full walk.
 */
#include "drawing/tables/Linetype.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {
using Dash = std::pair<double, double>;

// Pairs here are a start and a length, unlike the from and to pairs of Walk. BeginDashes must run
// first, as NextDash moves on from the values left in s and l.
std::vector<Dash> FirstDashes(CLinetype& lt, double scale, int n) {
    std::vector<Dash> out;
    double s = 0, l = 0;
    lt.BeginDashes(scale, s, l);
    out.emplace_back(s, l);
    while (static_cast<int>(out.size()) < n) {
        lt.NextDash(scale, s, l);
        out.emplace_back(s, l);
    }
    return out;
}

std::vector<Dash> Walk(CLinetype& lt, double scale, double length) {
    std::vector<Dash> pieces;
    lt.WalkDashes(scale, length, [&](double from, double to) { pieces.emplace_back(from, to); });
    return pieces;
}
} // namespace

TEST(CLinetype, PatternTextGivesElementsMaxGapAndLength) {
    struct Case {
        const char* text;
        std::vector<double> elements;
        double maxGap;
        double length;
    } cases[] = {
        {"2, -2", {2, -2}, 2, 4},
        {"0.5,-0.25,0,-0.25", {0.5, -0.25, 0, -0.25}, 0.25, 1.0},
        {"", {}, 0, 0},
        {" ,, 3 ,-1.5 x 7", {3, -1.5}, 1.5, 4.5}, // stops at the first non-number
        {"1,-4,2", {1, -4, 2}, 4, 7},
    };
    // maxGap is the largest gap without its sign, and the length sums all elements without theirs:
    // "1,-4,2" gives 4 and 1 + 4 + 2 = 7.
    for (const Case& c : cases) {
        CLinetype lt("T", "t", c.text);
        EXPECT_EQ(lt.elements, c.elements) << c.text;
        EXPECT_EQ(lt.maxGap, c.maxGap) << c.text;
        EXPECT_EQ(lt.PatternLength(), c.length) << c.text;
        EXPECT_FALSE(lt.builtIn);
    }
}

TEST(CLinetype, ScaledMaxGapOfContinuousIsHuge) {
    EXPECT_EQ(LinetypeContinuous()->ScaledMaxGap(1.0), CLinetype::kEndless);
    CLinetype lt("T", "", "1, -1.5");
    EXPECT_EQ(lt.ScaledMaxGap(2.0), 3.0);
}

TEST(CLinetype, DashIterator) {
    CLinetype dashed("D", "", "5, -2.5");
    // Scaled by 2, a dash is 10 and a gap 5, so the starts lie 15 apart.
    EXPECT_EQ(FirstDashes(dashed, 2, 3), (std::vector<Dash>{{0, 10}, {15, 10}, {30, 10}}));

    double s = -1, l = -1;
    LinetypeContinuous()->BeginDashes(1, s, l);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, CLinetype::kEndless);
    // Scale 0 would shrink the repeat to nothing and stepping would never advance, so one endless
    // dash is expected instead.
    dashed.BeginDashes(0, s, l);
    EXPECT_EQ(Dash(s, l), Dash(0, CLinetype::kEndless));

    // The odd last dash has no gap: it counts as 0, and nothing past the elements is read.
    CLinetype odd("O", "", "1, -1, 3");
    // The repeat is 5 long: the dash of 3 that starts at 2 ends at 5, where the next dash of 1
    // begins at once.
    EXPECT_EQ(FirstDashes(odd, 1, 4), (std::vector<Dash>{{0, 1}, {2, 3}, {5, 1}, {7, 3}}));
}

TEST(CLinetype, WalkDashesEnds) {
    CLinetype dashed("D", "", "5, -2.5");
    CLinetype zero("Z", "", "0, 0");
    struct Case {
        const char* name;
        CLinetype* lt;
        double scale;
        double length;
        std::vector<Dash> pieces;
    } cases[] = {
        {"continuous", LinetypeContinuous(), 1, 100, {{0, 100}}},
        {"scale 0", &dashed, 0, 100, {{0, 100}}},
        {"zero-length pattern", &zero, 1, 100, {{0, 100}}},
        {"pattern cut at the end", &dashed, 1, 20, {{0, 5}, {7.5, 12.5}, {15, 20}}},
        {"ends in a gap", &dashed, 1, 6, {{0, 5}}},
        {"dash ends exactly at the end", &dashed, 1, 12.5, {{0, 5}, {7.5, 12.5}}},
        {"zero-length entity", &dashed, 1, 0, {{0, 0}}},
    };
    // With a repeat of 7.5, a length of 12.5 ends with the second dash and adds no empty piece,
    // while a length of 0 still yields one piece from 0 to 0.
    for (Case& c : cases)
        EXPECT_EQ(Walk(*c.lt, c.scale, c.length), c.pieces) << c.name;
}

TEST(CLinetype, CopyIsNeverBuiltInAndTablesKeepBuiltIns) {
    CLinetype copy(*LinetypeByLayer());
    EXPECT_FALSE(copy.builtIn);
    EXPECT_EQ(copy.name, CString("BYLAYER"));
    {
        // The inner scope destroys the table before the checks below. The shared built-in must
        // survive that, while the DASHED object made with new is left to the table.
        CLinetypeTable table;
        table.SetAt("CONTINUOUS", LinetypeContinuous());
        table.SetAt("DASHED", new CLinetype("DASHED", "Dashed", "1, -1"));
    }
    // The table is gone; the built-in stays usable.
    EXPECT_EQ(LinetypeContinuous()->name, CString("CONTINUOUS"));
    EXPECT_EQ(LinetypeDcl()->description, CString("AUX"));
}

namespace {
std::vector<Dash> WalkIn(CLinetype& lt, double scale, double length, CSpan span,
                         double solidBelow) {
    std::vector<Dash> pieces;
    lt.WalkDashesIn(scale, length, span, solidBelow,
                    [&](double from, double to) { pieces.emplace_back(from, to); });
    return pieces;
}
} // namespace

// Walking only what is visible gives exactly the full walk's dashes that meet
// the span; far along, where the walk jumps ahead, the same within rounding.
TEST(CLinetype, WalkInASpanVisitsTheFullWalksDashesThatMeetIt) {
    CLinetype dashed("D", "", "5, -2.5, 0, -2.5");
    struct Case {
        const char* name;
        double scale, length;
        CSpan span;
        double tolerance;
    } cases[] = {
        {"whole entity", 1, 100, {0, 100}, 0},
        {"middle", 1, 100, {33, 51}, 0},
        {"span in a gap", 0.5, 100, {2.6, 2.8}, 0},
        {"past the end", 2, 50, {40, 400}, 0},
        {"far along, jumped", 1, 2e6, {1.5e6 + 3.3, 1.5e6 + 40}, 1e-9 * 1.5e6},
        {"near the end of a long one", 0.25, 1e6, {1e6 - 7, 1e6}, 1e-9 * 1e6},
    };
    for (const Case& c : cases) {
        std::vector<Dash> expected;
        // Both comparisons include equality, so a dash that only touches the span counts. In the
        // gap case the dash ends at 2.5 and the dot sits at 3.75, so 2.6 to 2.8 meets nothing.
        for (const Dash& d : Walk(dashed, c.scale, c.length))
            if (d.second >= c.span.from && d.first <= c.span.to)
                expected.push_back(d);
        const std::vector<Dash> got = WalkIn(dashed, c.scale, c.length, c.span, 0);
        ASSERT_EQ(got.size(), expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, expected[i].first, c.tolerance) << c.name << " " << i;
            EXPECT_NEAR(got[i].second, expected[i].second, c.tolerance) << c.name << " " << i;
        }
    }
}

TEST(CLinetype, WalkInASpanDrawsPatternsBelowAPixelAndEndlessOnesWhole) {
    CLinetype dashed("D", "", "5, -2.5");
    // The repeat is 7.5 units: below a pixel of 10 the span is one piece.
    EXPECT_EQ(WalkIn(dashed, 1, 1e9, {-5, 40}, 10), (std::vector<Dash>{{0, 40}}));
    // The repeat of 7.5 is not below 7, so the dashes are walked. They come whole, not cut to the
    // span: 15 to 20 touches it at 20, and 37.5 to 42.5 runs past 40.
    EXPECT_EQ(WalkIn(dashed, 1, 1e9, {20, 40}, 7),
              (std::vector<Dash>{{15, 20}, {22.5, 27.5}, {30, 35}, {37.5, 42.5}}));
    EXPECT_EQ(WalkIn(*LinetypeContinuous(), 1, 100, {20, 40}, 0), (std::vector<Dash>{{0, 100}}));
    EXPECT_EQ(WalkIn(dashed, 1, 100, {120, 140}, 0), std::vector<Dash>{});
    // 1e20 repeats in one span: no screen shows them, and walking never ends.
    EXPECT_EQ(WalkIn(dashed, 1e-12, 1e9, {0, 1e9}, 0), (std::vector<Dash>{{0, 1e9}}));
}
