#include "drawing/render/RenderContext.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {
// A 100 by 100 pixel drawing area (left 1, top 1, right 101, bottom 101)
// showing a window of `pixels` world units across from the origin.
struct ContextFixture {
    explicit ContextFixture(double unitsPerPixel = 1.0) {
        settings.viewOrigin = CPoint2D(0, 0);
        settings.viewSize = CPoint2D(100 * unitsPerPixel, 100 * unitsPerPixel);
        settings.limitsMin = CPoint2D(0, 0);
        settings.limitsMax = settings.viewSize;
        rc.Init(nullptr, RECT{0, 0, 103, 103}, &settings, nullptr, nullptr);
    }
    CDrawingSettings settings;
    CRenderContext rc;
};

bool HasRepeats(const std::vector<POINT>& pts) {
    for (size_t i = 1; i < pts.size(); ++i)
        if (pts[i] == pts[i - 1])
            return true;
    return false;
}

double Distance(const POINT& p, double cx, double cy) {
    return std::hypot(p.x - cx, p.y - cy);
}
} // namespace

TEST(CRenderContext, MappingRoundsBySignOfWorldOffset) {
    ContextFixture f;
    ASSERT_EQ(f.rc.areaLeft, 1);
    ASSERT_EQ(f.rc.areaBottom, 101);
    struct Case {
        const char* name;
        double offset;
        int column; // relative to areaLeft
        int row;    // relative to areaBottom
    } cases[] = {
        {"on the origin", 0.0, 0, 0},
        {"half a pixel right/up rounds away", 0.5, 1, -1},
        {"just under half a pixel stays", 0.49, 0, 0},
        {"half a pixel left/down rounds away", -0.5, -1, 1},
        // The half is chosen by the offset's sign but x truncates after the area
        // edge is added: a quarter pixel left already lands on the pixel before.
        {"quarter pixel left/down", -0.25, -1, 0},
        {"one and a half right/up", 1.5, 2, -2},
    };
    for (const Case& c : cases) {
        const POINT p = f.rc.WorldToScreen(CPoint2D(c.offset, c.offset));
        EXPECT_EQ(p.x - f.rc.areaLeft, c.column) << c.name;
        EXPECT_EQ(p.y - f.rc.areaBottom, c.row) << c.name;
    }
}

TEST(CRenderContext, ScreenToWorldInvertsWholePixels) {
    ContextFixture f(0.25);
    for (POINT p : {POINT{1, 101}, POINT{37, 12}, POINT{101, 1}, POINT{-5, 200}}) {
        EXPECT_EQ(f.rc.WorldToScreen(f.rc.ScreenToWorld(p)), p);
    }
    const CPoint2D corner = f.rc.ScreenToWorld(POINT{101, 1});
    EXPECT_DOUBLE_EQ(corner.x, 25.0);
    EXPECT_DOUBLE_EQ(corner.y, 25.0);
}

TEST(CRenderContext, WorldToScreenManyMatchesSinglePoints) {
    ContextFixture f(0.3);
    const CPoint2D world[] = {{0, 0}, {1.7, -2.2}, {29.9, 30.1}};
    POINT screen[3];
    f.rc.WorldToScreenMany(world, screen, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen[i], f.rc.WorldToScreen(world[i])) << i;
}

TEST(CRenderContext, ThinSegmentIsALineOfAtLeastOnePixel) {
    ContextFixture f;
    POINT quad[4];
    EXPECT_FALSE(f.rc.ThickSegment(CPoint2D(10, 10), 1, 0, 20, quad));
    EXPECT_EQ(quad[0], f.rc.WorldToScreen(CPoint2D(10, 10)));
    EXPECT_EQ(quad[1], f.rc.WorldToScreen(CPoint2D(30, 10)));

    EXPECT_FALSE(f.rc.ThickSegment(CPoint2D(10, 10), 0, 1, 0.1, quad));
    EXPECT_EQ(quad[1].x - quad[0].x, 1);
    EXPECT_EQ(quad[1].y, quad[0].y);
}

