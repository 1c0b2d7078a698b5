/*
 * Checks how a view maps between world units and pixels and how the zoom commands change that
 * mapping. The fixture supplies a document, a view and a host that records repaints and button
 * changes; Show sets the limits and then the visible window. The scale comes from the stored
 * window and the current drawing area, so tests change one of them and read back the scale, the
 * mapped points or the settings.
 */
#include "display/ViewCommands.h"
#include "drawing/render/RenderContext.h"
#include "unit/display/support/TestEntity.h"
#include "unit/display/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CKorvexCADView, DrawingAreaIsTheInsetClientRectangle) {
    ViewFixture f(240, 303);
    // The insets take 3 pixels in each direction: 240 by 303 leaves 237 by 300.
    EXPECT_EQ(f.view.GetDrawingArea(), (RECT{1, 1, 238, 301}));
}

TEST(CKorvexCADView, WideZoomWindowFitsAndShowsMoreVertically) {
    ViewFixture f(240, 303); // a drawing area of 237 by 300 pixels
    f.Show({0, 0}, {100, 100}, {5, 5}, {10, 1});
    // The axis needing more units per pixel decides: 10 / 237 across against 1 / 300 up. The
    // height shown is then about 12.7 units instead of 1.
    EXPECT_DOUBLE_EQ(f.view.GetUnitsPerPixel(), 10.0 / 237);
    EXPECT_NEAR(f.VisibleWidth(), 10.0, 1e-12);
    EXPECT_GT(f.VisibleHeight(), 1.0);
}

TEST(CKorvexCADView, ScaleFollowsTheWindowSizeOnResize) {
    ViewFixture f(103, 103);
    f.Show({0, 0}, {100, 100}, {0, 0}, {50, 50});
    EXPECT_DOUBLE_EQ(f.view.GetUnitsPerPixel(), 0.5);
    // Now 200 by 100 pixels: the width needs 50 / 200 = 0.25 and the height 50 / 100 = 0.5, so the
    // larger stays. At 50 pixels wide the width needs 1.0 and takes over.
    f.host.Resize(203, 103);
    EXPECT_DOUBLE_EQ(f.view.GetUnitsPerPixel(), 0.5); // the height still decides
    f.host.Resize(53, 103);
    EXPECT_DOUBLE_EQ(f.view.GetUnitsPerPixel(), 1.0);
    // The stored window size is what was asked for, not what fits, so resizing never wears it
    // down.
    EXPECT_EQ(f.settings().viewSize, CPoint2D(50, 50));
}

