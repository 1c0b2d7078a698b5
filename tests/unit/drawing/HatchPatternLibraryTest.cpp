// The hatch pattern library: its text read into patterns, and the library
// the build puts beside the program.
#include "drawing/tables/HatchPatternLibrary.h"
#include "core/Module.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(HatchPatternLibrary, ReadsPatternsAndTheirFamilies) {
    std::vector<CHatchPattern> got;
    ParseHatchPatterns("header\n*solid, Solid fill\n\n*Lines, Lines\n 90, 1, 2, 6, -6, 6, -6\n"
                       "bad, 1\n*ShortOnly, no family\n1, 2, 3\n",
                       got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "SOLID");
    EXPECT_TRUE(got[0].solid);
    EXPECT_EQ(got[1].name, "LINES");
    EXPECT_EQ(got[1].description, "Lines");
    EXPECT_FALSE(got[1].solid);
    ASSERT_EQ(got[1].lines.size(), 1u);
    const CHatchPatternLine& line = got[1].lines[0];
    EXPECT_DOUBLE_EQ(line.angle, kPi / 2);
    EXPECT_EQ(line.base, CPoint2D(1, 2));
    // Along the upright line is +y, across it -x: (6, -6) is (6, 6) in the world.
    EXPECT_NEAR(line.offset.x, 6, 1e-12);
    EXPECT_NEAR(line.offset.y, 6, 1e-12);
    EXPECT_EQ(line.dashes, (std::vector<double>{6, -6}));
    // A family that does not read leaves the pattern a solid fill.
    EXPECT_TRUE(got[2].solid);
    EXPECT_EQ(FindHatchPattern(got, " lines"), &got[1]);
    EXPECT_EQ(FindHatchPattern(got, "NONE"), nullptr);
}

TEST(HatchPatternLibrary, ShippedLibraryHasTheDraftingPatterns) {
    std::vector<CHatchPattern> got;
    ASSERT_TRUE(
        LoadHatchPatternLibraryFrom(FolderOf(GetModuleFileName()) + CString("korvexcad.HAT"), got));
    struct Case {
        const char* name;
        size_t families;
        double spacing; // of the first family
    } cases[] = {{"SOLID", 0, 0}, {"DIAGONAL", 1, 3}, {"CROSS", 2, 3}, {"BRICK", 2, 6},
                 {"DOTS", 1, 3},  {"EARTH", 6, 4.5},  {"GRID", 2, 3}};
    for (const Case& c : cases) {
        const CHatchPattern* p = FindHatchPattern(got, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->solid, c.families == 0) << c.name;
        ASSERT_EQ(p->lines.size(), c.families) << c.name;
        if (c.families > 0) {
            const CHatchPatternLine& l = p->lines[0];
            const double across =
                std::fabs(Cross(CPoint2D(std::cos(l.angle), std::sin(l.angle)), l.offset));
            EXPECT_NEAR(across, c.spacing, 1e-9) << c.name;
        }
    }
    EXPECT_EQ(HatchPatternLibraryPath(CString("/opt/k/korvexcad")).ToUtf8(),
              "/opt/k/korvexcad.HAT");
}

} // namespace
