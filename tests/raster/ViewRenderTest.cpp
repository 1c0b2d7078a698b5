/*
 * Paints a document through the real view into an image in memory and checks the pixels.
 * RenderFixture joins document, host image, device context factory and view; a test changes
 * settings, adds entities, calls Paint and reads colours back with At, turning world points into
 * pixels with Screen. Flags on an entity have to be set before Paint to show in the picture.
 * Screen follows the view's current origin and size, so its results go stale after a scroll or
 * zoom.
 */
#include "display/DotGrid.h"
#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "raster/support/ImageHost.h"
#include "unit/display/support/TestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A COLORREF has red in its low byte. The test boxes get colour number 1, which paints as this.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kFrame = 0x101010;

// A view painting into a real image: a 100 by 100 pixel drawing area.
struct RenderFixture {
    // At one unit a pixel, world x lands on column x + 1 and world y on row 101 - y, so (0, 0) is
    // at column 1, row 101. The pixel numbers written out in the tests rest on this.
    explicit RenderFixture(CPoint2D limitsMax = {100, 100}, double unitsPerPixel = 1.0)
        : host(103, 103) {
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = limitsMax;
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100 * unitsPerPixel, 100 * unitsPerPixel);
        s.gridOn = false;
    }
    // Returns the box so that a test can set its selected flag, valid flag or layer before
    // painting.
    CTestBoxEntity* Add(CPoint2D a, CPoint2D b, bool filled = false, double lineweight = 0.0) {
        CTestBoxEntity* e = new CTestBoxEntity(a, b, 1, filled);
        e->lineweight = lineweight;
        doc.AppendEntity(e);
        return e;
    }
    void Paint() { view.OnDraw(&host.screenDC); }
    COLORREF At(int x, int y) const { return host.At(x, y); }
    POINT Screen(double x, double y) const { return view.WorldToScreen(CPoint2D(x, y)); }
    // Leaves out the frame at 0 and 102. The 100 units take 101 columns, as the pixels at both
    // ends count.
    int CountInSheet(COLORREF c) const {
        int n = 0;
        for (int y = 1; y <= 101; ++y)
            for (int x = 1; x <= 101; ++x)
                n += At(x, y) == c;
        return n;
    }

    CKorvexCADDoc doc;
    CImageHost host;
    CImageDCFactory factory;
    CKorvexCADView view;
};

// Lit stretches along one screen row between two columns.
std::vector<int> RunsOnRow(const RenderFixture& f, int row, int from, int to, COLORREF lit) {
    std::vector<int> runs;
    int run = 0;
    // The column at "to" is not read. A stretch cut by either end is reported with the length
    // seen, so callers that check lengths must leave out the first and last.
    for (int x = from; x < to; ++x) {
        if (f.At(x, row) == lit) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A stretch that reaches the right end has met no other colour to close it, so it is added
    // here.
    if (run)
        runs.push_back(run);
    return runs;
}
} // namespace

TEST(ViewRender, BlackSheetOnTheLimitsInsideTheFrame) {
    RenderFixture f({50, 50});
    f.Add({40, 40}, {70, 70}, true); // reaches past the limits
    f.Paint();
    // The limits cover columns 1..51 and rows 51..101.
    EXPECT_EQ(f.At(0, 0), kFrame);
    EXPECT_EQ(f.At(102, 102), kFrame);
    EXPECT_EQ(f.At(10, 90), 0u);
    EXPECT_EQ(f.At(51, 90), 0u);
    EXPECT_EQ(f.At(52, 90), kFrame);
    EXPECT_EQ(f.At(10, 51), 0u);
    EXPECT_EQ(f.At(10, 50), kFrame);
    // The entity is drawn whole past the limits, over the surround.
    EXPECT_EQ(f.At(45, 55), kRed);
    EXPECT_EQ(f.At(51, 55), kRed);
    EXPECT_EQ(f.At(55, 55), kRed);
    EXPECT_EQ(f.At(45, 45), kRed);
    // World (74, 76), past the box's corner at (70, 70), so the surround stays as it was.
    EXPECT_EQ(f.At(75, 25), kFrame);
}

