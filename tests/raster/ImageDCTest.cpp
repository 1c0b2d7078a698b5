/*
 * Draws shapes, blits and text into small images through a Canvas's dc and checks the result by
 * pixel colour and count. A test builds its own Canvas, sets what it needs of raster operation,
 * pen, brush and text colours, draws, then reads back with At, Count or Bytes. What is set stays
 * in force for later draws, so the order of these calls matters. Colours are COLORREF values with
 * red in the low byte, so 0x0000FF is red and 0xFFFF00 cyan.
 */
#include "drawing/render/RenderContext.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

namespace {
// Both corner coordinates belong to the outline: x runs from 2 to 8 and y from 2 to 6, which makes
// the 7 * 5 pixels the polygon tests count.
const POINT kBox[4] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};

CBrush Solid(COLORREF c) {
    CBrush b;
    b.color = c;
    return b;
}

// The brush carries bits only. Its two colours come from the text and background colours of the
// dc, so set both before drawing with it.
CBrush Mesh() {
    CBrush b;
    b.kind = CBrush::pattern;
    for (int i = 0; i < 8; ++i)
        b.rows[i] = kSelectionPattern[i];
    return b;
}

bool MeshBitSet(int x, int y) {
    // The high bit is the leftmost pixel: x = 10 gives column 2 and a shift of 5. The coordinates
    // are those of the device, not of the shape, and must not be negative.
    return (kSelectionPattern[y % 8] >> (7 - x % 8)) & 1;
}
} // namespace