// An offset of 0.5 becomes 1 pixel and -0.5 becomes -1, so points on either side of the origin map
// symmetrically. Screen y falls as world y rises.
TEST(CKorvexCADView, HalfPixelOffsetsRoundAwayFromTheOrigin) {
    ViewFixture f(103, 103);
    f.Show({0, 0}, {100, 100}, {20, 20}, {100, 100}); // one unit per pixel
    const RECT a = f.view.GetDrawingArea();
    struct Case {
        const char* name;
        CPoint2D world;
        POINT screen;
    } cases[] = {
        {"on the origin", {20, 20}, {a.left, a.bottom}},
        {"half a pixel right and up", {20.5, 20.5}, {a.left + 1, a.bottom - 1}},
        {"half a pixel left and down", {19.5, 19.5}, {a.left - 1, a.bottom + 1}},
        {"ten pixels in", {30, 30}, {a.left + 10, a.bottom - 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.view.WorldToScreen(c.world), c.screen) << c.name;
}

TEST(CKorvexCADView, MapsLikeTheRenderContextOfTheSameWindow) {
    ViewFixture f(240, 303);
    // The uneven origin and size leave fractions in the mapping, so a different rounding or order
    // of calculation would show.
    f.Show({0, 0}, {210, 297}, {-3.3, 7.1}, {41.7, 13.9});
    CRenderContext rc;
    rc.Init(nullptr, f.view.GetClientRect(), &f.settings(), nullptr, nullptr);
    for (CPoint2D w :
         {CPoint2D(0, 0), CPoint2D(-3.3, 7.1), CPoint2D(12.34, 15.6), CPoint2D(40, -2)}) {
        EXPECT_EQ(f.view.WorldToScreen(w), rc.WorldToScreen(w));
    }
    for (POINT p : {POINT{0, 0}, POINT{17, 250}, POINT{239, 302}}) {
        EXPECT_EQ(f.view.ScreenToWorld(p), rc.ScreenToWorld(p));
    }
}

// The new window is the box around the limits and the entity: limits up to (110, 70) and a box
// from (-40, -10) give that corner as origin and 150 by 80 as size.
TEST(CKorvexCADView, ZoomAllShowsTheLimitsAndWhatIsDrawnBeyondThem) {
    struct Case {
        const char* name;
        CPoint2D lo, hi; // an entity's box
        CPoint2D origin, size;
    } cases[] = {
        {"inside: the limits", {20, 30}, {100, 60}, {10, 20}, {100, 50}},
        {"on their edges: the limits", {10, 20}, {110, 70}, {10, 20}, {100, 50}},
        {"far beyond: both", {500, 500}, {600, 600}, {10, 20}, {590, 580}},
        {"below and left: both", {-40, -10}, {0, 30}, {-40, -10}, {150, 80}},
    };
    for (const Case& c : cases) {
        ViewFixture f(240, 303);
        f.Show({10, 20}, {110, 70}, {0, 0}, {5, 5});
        f.doc.AppendEntity(new CTestBoxEntity(c.lo, c.hi, 1));
        EXPECT_TRUE(f.view.ExecuteCommand(kCmdZoomAll)) << c.name;
        EXPECT_EQ(f.settings().viewOrigin, c.origin) << c.name;
        EXPECT_EQ(f.settings().viewSize, c.size) << c.name;
    }
}

TEST(CKorvexCADView, ZoomAllMarksAndRepaints) {
    ViewFixture f(240, 303);
    f.Show({10, 20}, {110, 70}, {0, 0}, {5, 5});
    // The back buffer gets a bitmap first, so that finding it empty afterwards proves the zoom
    // dropped it.
    f.view.backBuffer.CreateCompatibleBitmap(nullptr, 4, 4);

    EXPECT_TRUE(f.view.ExecuteCommand(kCmdZoomAll));
    EXPECT_EQ(f.settings().viewOrigin, CPoint2D(10, 20));
    EXPECT_EQ(f.settings().viewSize, CPoint2D(100, 50));
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.view.backBuffer.IsEmpty());
    EXPECT_EQ(f.host.invalidates, 1);
    EXPECT_FALSE(f.host.erased);
    ASSERT_EQ(f.host.buttons.size(), 1u);
    EXPECT_EQ(f.host.buttons[0].id, kCmdZoomAll);
    EXPECT_FALSE(f.host.buttons[0].pressed);

    EXPECT_FALSE(f.view.ExecuteCommand(kCmdZoomWindow)); // needs point input
}

TEST(CKorvexCADView, TinyClientStillMapsFinitely) {
    // Taking 3 pixels from a client of 2 leaves a negative extent, which must not reach the scale
    // as a zero or negative divisor.
    ViewFixture f(2, 2); // no drawing area at all
    f.Show({0, 0}, {100, 100}, {0, 0}, {100, 100});
    const double upp = f.view.GetUnitsPerPixel();
    EXPECT_GT(upp, 0);
    EXPECT_TRUE(std::isfinite(f.view.ScreenToWorld(POINT{1, 1}).x));
    f.view.Navigator().UpdateScrollBar(SB_HORZ);
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_GE(f.settings().viewOrigin.x, 0.0);
}

// The corners are sorted for each axis on its own: (10, 25) and (30, 20) give the origin (10, 20)
// and the size 20 by 5.
TEST(CKorvexCADView, ZoomWindowTakesItsCornersInEitherOrder) {
    struct Case {
        const char* name;
        CPoint2D first, second;
    } cases[] = {
        {"lower left first", {10, 20}, {30, 25}},
        {"upper right first", {30, 25}, {10, 20}},
        {"upper left first", {10, 25}, {30, 20}},
    };
    for (const Case& c : cases) {
        ViewFixture f(240, 303);
        f.Show({0, 0}, {100, 100}, {0, 0}, {100, 100});
        EXPECT_TRUE(f.view.Navigator().ZoomToWindow(c.first, c.second)) << c.name;
        EXPECT_EQ(f.settings().viewOrigin, CPoint2D(10, 20)) << c.name;
        EXPECT_EQ(f.settings().viewSize, CPoint2D(20, 5)) << c.name;
        EXPECT_TRUE(f.doc.IsModified()) << c.name;
        EXPECT_EQ(f.host.invalidates, 1) << c.name;
    }
}

TEST(CKorvexCADView, ZoomWindowOfEqualCornersChangesNothing) {
    ViewFixture f(240, 303);
    f.Show({0, 0}, {100, 100}, {5, 5}, {50, 50});
    // Equal corners span a window of size zero, from which no scale could be found, so the zoom is
    // refused and the document stays unmodified.
    EXPECT_FALSE(f.view.Navigator().ZoomToWindow({10, 10}, {10, 10}));
    EXPECT_EQ(f.settings().viewOrigin, CPoint2D(5, 5));
    EXPECT_EQ(f.settings().viewSize, CPoint2D(50, 50));
    EXPECT_FALSE(f.doc.IsModified());
    // A window past the limits is kept as it is.
    EXPECT_TRUE(f.view.Navigator().ZoomToWindow({-50, -50}, {300, 10}));
    EXPECT_EQ(f.settings().viewOrigin, CPoint2D(-50, -50));
}
