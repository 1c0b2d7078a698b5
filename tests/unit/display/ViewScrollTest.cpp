/*
 * Sends scroll codes, arrow keys and thumb positions to the view and checks the new view origin,
 * the calls made on the fake host and the ranges of the bars. A line or page step moves the origin
 * by half the visible width or height and clamps it to the limits, which entities lying past them
 * widen. A changed origin marks the document modified, drops the back buffer and asks for a
 * repaint. Bar ranges are pixels counted from the window's present place, so a thumb position can
 * be turned back into an origin.
 */
#include "unit/display/support/TestEntity.h"
#include "unit/display/support/ViewFixture.h"

#include <gtest/gtest.h>

namespace {
// The end of a scroll action, which moves nothing.
constexpr UINT kOtherCode = 8;

// A 100 by 100 pixel drawing area showing 50 by 50 units of 200 by 200 limits.
struct ScrollFixture : ViewFixture {
    // One pixel is 0.5 units and the window's lower left corner (50, 50) lies at pixel (1, 101).
    // World (x, y) is therefore at column 1 + 2 * (x - 50) and row 101 - 2 * (y - 50).
    ScrollFixture() : ViewFixture(103, 103) { Show({0, 0}, {200, 200}, {50, 50}, {50, 50}); }
};
} // namespace

TEST(CKorvexCADViewScroll, LineAndPageStepsMoveHalfAScreen) {
    struct Case {
        const char* name;
        bool vertical;
        UINT code;
        CPoint2D origin;
    } cases[] = {
        {"left by a line", false, SB_LINEUP, {25, 50}},
        {"left by a page", false, SB_PAGEUP, {25, 50}},
        {"right by a line", false, SB_LINEDOWN, {75, 50}},
        {"right by a page", false, SB_PAGEDOWN, {75, 50}},
        // Screen y grows downwards, so "up" moves up the world.
        {"up by a line", true, SB_LINEUP, {50, 75}},
        {"up by a page", true, SB_PAGEUP, {50, 75}},
        {"down by a line", true, SB_LINEDOWN, {50, 25}},
        {"other codes stay", false, kOtherCode, {50, 50}},
        {"other codes stay vertically", true, kOtherCode, {50, 50}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps the steps from adding up; one step is half of 50 units,
        // so 50 becomes 25 or 75.
        ScrollFixture f;
        if (c.vertical)
            f.view.Navigator().OnVScroll(c.code, 0);
        else
            f.view.Navigator().OnHScroll(c.code, 0);
        EXPECT_EQ(f.settings().viewOrigin, c.origin) << c.name;
    }
}

TEST(CKorvexCADViewScroll, TwoLineStepsMoveOneVisibleWidth) {
    ScrollFixture f;
    const double w = f.VisibleWidth();
    // Two steps give 50 + 25 + 25 = 100, still below the clamp at 150, so the full distance shows.
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.x, 50 + w);
}

TEST(CKorvexCADViewScroll, ClampsKeepTheWindowInsideTheLimits) {
    ScrollFixture f;
    // The origin reaches 200 - 50 = 150 after four steps of 25; the other six must leave it there.
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.x, 200 - f.VisibleWidth());
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnVScroll(SB_LINEDOWN, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.y, 0.0);
    // From 0 the way up to 150 takes six steps, so ten are sure to hit the clamp.
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnVScroll(SB_LINEUP, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.y, 200 - f.VisibleHeight());
}

// The window is 120 units wide and the limits 40, so keeping the right edge inside would ask for
// an origin of 40 - 120 = -80. The lower limit has to win over that: x goes from -30 to 0
// whichever way the code steps.
TEST(CKorvexCADViewScroll, WindowWiderThanTheLimitsKeepsItsLeftEdgeOnThem) {
    for (UINT code : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN}) {
        ViewFixture f(103, 103);
        f.Show({0, 0}, {40, 40}, {-30, 0}, {120, 120});
        f.view.Navigator().OnHScroll(code, 0);
        EXPECT_EQ(f.settings().viewOrigin.x, 0.0) << code;
        f.view.Navigator().OnVScroll(code, 0);
        EXPECT_EQ(f.settings().viewOrigin.y, 0.0) << code;
    }
}

TEST(CKorvexCADViewScroll, AChangeRepaintsAtOnceAndDropsThePicture) {
    ScrollFixture f;
    // Any bitmap will do as the earlier picture; without one, the IsEmpty check below would prove
    // nothing.
    f.view.backBuffer.CreateCompatibleBitmap(nullptr, 4, 4);
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.view.backBuffer.IsEmpty());
    EXPECT_EQ(f.host.invalidates, 1);
    EXPECT_FALSE(f.host.erased);
    // The fake only counts this call and paints nothing, so the one bar setting below comes from
    // the scroll itself and not from a paint.
    EXPECT_EQ(f.host.updates, 1);
    EXPECT_EQ(f.host.bars[SB_HORZ].size(), 1u);
}