TEST(CRenderContext, ThickSegmentOffsetsSpanThePenWidth) {
    ContextFixture f(0.5);
    struct Case {
        const char* name;
        double lineweightMm;
        double cosA, sinA;
        int bandX, bandY; // quad[0] - quad[1]
    } cases[] = {
        {"0.25 mm horizontal", 0.25, 1, 0, 0, 2},
        {"0.25 mm vertical", 0.25, 0, 1, 2, 0},
        {"0.5 mm horizontal", 0.5, 1, 0, 0, 4},
        {"0.5 mm leftwards", 0.5, -1, 0, 0, -4},
        {"0.5 mm at 45 degrees", 0.5, std::sqrt(0.5), std::sqrt(0.5), 2, 2},
    };
    for (const Case& c : cases) {
        f.rc.penWidthPixels = LineweightToPixels(c.lineweightMm);
        POINT quad[4];
        const CPoint2D start(10, 10);
        ASSERT_TRUE(f.rc.ThickSegment(start, c.cosA, c.sinA, 20, quad)) << c.name;
        EXPECT_EQ(quad[0].x - quad[1].x, c.bandX) << c.name;
        EXPECT_EQ(quad[0].y - quad[1].y, c.bandY) << c.name;
        // The band is centred on the stroke at both ends.
        const POINT s = f.rc.WorldToScreen(start);
        EXPECT_EQ(quad[0].x + quad[1].x, 2 * s.x) << c.name;
        EXPECT_EQ(quad[0].y + quad[1].y, 2 * s.y) << c.name;
        const POINT e = f.rc.WorldToScreen(CPoint2D(10 + 20 * c.cosA, 10 + 20 * c.sinA));
        EXPECT_EQ(quad[2].x + quad[3].x, 2 * e.x) << c.name;
        EXPECT_EQ(quad[3].x - quad[2].x, c.bandX) << c.name;
        EXPECT_EQ(quad[3].y - quad[2].y, c.bandY) << c.name;
    }
}

TEST(CRenderContext, AWidthTooLargeForTheDeviceStaysInItsRange) {
    ContextFixture f(1e-300);
    POINT quad[4];
    const CPoint2D start(0, 0);
    for (double width : {5.8e307, 1e300, std::numeric_limits<double>::infinity()}) {
        ASSERT_TRUE(f.rc.TaperedSegment(start, 1, 0, 1e-290, width, width, quad)) << width;
        const POINT s = f.rc.WorldToScreen(start);
        // Across the stroke, far beyond the window but on its side of it.
        EXPECT_GT(quad[0].y, s.y) << width;
        EXPECT_LT(quad[1].y, s.y) << width;
    }
}

