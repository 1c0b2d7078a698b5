#include "display/DotGrid.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "gdi/Bitmap.h"

#include <gtest/gtest.h>

namespace {
// A 100 by 100 pixel drawing area at one unit per pixel over the limits.
struct GridFixture {
    GridFixture() {
        settings.limitsMin = CPoint2D(0, 0);
        settings.limitsMax = CPoint2D(100, 100);
        settings.viewOrigin = CPoint2D(0, 0);
        settings.viewSize = CPoint2D(100, 100);
        settings.gridOn = true;
    }
    int Build() {
        CRenderContext rc;
        rc.Init(nullptr, client, &settings, nullptr, nullptr);
        return BuildDotGrid(rc, settings, client, grid);
    }
    RECT client{0, 0, 103, 103};
    CDrawingSettings settings;
    CBitmap grid;
};

int SetBits(const CBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.GetPixel(x, y) != 0;
    return n;
}
} // namespace

TEST(DotGrid, ShowsOnlyWhenDotsAreMoreThanTwoPixelsApart) {
    struct Case {
        const char* name;
        bool on;
        double spacing;
        bool dots;
    } cases[] = {
        {"2 pixels apart", true, 2.0, false},     {"3 pixels apart", true, 3.0, true},
        {"grid off", false, 10.0, false},         {"spacing 0", true, 0.0, false},
        {"negative spacing", true, -10.0, false},
    };
    for (const Case& c : cases) {
        GridFixture f;
        f.settings.gridOn = c.on;
        f.settings.gridSpacing = c.spacing;
        const int dots = f.Build();
        EXPECT_EQ(dots > 0, c.dots) << c.name;
        EXPECT_EQ(f.grid.IsEmpty(), !c.dots) << c.name;
    }
}

TEST(DotGrid, OneDotPerGridPointOfTheLimits) {
    GridFixture f;
    f.settings.gridSpacing = 10;
    EXPECT_EQ(f.Build(), 11 * 11); // 0, 10, ..., 100 both ways
    ASSERT_TRUE(f.grid.IsMonochrome());
    EXPECT_EQ(f.grid.Width(), 103);
    EXPECT_EQ(f.grid.Stride(), 16); // rows padded to 32 bits
    EXPECT_EQ(SetBits(f.grid), 121);
    // The dot of the origin sits on the lower-left corner of the drawing area.
    EXPECT_EQ(f.grid.GetPixel(1, 101), 0xFFFFFFu);
    EXPECT_EQ(f.grid.GetPixel(11, 91), 0xFFFFFFu);
    EXPECT_EQ(f.grid.GetPixel(12, 91), 0u);
}

TEST(DotGrid, StaysInsideTheLimitsAndTheWindow) {
    GridFixture f;
    f.settings.gridSpacing = 10;
    // The window shows 50..150 of limits 0..100: dots 50..100 by 50..100.
    f.settings.viewOrigin = CPoint2D(50, 50);
    EXPECT_EQ(f.Build(), 6 * 6);
    // A window over the limits' lower-left part clips the other way.
    f.settings.viewOrigin = CPoint2D(-45, -45);
    EXPECT_EQ(f.Build(), 6 * 6); // 0..50 by 0..50
}