// The limits are the sheet, not the edge of the drawing: a line drawn past
// them shows, the view scrolls along it, and "View entire drawing" shows it
// whole.
TEST(ViewRender, ALinePastTheLimitsIsDrawnScrolledToAndShownWhole) {
    RenderFixture f({100, 100});
    auto* line = new CLineEntity(f.doc.m_settings, CPoint2D(50, 50), CPoint2D(300, 50));
    // Colour, linetype and lineweight are all set so that the line is one unbroken red row; the
    // pixel counts below depend on it.
    line->SetColor(1);
    line->linetype = LinetypeContinuous();
    line->lineweight = 0.0;
    f.doc.AppendEntity(line);
    // Reads the image as it is at the call, so a scroll or zoom shows here only after another
    // Paint.
    const auto redOnRow = [&](int row) {
        std::vector<int> columns;
        for (int x = 0; x < 103; ++x)
            if (f.At(x, row) == kRed)
                columns.push_back(x);
        return columns;
    };

    f.Paint();
    // World x 50 is column 51 and the last column in view is 101, which makes 101 - 51 + 1 = 51
    // pixels.
    EXPECT_EQ(redOnRow(51).size(), 51u); // world x 50..100, the rest out of view

    // Scrolling right goes on past the limits, to the line's end.
    f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    EXPECT_GT(f.doc.m_settings.viewOrigin.x, 0.0);
    f.Paint();
    const POINT past = f.Screen(150, 50);
    EXPECT_EQ(f.At(past.x, past.y), kRed);
    EXPECT_EQ(f.At(past.x, past.y + 10), kFrame); // the surround, not the sheet
    const POINT sheet = f.Screen(90, 40);
    EXPECT_EQ(f.At(sheet.x, sheet.y), 0u);
    for (int i = 0; i < 10; ++i)
        f.view.Navigator().OnHScroll(SB_LINEDOWN, 0);
    // Ten more steps of half a view would run far past the line; the view stops where its right
    // edge, 200 + 100, meets the line's end at 300.
    EXPECT_EQ(f.doc.m_settings.viewOrigin.x, 200.0); // the right edge on the line's end
    f.Paint();
    // A line's last pixel is its end's neighbour, as everywhere.
    EXPECT_EQ(f.At(f.Screen(299, 50).x, f.Screen(299, 50).y), kRed);

    f.view.ExecuteCommand(kCmdZoomAll);
    EXPECT_EQ(f.doc.m_settings.viewOrigin, CPoint2D(0, 0));
    // The limits reach 100 both ways and the line reaches x = 300, so together they take 300 by
    // 100 units, or 3 units a pixel across the 100 pixels.
    EXPECT_EQ(f.doc.m_settings.viewSize, CPoint2D(300, 100));
    f.Paint();
    const POINT from = f.Screen(50, 50), to = f.Screen(300, 50);
    const std::vector<int> shown = redOnRow(from.y);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), from.x);
    EXPECT_EQ(shown.back(), to.x - 1);
    EXPECT_EQ(to.x, 101); // the right edge of the drawing area
}

TEST(ViewRender, LineweightsBecomeBandsOrLines) {
    struct Case {
        const char* name;
        double lineweight;
        int rows; // lit rows across the bottom edge
    } cases[] = {
        {"0.09 mm is a one-pixel line", 0.09, 1},
        // Edges two pixels apart, outlined: three rows.
        {"0.25 mm is a band 2 pixels wide", 0.25, 3},
        {"0.5 mm is a band 4 pixels wide", 0.5, 5},
    };
    for (const Case& c : cases) {
        RenderFixture f;
        f.Add({20, 50}, {80, 80}, false, c.lineweight);
        f.Paint();
        // The middle of the box's bottom edge, 30 pixels from either side. Five rows each way take
        // in the widest band expected and stay clear of the top edge.
        const POINT mid = f.Screen(50, 50);
        int rows = 0;
        for (int y = mid.y - 5; y <= mid.y + 5; ++y)
            rows += f.At(mid.x, y) == kRed;
        EXPECT_EQ(rows, c.rows) << c.name;
        // The count alone would also pass for a band lying beside its line.
        EXPECT_EQ(f.At(mid.x, mid.y), kRed) << c.name;
    }
}