TEST(CRenderContext, WidthsShowAsAreaFromTwoPixelsHoweverWide) {
    struct Case {
        double width, unitsPerPixel;
        bool area;
    } cases[] = {{1.9, 1, false}, {2, 1, true},       {5.8e307, 1, true}, {1, 1e-308, true},
                 {0, 0, false},   {-1e308, 1, false}, {-0.5, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(WidthsShowAsArea(c.width, 0, c.unitsPerPixel), c.area)
            << c.width << " at " << c.unitsPerPixel;
}

TEST(CRenderContext, ThickPieceShorterThanAPixelIsALineAcrossTheStroke) {
    ContextFixture f;
    f.rc.penWidthPixels = 4;
    POINT quad[4];
    EXPECT_FALSE(f.rc.ThickSegment(CPoint2D(50, 50), 1, 0, 0.9, quad));
    const POINT s = f.rc.WorldToScreen(CPoint2D(50, 50));
    EXPECT_EQ(quad[0], (POINT{s.x, s.y + 2}));
    EXPECT_EQ(quad[1], (POINT{s.x, s.y - 2}));
}

TEST(CRenderContext, TaperedSegmentTakesItsWidthFromBothEnds) {
    ContextFixture f;
    POINT quad[4];
    // Both ends under two pixels: a plain line, whatever the pen.
    f.rc.penWidthPixels = 5;
    EXPECT_FALSE(f.rc.TaperedSegment(CPoint2D(10, 10), 1, 0, 20, 1.0, 1.9, quad));
    EXPECT_EQ(quad[1], f.rc.WorldToScreen(CPoint2D(30, 10)));

    // From a point to six pixels wide.
    ASSERT_TRUE(f.rc.TaperedSegment(CPoint2D(10, 10), 1, 0, 20, 0.0, 6.0, quad));
    const POINT s = f.rc.WorldToScreen(CPoint2D(10, 10));
    const POINT e = f.rc.WorldToScreen(CPoint2D(30, 10));
    EXPECT_EQ(quad[0], s);
    EXPECT_EQ(quad[1], s);
    EXPECT_EQ(quad[2], (POINT{e.x, e.y - 3}));
    EXPECT_EQ(quad[3], (POINT{e.x, e.y + 3}));
}

TEST(CRenderContext, TinyCircleStillMarksOnePixel) {
    ContextFixture f;
    std::vector<POINT> pts;
    EXPECT_FALSE(f.rc.TessellateArc(CPoint2D(50, 50), 0.05, 0, kTwoPi, 0, 1, pts));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x - pts[0].x, 1);
    EXPECT_EQ(pts[1].y, pts[0].y);
}

TEST(CRenderContext, ArcStepsAdaptToZoomUpToTheCap) {
    ContextFixture f;
    std::vector<POINT> pts;
    // A huge circle is capped at 512 steps (513 points, the last closing it).
    f.rc.TessellateArc(CPoint2D(50, 50), 1.0e6, 0, kTwoPi, 0, 1, pts);
    EXPECT_EQ(pts.size(), 513u);
    EXPECT_EQ(pts.front(), pts.back());

    // A quarter of it takes a quarter of the steps.
    f.rc.TessellateArc(CPoint2D(50, 50), 1.0e6, 0, kHalfPi, 0, 1, pts);
    EXPECT_EQ(pts.size(), 129u);

    // A circle of 20 pixels radius needs far fewer, all on the circle.
    f.rc.TessellateArc(CPoint2D(50, 50), 20, 0, kTwoPi, 0, 1, pts);
    EXPECT_GT(pts.size(), 8u);
    EXPECT_LT(pts.size(), 64u);
    const POINT c = f.rc.WorldToScreen(CPoint2D(50, 50));
    for (const POINT& p : pts)
        EXPECT_NEAR(Distance(p, c.x, c.y), 20.0, 1.0);
}

TEST(CRenderContext, ArcPointsAreDeduplicated) {
    ContextFixture f;
    std::vector<POINT> pts;
    // A nearly flat ellipse: many of its 62 steps fall on the same pixel.
    f.rc.TessellateArc(CPoint2D(50, 50), 40, 0, kTwoPi, 0, 0.001, pts);
    EXPECT_FALSE(HasRepeats(pts));
    EXPECT_LT(pts.size(), 63u);
    EXPECT_GE(pts.size(), 3u);

    f.rc.penWidthPixels = 3;
    EXPECT_TRUE(f.rc.TessellateArc(CPoint2D(50, 50), 40, 0, kPi, 0, 0.001, pts));
    EXPECT_FALSE(HasRepeats(pts));
}

TEST(CRenderContext, EllipseIsScaledThenRotatedAboutItsCentre) {
    ContextFixture f;
    std::vector<POINT> pts;
    // Major radius 20 along x, ratio 0.5, turned a quarter: the start lies
    // above the centre, the end (a quarter on) to the left at half the radius.
    f.rc.TessellateArc(CPoint2D(50, 50), 20, 0, kHalfPi, kHalfPi, 0.5, pts);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_EQ(pts.front(), f.rc.WorldToScreen(CPoint2D(50, 70)));
    EXPECT_EQ(pts.back(), f.rc.WorldToScreen(CPoint2D(40, 50)));
}

TEST(CRenderContext, WideArcOutlineHasInnerAndOuterEdge) {
    ContextFixture f;
    f.rc.penWidthPixels = 6;
    std::vector<POINT> pts;
    ASSERT_TRUE(f.rc.TessellateArc(CPoint2D(50, 50), 30, 0, kPi, 0, 1, pts));
    const POINT c = f.rc.WorldToScreen(CPoint2D(50, 50));
    // The forward pass is moved towards the centre, the way back away from it.
    EXPECT_NEAR(Distance(pts.front(), c.x, c.y), 27.0, 1.0);
    EXPECT_NEAR(Distance(pts.back(), c.x, c.y), 33.0, 1.0);
    const size_t half = pts.size() / 2;
    EXPECT_NEAR(Distance(pts[half / 2], c.x, c.y), 27.0, 1.0);
    EXPECT_NEAR(Distance(pts[half + half / 2], c.x, c.y), 33.0, 1.0);
}

TEST(CRenderContext, WideArcWidthGrowsAlongTheSweep) {
    ContextFixture f;
    std::vector<POINT> narrow, wide;
    // Under two pixels at both ends it is the plain arc.
    EXPECT_FALSE(f.rc.TessellateWideArc(CPoint2D(50, 50), 30, 0, kPi, 0, 1, 1.0, 1.5, narrow));
    std::vector<POINT> plain;
    f.rc.TessellateArc(CPoint2D(50, 50), 30, 0, kPi, 0, 1, plain);
    EXPECT_EQ(narrow, plain);

    ASSERT_TRUE(f.rc.TessellateWideArc(CPoint2D(50, 50), 30, 0, kPi, 0, 1, 0.0, 10.0, wide));
    EXPECT_FALSE(HasRepeats(wide));
    const POINT c = f.rc.WorldToScreen(CPoint2D(50, 50));
    // Outer edge forward from radius 30 to 35, inner edge back from 25 to 30.
    EXPECT_NEAR(Distance(wide.front(), c.x, c.y), 30.0, 1.0);
    EXPECT_NEAR(Distance(wide.back(), c.x, c.y), 30.0, 1.0);
    const size_t half = wide.size() / 2;
    EXPECT_NEAR(Distance(wide[half - 1], c.x, c.y), 35.0, 1.0);
    EXPECT_NEAR(Distance(wide[half], c.x, c.y), 25.0, 1.0);
}
