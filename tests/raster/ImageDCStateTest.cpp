/*
 * Checks that an image surface kept open across many calls draws from its current settings and
 * current bitmap, with nothing left over from earlier ones. The first test runs a table of steps,
 * each a full set of drawing state plus a shape, on one long-lived surface and on a new surface
 * per step, then compares the bytes of the two pictures. The second deletes and recreates the
 * bitmap under a surface, then destroys the bitmap before the surface.
 */
#include "drawing/render/RenderContext.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Everything a drawing call depends on.
struct State {
    CPen pen;
    CBrush brush;
    COLORREF text = 0, back = 0xFFFFFF;
    int rop = R2_COPYPEN;
    bool clipped = false;
    // Read only when clipped is true.
    RECT clip{};
};

void Apply(CImageDC& dc, const State& s) {
    dc.SelectPen(s.pen);
    dc.SelectBrush(s.brush);
    dc.SetTextColor(s.text);
    dc.SetBkColor(s.back);
    dc.SetROP2(s.rop);
    // The null matters: it lifts a clip that an earlier step left on the kept surface.
    dc.SelectClipRect(s.clipped ? &s.clip : nullptr);
}

enum class Shape { line, polyline, polygon, ellipse };

struct Step {
    const char* name;
    State state;
    Shape shape;
};

CBrush Solid(COLORREF c) {
    CBrush b;
    b.color = c;
    return b;
}

CBrush Mesh() {
    CBrush b;
    b.kind = CBrush::pattern;
    for (int i = 0; i < 8; ++i)
        b.rows[i] = kSelectionPattern[i];
    return b;
}

void Draw(CImageDC& dc, Shape shape, int k) {
    // k moves the corners so successive steps don't just repaint the same pixels; k = 2 gives
    // (4,3), (30,7), (30,30), (4,24). The fifth point repeats the first to close the polyline, and
    // the polygon call leaves it out.
    const POINT poly[5] = {{2 + k, 3}, {30, 5 + k}, {28 + k, 30}, {4, 26 - k}, {2 + k, 3}};
    switch (shape) {
    case Shape::line:
        dc.MoveTo(1, 2 + k);
        dc.LineTo(38, 30 - k);
        break;
    case Shape::polyline:
        dc.Polyline(poly, 5);
        break;
    case Shape::polygon:
        dc.Polygon(poly, 4);
        break;
    case Shape::ellipse:
        dc.Ellipse(5 + k, 6, 30, 28 - k);
        break;
    }
}
} // namespace

TEST(CImageDC, KeptPainterFollowsEveryStateChange) {
    // One surface kept open over a sequence of calls must draw what a new
    // surface, set up afresh for each call, draws.
    const RECT clipA{4, 4, 25, 20}, clipB{10, 0, 40, 40};
    // Order matters: a step tests the change from the one before it, so "clip moved" differs from
    // its predecessor in the clip alone.
    const Step steps[] = {
        {"red line", {CPen{0x0000FF, 1}, Solid(0), 0, 0, R2_COPYPEN, false, {}}, Shape::line},
        {"green polygon, clipped",
         {CPen{0x00FF00, 1}, Solid(0x00FF00), 0, 0, R2_COPYPEN, true, clipA},
         Shape::polygon},
        {"clip moved",
         {CPen{0x00FF00, 1}, Solid(0x00FF00), 0, 0, R2_COPYPEN, true, clipB},
         Shape::polygon},
        {"clip removed, brush changed",
         {CPen{0x00FF00, 1}, Solid(0xFF0000), 0, 0, R2_COPYPEN, false, {}},
         Shape::ellipse},
        {"xor line", {CPen{0xFFFFFF, 1}, Solid(0), 0, 0, R2_XORPEN, false, {}}, Shape::line},
        {"xor polyline",
         {CPen{0x00FFFF, 1}, Solid(0), 0, 0, R2_XORPEN, true, clipB},
         Shape::polyline},
        {"back to copy",
         {CPen{0xFF00FF, 1}, Solid(0), 0, 0, R2_COPYPEN, true, clipB},
         Shape::polyline},
        {"mesh", {CPen{0x0000FF, 1}, Mesh(), 0x0000FF, 0, R2_COPYPEN, false, {}}, Shape::polygon},
        {"mesh in a new text colour",
         {CPen{0x0000FF, 1}, Mesh(), 0x00FF00, 0x202020, R2_COPYPEN, false, {}},
         Shape::polygon},
        {"null pen",
         {CPen{0, 1, true}, Solid(0x808080), 0, 0, R2_COPYPEN, false, {}},
         Shape::polygon},
        {"pen back",
         {CPen{0x00FF00, 1}, Solid(0x808080), 0, 0, R2_COPYPEN, false, {}},
         Shape::line},
    };
    for (bool direct : {true, false}) {
        Canvas kept(40, 32), fresh(40, 32);
        kept.dc.SetDirectLines(direct);
        int k = 0;
        for (const Step& step : steps) {
            Apply(kept.dc, step.state);
            Draw(kept.dc, step.shape, k);
            // The surface is new but the bitmap keeps the earlier steps, so the XOR steps combine
            // with the same pixels on both sides.
            CImageDC once(&fresh.bitmap);
            // Stays false in both passes, so the direct pass also compares direct lines with the
            // other way of drawing them.
            once.SetDirectLines(false);
            Apply(once, step.state);
            Draw(once, step.shape, k);
            // Pictures accumulate, so one mismatch can carry into later steps; look at the first
            // name reported.
            EXPECT_TRUE(kept.Bytes() == fresh.Bytes()) << step.name << (direct ? " (direct)" : "");
            ++k;
        }
    }
}

TEST(CImageDC, SurfaceOutlivesAndFollowsItsBitmap) {
    // The bitmap is deleted and made anew under the surface between calls.
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateCompatibleBitmap(nullptr, 50, 50);
    auto dc = std::make_unique<CImageDC>(bitmap.get());
    dc->SelectPen(CPen{0xFFFFFF, 1});
    dc->SelectBrush(Solid(0xFFFFFF));
    const POINT box[4] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}};
    dc->Polygon(box, 4);
    bitmap->DeleteObject();
    dc->MoveTo(0, 0);
    dc->LineTo(3, 4); // nothing to draw on
    bitmap->CreateCompatibleBitmap(nullptr, 80, 30);
    // Clears the new bitmap to black, so white can only come from the polygon that follows.
    dc->FillSolidRect(RECT{0, 0, 80, 30}, 0);
    dc->Polygon(box, 4);
    EXPECT_EQ(bitmap->GetPixel(10, 10), 0xFFFFFFu);
    // Right of the box, which ends near x = 20, so it keeps the black fill.
    EXPECT_EQ(bitmap->GetPixel(30, 10), 0u);
    bitmap.reset(); // the surface goes last
    dc.reset();
}