TEST(ViewRender, SelectedThinLinesDashAboutThreePixelsAtAnyZoom) {
    for (double upp : {1.0, 0.25, 2.0}) {
        RenderFixture f({1000, 1000}, upp);
        // The coordinates grow with upp, so the box covers the same pixels at all three zooms and
        // one set of expected numbers serves them.
        CTestBoxEntity* e = f.Add({10 * upp, 20 * upp}, {90 * upp, 80 * upp});
        e->selected = true;
        f.Paint();
        const int row = f.Screen(0, 20 * upp).y;
        // 70 / 5.657 is about 12.4, so the tolerance of 1.5 lets 11 to 13 runs pass.
        const std::vector<int> runs =
            RunsOnRow(f, row, f.Screen(15 * upp, 0).x, f.Screen(85 * upp, 0).x, kRed);
        // 70 pixels of dashes and gaps of 2.83 pixels each; the window cuts
        // the first and last dash.
        EXPECT_NEAR(static_cast<double>(runs.size()), 70 / 5.657, 1.5) << upp;
        int lit = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            // The inner runs are whole dashes, and 2.83 pixels come out as 2 or 3.
            if (i > 0 && i + 1 < runs.size()) {
                EXPECT_GE(runs[i], 2) << upp;
                EXPECT_LE(runs[i], 3) << upp;
            }
            lit += runs[i];
        }
        // Dashes and gaps are equally long, so half the row is lit; the tolerance lets 30 to 40 of
        // the 70 pixels pass.
        EXPECT_NEAR(lit / 70.0, 0.5, 0.08) << upp;
    }
}

TEST(ViewRender, SelectedAreasShowTheMesh) {
    RenderFixture f;
    CTestBoxEntity* e = f.Add({20, 20}, {60, 60}, true);
    e->selected = true;
    f.Paint();
    // Inside the outline, a sparse mesh of the entity colour on the sheet.
    int red = 0, black = 0;
    // 24 by 24 pixels hold three repeats of the 8 by 8 pattern each way, so the count is the same
    // wherever the pattern starts. The window is clear of the outline, which lies on columns 21
    // and 61 and rows 41 and 81.
    for (int y = 50; y < 74; ++y)
        for (int x = 30; x < 54; ++x) {
            red += f.At(x, y) == kRed;
            black += f.At(x, y) == 0;
        }
    // A pixel of any third colour would make the sum fall short of 576.
    EXPECT_EQ(red + black, 24 * 24);
    EXPECT_EQ(red, 9 * 24); // 24 of every 64
}

TEST(ViewRender, GridDotsInvertWhatIsUnderThem) {
    struct Case {
        const char* name;
        double spacing;
        bool dots;
    } cases[] = {{"2 pixels apart", 2, false}, {"3 pixels apart", 3, true}, {"10 apart", 10, true}};
    for (const Case& c : cases) {
        RenderFixture f;
        f.doc.m_settings.gridOn = true;
        f.doc.m_settings.gridSpacing = c.spacing;
        f.Paint();
        // The sheet is empty and black, so a white pixel is a dot that inverted it.
        const int white = f.CountInSheet(0xFFFFFF);
        EXPECT_EQ(white > 0, c.dots) << c.name;
        if (c.dots) {
            CRenderContext rc;
            rc.Init(nullptr, f.host.client, &f.doc.m_settings, nullptr, nullptr);
            CBitmap grid;
            // The grid is built from the same rectangle and settings as the view's, so its count
            // must match the dots seen on the sheet.
            EXPECT_EQ(white, BuildDotGrid(rc, f.doc.m_settings, f.host.client, grid)) << c.name;
        }
    }

    RenderFixture over;
    over.doc.m_settings.gridOn = true;
    over.doc.m_settings.gridSpacing = 10;
    over.Add({25, 25}, {55, 55}, true);
    over.Paint();
    // 40 is a multiple of the spacing, so a dot falls here, inside the filled box. Red 0x0000FF
    // XOR 0xFFFFFF gives 0xFFFF00; the next pixel keeps its red, as a dot is one pixel wide.
    const POINT dot = over.Screen(40, 40);
    EXPECT_EQ(over.At(dot.x, dot.y), 0xFFFF00u); // red inverted
    EXPECT_EQ(over.At(dot.x + 1, dot.y), kRed);
}