TEST(CImageDC, LinesLeaveOutTheirLastPixel) {
    Canvas c(12, 12);
    c.dc.SelectPen(CPen{0xFFFFFF, 1});
    c.dc.MoveTo(2, 5);
    c.dc.LineTo(8, 5);
    EXPECT_EQ(c.Count(0xFFFFFF), 6);
    EXPECT_EQ(c.At(2, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(7, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(8, 5), 0u);
}

TEST(CImageDC, PolygonCoversItsOutline) {
    Canvas c(12, 12);
    c.dc.SelectPen(CPen{0x0000FF, 1});
    c.dc.SelectBrush(Solid(0x00FF00));
    c.dc.Polygon(kBox, 4);
    EXPECT_EQ(c.Count(0x0000FF) + c.Count(0x00FF00), 7 * 5);
    EXPECT_EQ(c.At(2, 2), 0x0000FFu); // the outline
    EXPECT_EQ(c.At(8, 6), 0x0000FFu);
    EXPECT_EQ(c.At(5, 4), 0x00FF00u); // the fill
}

TEST(CImageDC, XorPolygonInvertsEachPixelOnce) {
    Canvas c(12, 12, 0x808080);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.SelectPen(CPen{0xFFFFFF, 1});
    c.dc.SelectBrush(Solid(0xFFFFFF));
    c.dc.Polygon(kBox, 4);
    // The edge is not cancelled by fill and outline both touching it.
    EXPECT_EQ(c.Count(0x7F7F7F), 7 * 5);
    EXPECT_EQ(c.At(2, 2), 0x7F7F7Fu);
}

TEST(CImageDC, XorDrawnTwiceRestoresEveryPixel) {
    Canvas c(64, 48);
    // A scene to draw over.
    c.dc.SelectPen(CPen{0x3366CC, 1});
    c.dc.SelectBrush(Solid(0x123456));
    const POINT scene[3] = {{0, 0}, {63, 10}, {20, 47}};
    c.dc.Polygon(scene, 3);
    c.dc.FillSolidRect(RECT{30, 20, 60, 40}, 0xABCDEF);
    const std::vector<std::uint8_t> before = c.Bytes();

    // Sets the raster operation, pen, brushes and mesh colours itself, so the second run repeats
    // the first whatever the first left selected. Shapes may cross themselves and each other: a
    // pixel toggled n times by one run is toggled 2n times by both, which restores it.
    auto preview = [&] {
        c.dc.SetROP2(R2_XORPEN);
        c.dc.SelectPen(CPen{0x00FFFF, 1});
        c.dc.SelectBrush(Solid(0xFF00FF));
        const POINT quad[4] = {{5, 5}, {40, 8}, {35, 30}, {8, 25}};
        c.dc.Polygon(quad, 4);
        c.dc.SelectBrush(Mesh());
        c.dc.SetTextColor(0x0000FF);
        c.dc.SetBkColor(0);
        const POINT tri[3] = {{20, 10}, {62, 45}, {10, 45}};
        c.dc.Polygon(tri, 3);
        const POINT zigzag[5] = {{0, 47}, {63, 0}, {63, 47}, {0, 0}, {30, 30}};
        c.dc.Polyline(zigzag, 5);
        c.dc.MoveTo(3, 40);
        c.dc.LineTo(60, 2);
        c.dc.SelectBrush(Solid(0xFFFFFF));
        c.dc.Ellipse(10, 10, 50, 40);
    };
    preview();
    EXPECT_NE(c.Bytes(), before);
    preview();
    EXPECT_EQ(c.Bytes(), before);
}

TEST(CImageDC, PatternBrushIsAMeshOnTheDeviceGrid) {
    struct Case {
        const char* name;
        // XOR over black yields the source colour itself, 0 ^ c = c, so one expectation serves
        // both modes.
        int rop;
    } cases[] = {{"copy", R2_COPYPEN}, {"xor over black", R2_XORPEN}};
    for (const Case& k : cases) {
        Canvas c(24, 24);
        c.dc.SetROP2(k.rop);
        CPen none;
        none.null = true;
        c.dc.SelectPen(none);
        c.dc.SelectBrush(Mesh());
        c.dc.SetTextColor(0x0000FF); // the entity colour on clear bits
        c.dc.SetBkColor(0x000000);   // the drawing background on set bits
        // Starts at 3, 5, off the multiples of 8, so a pattern anchored to the shape's corner
        // would be out of step. The 16 by 16 pixels checked hold each pattern cell four times at
        // any offset.
        const POINT area[4] = {{3, 5}, {19, 5}, {19, 21}, {3, 21}};
        c.dc.Polygon(area, 4);
        int red = 0;
        for (int y = 5; y < 21; ++y)
            for (int x = 3; x < 19; ++x) {
                const COLORREF want = MeshBitSet(x, y) ? 0x000000 : 0x0000FF;
                EXPECT_EQ(c.At(x, y), want) << k.name << " at " << x << "," << y;
                red += c.At(x, y) == 0x0000FF;
            }
        EXPECT_EQ(red, 4 * 24) << k.name; // 24 of every 64 pixels
    }
}

TEST(CImageDC, MonochromeBlitsTakeTheTargetColours) {
    CBitmap mono;
    const std::uint8_t rows[2][4] = {{0xA0, 0, 0, 0}, {0x40, 0, 0, 0}}; // 1010.. / 0100..
    ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, rows));
    CImageDC source(&mono);

    Canvas copy(4, 2, 0x808080);
    copy.dc.SetTextColor(0x0000FF);
    copy.dc.SetBkColor(0x00FF00);
    ASSERT_TRUE(copy.dc.BitBlt(0, 0, 4, 2, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.At(0, 0), 0x00FF00u); // set bit: background colour
    EXPECT_EQ(copy.At(1, 0), 0x0000FFu); // clear bit: text colour
    EXPECT_EQ(copy.At(1, 1), 0x00FF00u);

    Canvas invert(4, 2, 0x0000FF);
    // With these colours a set bit becomes white and a clear bit black; XOR with white inverts,
    // XOR with black leaves the pixel. The rows hold three set bits, so three pixels turn.
    invert.dc.SetTextColor(0);
    invert.dc.SetBkColor(0xFFFFFF);
    ASSERT_TRUE(invert.dc.BitBlt(0, 0, 4, 2, &source, 0, 0, SRCINVERT));
    EXPECT_EQ(invert.At(0, 0), 0xFFFF00u); // inverted
    EXPECT_EQ(invert.At(1, 0), 0x0000FFu); // untouched
    EXPECT_EQ(invert.Count(0xFFFF00), 3);
}

TEST(CImageDC, ClipRectangleCutsShapesAndBlits) {
    Canvas c(20, 20);
    // The right and bottom sides are excluded: columns and rows 5 to 9 stay open, 5 * 5 = 25
    // pixels.
    const RECT clip{5, 5, 10, 10};
    c.dc.SelectClipRect(&clip);
    c.dc.SelectPen(CPen{0xFFFFFF, 1});
    c.dc.SelectBrush(Solid(0xFFFFFF));
    const POINT all[4] = {{0, 0}, {19, 0}, {19, 19}, {0, 19}};
    c.dc.Polygon(all, 4);
    EXPECT_EQ(c.Count(0xFFFFFF), 25);

    Canvas source(20, 20, 0x0000FF);
    c.dc.BitBlt(0, 0, 20, 20, &source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.Count(0x0000FF), 25);

    c.dc.SelectClipRect(nullptr);
    c.dc.FillSolidRect(RECT{0, 0, 20, 20}, 0x00FF00);
    EXPECT_EQ(c.Count(0x00FF00), 400);
}

TEST(CImageDC, XorDiscWithBlackPenHasNoOutline) {
    Canvas c(30, 30);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.SelectPen(CPen{0, 1});
    c.dc.SelectBrush(Solid(0xFFFFFF));
    c.dc.Ellipse(5, 5, 25, 25);
    const int inverted = c.Count(0xFFFFFF);
    EXPECT_GT(inverted, 200); // about pi * 9.5^2 inside the outline
    EXPECT_LT(inverted, 400);
    EXPECT_EQ(c.At(15, 15), 0xFFFFFFu);
    EXPECT_EQ(c.At(2, 15), 0u);
    c.dc.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(c.Count(0), 900);
}

TEST(CImageDC, OpaqueTextFillsItsBackground) {
    Canvas c(120, 30);
    c.dc.SetTextColor(0x0000FF);
    c.dc.SetBkColor(0xFFFFFF);
    c.dc.SetBkMode(OPAQUE);
    c.dc.TextOut(0, 10, CString(u" rendering... "));
    EXPECT_GT(c.Count(0xFFFFFF), 100);
    EXPECT_GT(c.Count(0x0000FF), 0);
    EXPECT_EQ(c.At(0, 0), 0u); // above the text line

    Canvas t(120, 30);
    t.dc.SetTextColor(0x0000FF);
    t.dc.SetBkMode(TRANSPARENT);
    t.dc.TextOut(0, 10, CString(u"rendering"));
    EXPECT_EQ(t.Count(0xFFFFFF), 0);
}

TEST(CImageDC, FarOffCoordinatesAreCutNotWrapped) {
    // Device coordinates of points far outside the window are clamped to about
    // half the int range; shapes through them still land where they should.
    constexpr int kFar = 1 << 30;
    Canvas c(20, 20);
    c.dc.SelectPen(CPen{0xFFFFFF, 1});
    c.dc.SelectBrush(Solid(0xFFFFFF));
    // The span from -kFar to kFar is 2^31, one more than a 32-bit int holds, so plain int
    // subtraction of the ends would overflow.
    c.dc.MoveTo(-kFar, 10);
    c.dc.LineTo(kFar, 10);
    EXPECT_EQ(c.Count(0xFFFFFF), 20);
    const POINT half[4] = {{-kFar, -kFar}, {10, -kFar}, {10, kFar}, {-kFar, kFar}};
    // The half sheet up to x = 10 is inverted over the white line: white turns black at 5, 10,
    // while 15, 10 lies beyond the edge and stays white.
    c.dc.SetROP2(R2_XORPEN);
    c.dc.Polygon(half, 4);
    EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(5, 10), 0u); // the line, inverted back
    EXPECT_EQ(c.At(15, 5), 0u);
    EXPECT_EQ(c.At(15, 10), 0xFFFFFFu);
}

TEST(CImageDC, NewSurfaceDrawsWithBlackPenAndWhiteBrush) {
    // The pick cursor relies on it: an XOR disc with the current brush.
    Canvas c(30, 30);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(c.At(15, 15), 0xFFFFFFu);
    EXPECT_EQ(c.At(5, 15), 0u); // the black outline changes nothing
}