TEST(CKorvexCADViewScroll, NoChangeDoesNothingHorizontally) {
    ScrollFixture f;
    // At x = 0 the step to -25 is clamped back to 0, so the origin stays the same.
    f.settings().viewOrigin = CPoint2D(0, 50);
    f.view.Navigator().OnHScroll(SB_LINEUP, 0);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.host.invalidates, 0);
    EXPECT_TRUE(f.host.bars[SB_HORZ].empty());
}

TEST(CKorvexCADViewScroll, VerticalBarIsSetEvenWithoutAChange) {
    ScrollFixture f;
    f.settings().viewOrigin = CPoint2D(50, 0);
    // The step from 0 to -25 is clamped back to 0. Unlike the horizontal handler, this one still
    // sets its bar.
    f.view.Navigator().OnVScroll(SB_LINEDOWN, 0);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.host.invalidates, 0);
    EXPECT_EQ(f.host.bars[SB_VERT].size(), 1u);
    // A thumb track that changes nothing returns at once.
    f.view.Navigator().UpdateScrollBar(SB_VERT);
    // Emptied so that a setting made by the thumb track would stand out.
    f.host.bars[SB_VERT].clear();
    f.view.Navigator().OnVScroll(SB_THUMBTRACK, f.view.Navigator().GetScrollInfo(SB_VERT).nPos);
    EXPECT_TRUE(f.host.bars[SB_VERT].empty());
}

TEST(CKorvexCADViewScroll, KeyboardScrollPlacesThePenAgain) {
    ScrollFixture f;
    f.view.Input().keyScrollPending = true;
    f.view.Input().keyScrollPoint = CPoint2D(90, 60);
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_FALSE(f.view.Input().keyScrollPending);
    ASSERT_EQ(f.host.posted.size(), 2u);
    // The scroll has moved the origin to (75, 50), which puts the point at column 1 + 2 * 15 = 31
    // and row 101 - 2 * 10 = 81. In the old view its column was 81, so converting before the
    // scroll would give the wrong pixel.
    const POINT p = f.view.WorldToScreen(CPoint2D(90, 60)); // in the moved view
    EXPECT_EQ(f.host.posted[0].event, PenEvent::down);
    EXPECT_EQ(f.host.posted[1].event, PenEvent::move);
    EXPECT_EQ(f.host.posted[0].at, p);
    EXPECT_EQ(f.host.posted[1].at, p);
}

TEST(CKorvexCADViewScroll, ArrowKeysScrollOnlyWithoutAPointRequest) {
    struct Case {
        UINT key;
        CPoint2D origin;
    } cases[] = {
        {VK_LEFT, {25, 50}}, {VK_RIGHT, {75, 50}},  {VK_UP, {50, 75}},
        {VK_DOWN, {50, 25}}, {VK_RETURN, {50, 50}},
    };
    for (const Case& c : cases) {
        ScrollFixture f;
        f.view.OnKeyDown(c.key);
        EXPECT_EQ(f.settings().viewOrigin, c.origin) << c.key;
        ScrollFixture waiting;
        waiting.view.Input().inputState = Waiting;
        waiting.view.OnKeyDown(c.key);
        EXPECT_EQ(waiting.settings().viewOrigin, CPoint2D(50, 50)) << c.key;
    }
}

TEST(CKorvexCADViewScroll, BarRangesCoverTheLimitsInPixels) {
    struct Case {
        const char* name;
        CPoint2D origin, size;
        // After the first value come nMin, nMax, nPage and nPos. With the window at (180, 180) the
        // limit x = 200 falls on column 1 + 40 = 41, inside the drawing area, so nMax is the
        // area's edge 101 instead; y = 0 falls on row 101 + 360 = 461.
        SCROLLINFO horizontal, vertical;
    } cases[] = {
        // Limits 0..200 at 0.5 units per pixel, window at (50, 50): the limits
        // cover columns 1 - 100 to 1 + 300 and rows 101 - 300 to 101 + 100.
        {"inside the limits", {50, 50}, {50, 50}, {15, -99, 301, 101, 1}, {15, -199, 201, 101, 1}},
        // Past the upper limits the range ends at the drawing area's edge.
        {"past the upper limits",
         {180, 180},
         {50, 50},
         {15, -359, 101, 101, 1},
         {15, 1, 461, 101, 1}},
    };
    for (const Case& c : cases) {
        ScrollFixture f;
        f.settings().viewOrigin = c.origin;
        f.settings().viewSize = c.size;
        f.view.Navigator().UpdateScrollBar(SB_HORZ);
        f.view.Navigator().UpdateScrollBar(SB_VERT);
        // The fake host files any bar other than SB_VERT under the horizontal one, so the size
        // check below would catch a setting made for this number.
        f.view.Navigator().UpdateScrollBar(2); // no such bar
        EXPECT_EQ(f.view.Navigator().GetScrollInfo(SB_HORZ), c.horizontal) << c.name;
        EXPECT_EQ(f.view.Navigator().GetScrollInfo(SB_VERT), c.vertical) << c.name;
        ASSERT_EQ(f.host.bars[SB_HORZ].size(), 1u);
        EXPECT_EQ(f.host.bars[SB_HORZ][0], c.horizontal);
    }
}