TEST(ViewRender, XorPreviewsVanishWhenDrawnAgain) {
    RenderFixture f;
    f.Add({10, 10}, {40, 40}, true);
    f.Add({30, 30}, {90, 60}, false, 0.5);
    f.doc.m_settings.gridOn = true;
    f.Paint();
    // Taken with a filled box, a wide outline and the grid on the sheet, so the XOR is tried over
    // several colours.
    const std::vector<std::uint8_t> before = f.host.Bytes();

    CEntityList set(true);
    set.AddTail(new CTestBoxEntity({5, 5}, {70, 30}, 3, true));
    set.AddTail(new CTestBoxEntity({20, 15}, {95, 95}, 5, false));
    set.GetTail()->lineweight = 0.35;
    set.GetTail()->selected = true;
    const int drawn = DrawSetPreview(&f.view, set, &f.doc.m_settings);
    ASSERT_EQ(drawn, 2);
    // Without this, a preview that drew nothing would pass the comparison after the erase.
    EXPECT_NE(f.host.Bytes(), before);
    // Takes the count the draw returned, so that what is drawn again is what was drawn before; an
    // entity drawn just once would stay on the screen.
    EraseSetPreview(&f.view, set, &f.doc.m_settings, drawn);
    EXPECT_EQ(f.host.Bytes(), before);

    // The highlight toggle of one entity, twice.
    CEntity* e = f.doc.GetEntities().GetHead();
    e->FlipHighlight(&f.view, &f.doc.m_settings, nullptr, nullptr);
    EXPECT_NE(f.host.Bytes(), before);
    e->FlipHighlight(&f.view, &f.doc.m_settings, nullptr, nullptr);
    EXPECT_EQ(f.host.Bytes(), before);
}

TEST(ViewRender, RenderSkipsInvalidFrozenAndAbortedEntities) {
    // Declared before the fixture and so destroyed after it: the layer is still there while the
    // document holds an entity pointing to it.
    CLayer frozen("FROZEN", kLayerFrozen, nullptr, 1, -3.0);
    RenderFixture f;
    CTestBoxEntity* shown = f.Add({10, 10}, {20, 20}, true);
    CTestBoxEntity* invalid = f.Add({30, 10}, {40, 20}, true);
    invalid->valid = false;
    CTestBoxEntity* onFrozen = f.Add({50, 10}, {60, 20}, true);
    onFrozen->layer = &frozen;
    CTestBoxEntity* late = f.Add({70, 10}, {80, 20}, true);
    f.Paint();
    EXPECT_EQ(f.At(f.Screen(15, 15).x, f.Screen(15, 15).y), kRed);
    EXPECT_EQ(f.At(f.Screen(35, 15).x, f.Screen(35, 15).y), 0u);
    EXPECT_EQ(f.At(f.Screen(55, 15).x, f.Screen(55, 15).y), 0u);
    EXPECT_EQ(f.At(f.Screen(75, 15).x, f.Screen(75, 15).y), kRed);
    // The black pixels could also come from something painted over them; the counts show that
    // neither entity was asked to draw.
    EXPECT_EQ(invalid->draws + onFrozen->draws, 0);

    // A pass stopped by its callback keeps what it drew so far.
    CBitmap image;
    image.CreateCompatibleBitmap(nullptr, 103, 103);
    CImageDC dc(&image);
    // The boxes shown, onFrozen and late bring it to 2, 1 and 0, all allowed, so the pass ends
    // with 1. The frozen one uses up a call though it isn't drawn.
    int budget = 3; // the callback is asked for the valid entities only
    CRenderContext rc;
    rc.Init(
        &dc, f.host.client, &f.doc.m_settings,
        [](void* data) { return --*static_cast<int*>(data) >= 0 ? 1 : 0; }, &budget);
    rc.DrawBackground();
    EXPECT_EQ(f.doc.GetEntities().RenderAll(rc), 1);
    // Now shown and onFrozen bring it to 0 and late to -1, so the callback returns 0 and the pass
    // stops before late is drawn.
    budget = 2;
    // The first pass painted late into the old bitmap, so the second starts on a new one, selected
    // into the context again.
    image.CreateCompatibleBitmap(nullptr, 103, 103);
    dc.SelectBitmap(&image);
    rc.DrawBackground();
    EXPECT_EQ(f.doc.GetEntities().RenderAll(rc), 0);
    EXPECT_EQ(image.GetPixel(f.Screen(15, 15).x, f.Screen(15, 15).y), kRed);
    EXPECT_EQ(image.GetPixel(f.Screen(75, 15).x, f.Screen(75, 15).y), 0u);
    // One draw from Paint and one from each pass make 3; late missed the stopped pass and has 2.
    EXPECT_EQ(shown->draws, 3);
    EXPECT_EQ(late->draws, 2);
}
