#include "HersheyParser.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Stroke = std::vector<CHersheyPoint>;

// 'H' of the simplex Roman set: three strokes, bounds -11..11, rows -12 (top) to 9 (base).
constexpr const char* kH = "  501  9G]KFK[ RYFY[ RKPYP\n";

TEST(HersheyParser, SplitsStrokesAtPenUp) {
    const auto glyphs = CHersheyParser::Parse(kH);
    ASSERT_EQ(glyphs.size(), 1u);
    const CHersheyGlyph& h = glyphs[0];
    EXPECT_EQ(h.number, 501);
    EXPECT_EQ(h.left, -11);
    EXPECT_EQ(h.right, 11);
    ASSERT_EQ(h.strokes.size(), 3u);
    EXPECT_EQ(h.strokes[0], (Stroke{{-7, -12}, {-7, 9}}));
    EXPECT_EQ(h.strokes[1], (Stroke{{7, -12}, {7, 9}}));
    EXPECT_EQ(h.strokes[2], (Stroke{{-7, -2}, {7, -2}}));
}

TEST(HersheyParser, JoinsWrappedRecords) {
    // The same glyph wrapped twice, once between the blank and the 'R' of a pen-up, followed by
    // a bounds-only space glyph.
    const char* wrapped = "  501  9G]KFK[ \r\nRYFY[ R\nKPYP\n  699  1JZ\n";
    const auto glyphs = CHersheyParser::Parse(wrapped);
    const auto expected = CHersheyParser::Parse(kH);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].strokes, expected[0].strokes);
    EXPECT_EQ(glyphs[1].number, 699);
    EXPECT_EQ(glyphs[1].left, -8);
    EXPECT_EQ(glyphs[1].right, 8);
    EXPECT_TRUE(glyphs[1].strokes.empty());
}

TEST(HersheyParser, RejectsBrokenRecords) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"truncated at end of file", "  501  9G]KFK[ RYFY[\n"},
        {"count not a number", "  501  xG]KFK[\n"},
        {"short header", "  501\n"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(CHersheyParser::Parse(c.text), std::runtime_error) << c.name;
    }
}

} // namespace
