/*
 * Paints the view into a fake window and checks which steps ran: rendering into the back buffer,
 * copying that buffer to the screen, drawing the cursor over it and setting the scroll bars. The
 * fixture first fills the screen with green, so a pixel that is still green shows that nothing was
 * copied there. The first paint makes the buffer, and later ones reuse it until a document change
 * or a resize empties it. The entities' draw counts tell a fresh rendering from a plain copy.
 */
#include "unit/display/support/TestEntity.h"
#include "unit/display/support/ViewFixture.h"

#include <gtest/gtest.h>

namespace {
// A 100 by 100 pixel drawing area showing the 100 by 100 limits at one unit
// per pixel, with two entities.
struct PaintFixture : ViewFixture {
    PaintFixture() : ViewFixture(103, 103) {
        Show({0, 0}, {100, 100}, {0, 0}, {100, 100});
        first = new CTestBoxEntity({10, 10}, {20, 20}, 1);
        second = new CTestBoxEntity({30, 30}, {40, 40}, 3);
        doc.AppendEntity(first);
        doc.AppendEntity(second);
        // Whatever was on the screen before.
        host.screenDC.FillSolidRect(host.client, 0x00FF00);
    }
    void Paint() { view.OnDraw(&host.screenDC); }
    COLORREF Screen(int x, int y) const { return host.screen.GetPixel(x, y); }
    CTestBoxEntity* first;
    CTestBoxEntity* second;
};
} // namespace

TEST(CKorvexCADViewPaint, FreshPaintRendersNoticesAndCopies) {
    PaintFixture f;
    f.Paint();
    ASSERT_EQ(f.host.screenDC.texts.size(), 1u);
    EXPECT_EQ(f.host.screenDC.texts[0], " rendering... ");
    // COLORREF keeps red in its lowest byte, so this is red text.
    EXPECT_EQ(f.host.screenDC.textColor, 0x0000FFu);
    EXPECT_EQ(f.host.screenDC.bkColor, 0xFFFFFFu);
    EXPECT_EQ(f.host.screenDC.bkMode, OPAQUE);
    EXPECT_EQ(f.first->draws, 1);
    EXPECT_EQ(f.second->draws, 1);
    ASSERT_FALSE(f.view.backBuffer.IsEmpty());
    EXPECT_EQ(f.view.backBuffer.Width(), 103);
    EXPECT_EQ(f.view.backBuffer.Height(), 103);
    // The copy covered the whole client: frame around, black sheet inside.
    EXPECT_EQ(f.Screen(0, 0), 0x101010u);
    EXPECT_EQ(f.Screen(102, 102), 0x101010u);
    EXPECT_EQ(f.Screen(50, 50), 0u);
    // A clip left on the screen DC would cut whatever is painted there next.
    EXPECT_FALSE(f.host.screenDC.clipped);
}

TEST(CKorvexCADViewPaint, LaterPaintsOnlyCopyUntilTheDrawingChanges) {
    PaintFixture f;
    f.Paint();
    f.host.screenDC.FillSolidRect(f.host.client, 0x00FF00);
    f.Paint();
    EXPECT_EQ(f.first->draws, 1);
    EXPECT_EQ(f.host.screenDC.texts.size(), 1u);
    EXPECT_EQ(f.Screen(50, 50), 0u);

    // AddView tied the view to the document, so marking the document modified empties the buffer
    // and the next paint draws the entities again.
    f.doc.MarkModified(TRUE);
    EXPECT_TRUE(f.view.backBuffer.IsEmpty());
    f.Paint();
    EXPECT_EQ(f.first->draws, 2);

    // The size is the same as before, yet the buffer is dropped.
    f.view.OnSize(103, 103);
    EXPECT_TRUE(f.view.backBuffer.IsEmpty());
}

TEST(CKorvexCADViewPaint, SuppressedPaintLeavesTheScreen) {
    PaintFixture f;
    f.view.suppressPaint = true;
    f.Paint();
    EXPECT_EQ(f.Screen(50, 50), 0x00FF00u);
    EXPECT_TRUE(f.view.backBuffer.IsEmpty());
    EXPECT_EQ(f.first->draws, 0);
    EXPECT_TRUE(f.host.bars[SB_HORZ].empty());
}

TEST(CKorvexCADViewPaint, EveryPaintEndsWithBothScrollBars) {
    PaintFixture f;
    f.Paint();
    f.Paint();
    EXPECT_EQ(f.host.bars[SB_HORZ].size(), 2u);
    EXPECT_EQ(f.host.bars[SB_VERT].size(), 2u);
}

TEST(CKorvexCADViewPaint, GridDotsInvertTheSheet) {
    PaintFixture f;
    f.settings().gridOn = true;
    f.settings().gridSpacing = 10;
    f.Paint();
    // World (50, 50) is column 1 + 50 and row 101 - 50, so the dot is at (51, 51). Dots are 10
    // pixels apart, which puts the pixel 5 rows down midway between two of them.
    const POINT dot = f.view.WorldToScreen(CPoint2D(50, 50));
    EXPECT_EQ(f.Screen(dot.x, dot.y), 0xFFFFFFu);
    EXPECT_EQ(f.Screen(dot.x + 1, dot.y), 0u);
    EXPECT_EQ(f.Screen(dot.x, dot.y + 5), 0u);
}

TEST(CKorvexCADViewPaint, ShownCursorIsDrawnAgainOverTheCopy) {
    struct Case {
        const char* name;
        int radius;
        int lines, ellipses;
    } cases[] = {
        {"cross-hair", 0, 2, 0},
        {"pick disc", 10, 0, 1},
        {"no cursor", -1, 0, 0},
    };
    for (const Case& c : cases) {
        PaintFixture f;
        f.view.Input().cursorShown = true;
        f.view.Input().cursorRadius = c.radius;
        f.view.Input().cursorPoint = POINT{40, 50};
        f.Paint();
        // These are the counts of the screen DC; what goes into a DC made by the factory is not in
        // them.
        EXPECT_EQ(f.host.screenDC.lines, c.lines) << c.name;
        EXPECT_EQ(f.host.screenDC.ellipses, c.ellipses) << c.name;
        EXPECT_EQ(f.host.screenDC.rop, R2_COPYPEN) << c.name; // restored
    }
    PaintFixture hidden;
    hidden.view.Input().cursorPoint = POINT{40, 50};
    hidden.Paint();
    EXPECT_EQ(hidden.host.screenDC.lines, 0);
}