TEST(CKorvexCADViewScroll, ThumbPositionsAgreeWithTheBarRange) {
    ScrollFixture f;
    f.view.Navigator().UpdateScrollBar(SB_HORZ);
    f.view.Navigator().UpdateScrollBar(SB_VERT);
    const SCROLLINFO h = f.view.Navigator().GetScrollInfo(SB_HORZ),
                     v = f.view.Navigator().GetScrollInfo(SB_VERT);
    const double w = f.VisibleWidth(), ht = f.VisibleHeight();

    // The thumb at rest leaves the window where it is.
    f.view.Navigator().OnHScroll(SB_THUMBTRACK, h.nPos);
    f.view.Navigator().OnVScroll(SB_THUMBTRACK, v.nPos);
    EXPECT_EQ(f.settings().viewOrigin, CPoint2D(50, 50));
    EXPECT_FALSE(f.doc.IsModified());

    struct Case {
        const char* name;
        bool vertical;
        // A thumb position in pixels, where nPos = 1 is the window at rest and one pixel is 0.5
        // units. The right end is 301 - 101 + 1 = 201, 200 pixels on, which gives 50 + 100 = 150.
        // Moving the vertical thumb down lowers y, so ten pixels make 50 - 5 = 45.
        int position;
        double origin;
    } cases[] = {
        {"left end", false, h.nMin, 0.0},
        {"right end", false, h.nMax - static_cast<int>(h.nPage) + 1, 200 - w},
        {"ten pixels right", false, h.nPos + 10, 55.0},
        {"top end", true, v.nMin, 200 - ht},
        {"bottom end", true, v.nMax - static_cast<int>(v.nPage) + 1, 0.0},
        {"ten pixels down", true, v.nPos + 10, 45.0},
        {"beyond the range is clamped", false, h.nMax + 500, 200 - w},
    };
    for (const Case& c : cases) {
        for (UINT code :
             {static_cast<UINT>(SB_THUMBTRACK), static_cast<UINT>(kScrollThumbPosition)}) {
            // Positions count from where the window is now, so a view that has already moved would
            // read the same number differently.
            ScrollFixture g;
            g.view.Navigator().UpdateScrollBar(SB_HORZ);
            g.view.Navigator().UpdateScrollBar(SB_VERT);
            if (c.vertical)
                g.view.Navigator().OnVScroll(code, c.position);
            else
                g.view.Navigator().OnHScroll(code, c.position);
            const CPoint2D& o = g.settings().viewOrigin;
            EXPECT_NEAR(c.vertical ? o.y : o.x, c.origin, 1e-9) << c.name;
            EXPECT_TRUE(g.doc.IsModified()) << c.name;
        }
    }
}

// What is drawn past the limits widens what scrolling reaches to it, on that
// side only, and the bars' ranges with it; the thumbs' ends reach its edges.
TEST(CKorvexCADViewScroll, ScrollingReachesWhatIsDrawnPastTheLimits) {
    ScrollFixture f; // limits 0..200, 50 units visible
    // The box reaches 120 units past the right limit and 100 below the lower one. Its left edge
    // 150 and top edge 20 lie inside the limits, so the other two sides stay at 0 and 200.
    f.doc.AppendEntity(new CTestBoxEntity({150, -100}, {320, 20}, 1));
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.x, 320 - f.VisibleWidth());
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnVScroll(SB_LINEDOWN, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.y, -100.0);
    // From -100 up to 150 is 250 units, which takes all ten steps of 25.
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnVScroll(SB_LINEUP, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.y, 200 - f.VisibleHeight()); // the limits
    // The way back from 270 to 0 needs eleven steps, so ten would not be enough here.
    for (int i = 0; i < 20; ++i)
        f.view.Navigator().OnHScroll(SB_LINEUP, 0);
    EXPECT_DOUBLE_EQ(f.settings().viewOrigin.x, 0.0);

    f.view.Navigator().UpdateScrollBar(SB_HORZ);
    f.view.Navigator().UpdateScrollBar(SB_VERT);
    const SCROLLINFO h = f.view.Navigator().GetScrollInfo(SB_HORZ);
    const SCROLLINFO v = f.view.Navigator().GetScrollInfo(SB_VERT);
    EXPECT_EQ(h.nMin, f.view.WorldToScreen(CPoint2D(0, 0)).x);
    EXPECT_EQ(h.nMax, f.view.WorldToScreen(CPoint2D(320, 0)).x);
    EXPECT_EQ(v.nMax, f.view.WorldToScreen(CPoint2D(0, -100)).y);
    // With the origin at (0, 150), nMax is 1 + 640 = 641 and the last thumb position is 641 - 101
    // + 1 = 541. That is 540 pixels from rest, or 270 units, which is 320 - 50.
    f.view.Navigator().OnHScroll(SB_THUMBTRACK, h.nMax - static_cast<int>(h.nPage) + 1);
    EXPECT_NEAR(f.settings().viewOrigin.x, 320 - f.VisibleWidth(), 1e-9);
    f.view.Navigator().OnVScroll(SB_THUMBTRACK, v.nMax - static_cast<int>(v.nPage) + 1);
    EXPECT_NEAR(f.settings().viewOrigin.y, -100.0, 1e-9);
}
