#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "raster/support/ImageHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Real entities painted by the view into an image; every check reads pixels.

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

CDrawingSettings g_props; // the properties new entities start from

// A view on a 100 by 100 world sheet over a 103 by 103 window: with one unit
// per pixel, world (x, y) lands on pixel (x + 1, 101 - y).
struct Scene {
    explicit Scene(double unitsPerPixel = 1.0) : host(103, 103) {
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(100 * unitsPerPixel, 100 * unitsPerPixel);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100 * unitsPerPixel, 100 * unitsPerPixel);
        s.gridOn = false;
    }
    template <class E> E* Add(E* e) {
        doc.AppendEntity(e);
        return e;
    }
    void Paint() { view.OnDraw(&host.screenDC); }
    POINT Screen(double x, double y) const { return view.WorldToScreen(CPoint2D(x, y)); }
    COLORREF At(int x, int y) const { return host.At(x, y); }
    COLORREF AtWorld(double x, double y) const {
        const POINT p = Screen(x, y);
        return At(p.x, p.y);
    }
    // Pixels of one colour on the sheet (the frame is left out).
    std::vector<POINT> Lit(COLORREF c) const {
        std::vector<POINT> out;
        for (int y = 1; y <= 101; ++y)
            for (int x = 1; x <= 101; ++x)
                if (At(x, y) == c)
                    out.push_back(POINT{x, y});
        return out;
    }
    int Count(COLORREF c) const { return static_cast<int>(Lit(c).size()); }

    CKorvexCADDoc doc;
    CImageHost host;
    CImageDCFactory factory;
    CKorvexCADView view;
};

CLineEntity* Line(CPoint2D a, CPoint2D b, std::int16_t color, double lineweight = 0.0) {
    auto* e = new CLineEntity(g_props, a, b);
    e->SetColor(color);
    e->lineweight = lineweight;
    e->linetype = LinetypeContinuous();
    return e;
}

CSolidEntity* Square(CPoint2D lo, CPoint2D hi, std::int16_t color) {
    auto* e = new CSolidEntity(g_props, lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    e->SetColor(color);
    return e;
}

// Lit stretches along one screen row between two columns.
std::vector<int> RunsOnRow(const Scene& s, int row, int from, int to, COLORREF lit) {
    std::vector<int> runs;
    int run = 0;
    for (int x = from; x < to; ++x) {
        if (s.At(x, row) == lit) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

// The widest stretch of lit pixels through (x, y) along a row or a column.
int SpanThrough(const Scene& s, POINT p, bool alongRow, COLORREF lit) {
    if (s.At(p.x, p.y) != lit)
        return 0;
    int n = 1;
    for (int d : {-1, 1})
        for (int k = 1; k < 103; ++k) {
            const int x = alongRow ? p.x + d * k : p.x, y = alongRow ? p.y : p.y + d * k;
            if (x < 0 || y < 0 || x >= 103 || y >= 103 || s.At(x, y) != lit)
                break;
            ++n;
        }
    return n;
}

// Groups of touching pixels (8-connected); each group is a stroke or a dash.
std::vector<std::vector<POINT>> Components(std::vector<POINT> pixels) {
    std::vector<std::vector<POINT>> groups;
    std::vector<bool> used(pixels.size(), false);
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (used[i])
            continue;
        std::vector<POINT> group{pixels[i]};
        used[i] = true;
        for (size_t g = 0; g < group.size(); ++g)
            for (size_t j = 0; j < pixels.size(); ++j)
                if (!used[j] && std::abs(pixels[j].x - group[g].x) <= 1 &&
                    std::abs(pixels[j].y - group[g].y) <= 1) {
                    used[j] = true;
                    group.push_back(pixels[j]);
                }
        groups.push_back(std::move(group));
    }
    return groups;
}

CPoint2D Centroid(const std::vector<POINT>& group) {
    double x = 0, y = 0;
    for (const POINT& p : group) {
        x += p.x;
        y += p.y;
    }
    return CPoint2D(x / group.size(), y / group.size());
}

// Where the dashes of a dash/gap pattern fall on a path of the given length:
// the middle of each, measured along the path.
std::vector<double> DashMiddles(double dash, double gap, double length) {
    std::vector<double> middles;
    for (double t = 0; t <= length; t += dash + gap)
        middles.push_back((t + std::min(t + dash, length)) / 2);
    return middles;
}

// The selection mesh on the pixel grid: set bits show the sheet.
bool MeshBitSet(int x, int y) {
    return (kSelectionPattern[y % 8] >> (7 - x % 8)) & 1;
}
} // namespace

TEST(EntityRaster, DashedLineShowsItsDashesAndGaps) {
    CLinetype dashed(u"DASHED", u"", u"10, -5");
    struct Case {
        const char* name;
        CPoint2D a, b;
        double scale;
        double dash, gap; // in pixels as they should show; gap 0: one stroke
    } cases[] = {
        {"horizontal", {10, 50}, {90, 50}, 1.0, 10, 5},
        {"at half scale", {10, 50}, {90, 50}, 0.5, 5, 2.5},
        {"vertical, drawn downwards", {40, 95}, {40, 5}, 1.0, 10, 5},
        {"diagonal", {10, 10}, {80, 80}, 1.0, 10, 5},
        // Gaps of 1.25 pixels would not show: the line is drawn whole.
        {"gaps under 1.41 pixels", {10, 50}, {90, 50}, 0.25, 0, 0},
        {"scale 0", {10, 50}, {90, 50}, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.doc.m_settings.linetypeScale = c.scale;
        s.Add(Line(c.a, c.b, 1))->linetype = &dashed;
        s.Paint();

        const double length = Distance(c.a, c.b);
        const std::vector<double> want =
            c.gap > 0 ? DashMiddles(c.dash, c.gap, length) : std::vector<double>{length / 2};
        std::vector<std::vector<POINT>> dashes = Components(s.Lit(kRed));
        ASSERT_EQ(dashes.size(), want.size()) << c.name;

        // Each dash sits where the pattern puts it along the line.
        const POINT from = s.Screen(c.a.x, c.a.y);
        const double angle = AngleOf(c.a, c.b);
        const double ux = std::cos(angle), uy = -std::sin(angle); // screen y runs down
        std::vector<double> along;
        for (const auto& d : dashes) {
            const CPoint2D m = Centroid(d);
            along.push_back((m.x - from.x) * ux + (m.y - from.y) * uy);
        }
        std::sort(along.begin(), along.end());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(along[i], want[i], 1.5) << c.name << " dash " << i;
    }
}

TEST(EntityRaster, DashedArcsAndCirclesWalkTheirPattern) {
    CLinetype dashed(u"DASHED", u"", u"10, -5");
    const CPoint2D centre(50, 50);
    struct Case {
        const char* name;
        bool circle;
        double radius, start, end;
        CLinetype* linetype;
        bool dashes;
    } cases[] = {
        {"upper half arc", false, 30, 0, kPi, &dashed, true},
        {"arc across angle 0", false, 30, -kHalfPi, kHalfPi, &dashed, true},
        // Dashes start at the end of the major axis; 163.4 units round.
        {"circle", true, 26, 0, kTwoPi, &dashed, true},
        {"continuous arc", false, 30, 0, kPi, LinetypeContinuous(), false},
        {"continuous circle", true, 30, 0, kTwoPi, LinetypeContinuous(), false},
    };
    for (const Case& c : cases) {
        Scene s;
        CEntity* e = c.circle ? static_cast<CEntity*>(new CEllipseEntity(g_props, centre, c.radius))
                              : new CArcEntity(g_props, centre, c.radius, c.start, c.end);
        e->SetColor(3);
        e->linetype = c.linetype;
        s.Add(e);
        s.Paint();

        const std::vector<std::vector<POINT>> groups = Components(s.Lit(kGreen));
        const double sweep = c.end - c.start;
        if (!c.dashes) {
            EXPECT_EQ(groups.size(), 1u) << c.name;
            continue;
        }
        const std::vector<double> want = DashMiddles(10, 5, sweep * c.radius);
        ASSERT_EQ(groups.size(), want.size()) << c.name;

        // The middle of each dash, as an angle from the start of the curve.
        const POINT o = s.Screen(centre.x, centre.y);
        std::vector<double> angles;
        for (const auto& g : groups) {
            const CPoint2D m = Centroid(g);
            double a = std::atan2(o.y - m.y, m.x - o.x) - c.start;
            while (a < -0.1)
                a += kTwoPi;
            angles.push_back(a);
        }
        std::sort(angles.begin(), angles.end());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(angles[i], want[i] / c.radius, 1.5 / c.radius) << c.name << " dash " << i;
        // About two thirds of the curve is lit.
        int lit = 0;
        for (const auto& g : groups)
            lit += static_cast<int>(g.size());
        EXPECT_GT(lit, 0.5 * sweep * c.radius) << c.name;
        EXPECT_LT(lit, 0.8 * sweep * c.radius) << c.name;
    }
}

TEST(EntityRaster, WideTaperedPolylineWithAMitredJoint) {
    // Along x at width 6, then up to y = 80 widening from 6 to 16.
    auto segment = [](CPoint2D a, CPoint2D b, double w0, double w1) {
        auto* seg = new CPolylineSegment(g_props, a, b);
        seg->startWidth = w0;
        seg->endWidth = w1;
        seg->SetColor(5);
        seg->linetype = LinetypeContinuous();
        return seg;
    };
    auto taperWidth = [](double y) { return 6 + 10 * (y - 20) / 60; };

    Scene joined;
    auto* pl = joined.Add(new CPolylineEntity(g_props));
    pl->AppendSegment(segment({20, 20}, {70, 20}, 6, 6));
    pl->AppendSegment(segment({70, 20}, {70, 80}, 6, 16));
    joined.Paint();

    // The same two segments in separate polylines meet with square ends.
    Scene apart;
    apart.Add(new CPolylineEntity(g_props))->AppendSegment(segment({20, 20}, {70, 20}, 6, 6));
    apart.Add(new CPolylineEntity(g_props))->AppendSegment(segment({70, 20}, {70, 80}, 6, 16));
    apart.Paint();

    // The outer corner, outside both square ends, is filled only by the mitre.
    EXPECT_EQ(joined.AtWorld(72, 18), kBlue);
    EXPECT_EQ(apart.AtWorld(72, 18), kBlack);
    EXPECT_EQ(joined.AtWorld(70, 20), kBlue);
    EXPECT_EQ(joined.AtWorld(74.5, 15.5), kBlack); // beyond the mitre point

    // A solid band: the straight part keeps its width (edges 6 apart, outlined).
    for (double x : {30.0, 45.0, 60.0}) {
        EXPECT_EQ(SpanThrough(joined, joined.Screen(x, 20), false, kBlue), 7) << x;
        EXPECT_EQ(SpanThrough(apart, apart.Screen(x, 20), false, kBlue), 7) << x;
    }
    // The tapered part widens along its length.
    int previous = 0;
    for (double y : {30.0, 40.0, 50.0, 60.0, 70.0, 78.0}) {
        const int span = SpanThrough(joined, joined.Screen(70, y), true, kBlue);
        EXPECT_NEAR(span, taperWidth(y) + 1, 1.5) << y;
        EXPECT_GE(span, previous) << y;
        previous = span;
    }
    EXPECT_GE(previous - SpanThrough(joined, joined.Screen(70, 30), true, kBlue), 6);
    EXPECT_EQ(joined.AtWorld(70, 83), kBlack); // the end is square
}

TEST(EntityRaster, BlockReferenceDrawsItsByBlockEntitiesInItsColour) {
    CLayer blueLayer("BLUE", 0, LinetypeContinuous(), 5, kLineweightDefault);
    auto reference = [](std::int16_t color) {
        auto* r = new CInsertEntity(g_props, "B", CPoint2D(0, 0), 1, 1, 0);
        r->SetColor(color);
        r->linetype = LinetypeContinuous();
        return r;
    };
    // The block: a by-block line and circle, and a line of its own colour.
    auto fill = [](CInsertEntity* r) {
        r->entities.AddTail(Line({10, 80}, {90, 80}, kColorByBlock));
        auto* circle = new CEllipseEntity(g_props, CPoint2D(50, 40), 20);
        circle->SetColor(kColorByBlock);
        circle->linetype = LinetypeByBlock();
        r->entities.AddTail(circle);
        r->entities.AddTail(Line({10, 10}, {90, 10}, 3));
        return r;
    };
    struct Case {
        const char* name;
        int nesting; // 0: the block's entities stand alone
        std::int16_t outer, inner;
        COLORREF byBlock;
    } cases[] = {
        {"outside any reference: colour 7", 0, 0, 0, kWhite},
        {"in a red reference", 1, 1, 0, kRed},
        {"by block inside a red reference", 2, 1, kColorByBlock, kRed},
        {"in a reference by layer", 1, kColorByLayer, 0, kBlue},
        {"a blue reference inside a red one", 2, 1, 5, kBlue},
    };
    for (const Case& c : cases) {
        Scene s;
        if (c.nesting == 0) {
            std::unique_ptr<CInsertEntity> block(fill(reference(1)));
            s.doc.ReplaceEntities(block->entities);
        } else {
            CInsertEntity* top = s.Add(reference(c.outer));
            top->layer = &blueLayer;
            if (c.nesting == 1)
                fill(top);
            else
                top->entities.AddTail(fill(reference(c.inner)));
        }
        s.Paint();
        EXPECT_EQ(s.AtWorld(50, 80), c.byBlock) << c.name;
        EXPECT_EQ(s.AtWorld(70, 40), c.byBlock) << c.name; // the circle
        EXPECT_EQ(s.AtWorld(50, 10), kGreen) << c.name;
        // Nothing else shows: the by-block line and circle are whole.
        EXPECT_EQ(Components(s.Lit(c.byBlock)).size(), 2u) << c.name;
        EXPECT_EQ(s.Count(kGreen), 80) << c.name;
    }
}

TEST(EntityRaster, SelectedReferenceHighlightsEveryEntity) {
    Scene s;
    auto* r = s.Add(new CInsertEntity(g_props, "B", CPoint2D(0, 0), 1, 1, 0));
    r->SetColor(1);
    CLineEntity* line = Line({10, 50}, {90, 50}, kColorByBlock);
    r->entities.AddTail(line);
    r->selected = true;
    s.Paint();
    const int row = s.Screen(0, 50).y;
    const std::vector<int> runs = RunsOnRow(s, row, s.Screen(15, 0).x, s.Screen(85, 0).x, kRed);
    EXPECT_NEAR(static_cast<double>(runs.size()), 70 / 5.657, 1.5);
    EXPECT_FALSE(line->selected);
}

TEST(EntityRaster, LineweightsBecomeBandsOrLines) {
    struct Case {
        const char* name;
        double lineweight;
        bool vertical;
        int across; // lit pixels across the stroke
    } cases[] = {
        {"0.09 mm is a one-pixel line", 0.09, false, 1},
        {"0 mm is a one-pixel line", 0.0, true, 1},
        // Edges 2 pixels apart, filled and outlined.
        {"0.25 mm is a band 2 pixels wide", 0.25, false, 3},
        {"0.25 mm upright", 0.25, true, 3},
        {"0.5 mm is a band 4 pixels wide", 0.5, false, 5},
    };
    for (const Case& c : cases) {
        Scene s;
        const CPoint2D a = c.vertical ? CPoint2D(50, 10) : CPoint2D(10, 50);
        const CPoint2D b = c.vertical ? CPoint2D(50, 90) : CPoint2D(90, 50);
        s.Add(Line(a, b, 1, c.lineweight));
        s.Paint();
        for (double t : {20.0, 50.0, 80.0}) {
            const POINT p = c.vertical ? s.Screen(50, t) : s.Screen(t, 50);
            EXPECT_EQ(SpanThrough(s, p, c.vertical, kRed), c.across) << c.name << " at " << t;
        }
        // A filled band: every pixel between its edges is lit, nothing else.
        EXPECT_EQ(s.Count(kRed) % c.across, 0) << c.name;
        EXPECT_NEAR(s.Count(kRed), 80.0 * c.across, 2.0 * c.across) << c.name;
    }
}

TEST(EntityRaster, Colour7IsWhiteOnTheBlackSheet) {
    CLayer white("W", 0, LinetypeContinuous(), 7, kLineweightDefault);
    Scene s;
    s.Add(Line({10, 80}, {90, 80}, 7));
    CLineEntity* byLayer = s.Add(Line({10, 60}, {90, 60}, kColorByLayer));
    byLayer->layer = &white;
    s.Add(Square({20, 20}, {40, 40}, 7));
    s.Paint();
    EXPECT_EQ(s.AtWorld(50, 80), kWhite);
    EXPECT_EQ(s.AtWorld(50, 60), kWhite);
    EXPECT_EQ(s.AtWorld(30, 30), kWhite);
    EXPECT_EQ(s.AtWorld(50, 50), kBlack);
    EXPECT_EQ(s.Count(kWhite), 80 + 80 + 21 * 21);
}

TEST(EntityRaster, SelectedThinLineDashesAboutThreePixelsAtAnyZoom) {
    CLinetype dashed(u"DASHED", u"", u"10, -5");
    struct Case {
        const char* name;
        double unitsPerPixel, linetypeScale;
        CLinetype* linetype;
    } cases[] = {
        {"one unit per pixel", 1.0, 1.0, LinetypeContinuous()},
        {"zoomed in", 0.25, 1.0, LinetypeContinuous()},
        {"zoomed out", 2.0, 1.0, LinetypeContinuous()},
        {"linetype scale 3", 1.0, 3.0, LinetypeContinuous()},
        {"own dashes replaced", 1.0, 1.0, &dashed},
    };
    for (const Case& c : cases) {
        const double u = c.unitsPerPixel;
        Scene s(u);
        s.doc.m_settings.linetypeScale = c.linetypeScale;
        CLineEntity* line = s.Add(Line({10 * u, 30 * u}, {90 * u, 30 * u}, 1));
        line->linetype = c.linetype;
        line->selected = true;
        s.Paint();
        const int row = s.Screen(0, 30 * u).y;
        const std::vector<int> runs =
            RunsOnRow(s, row, s.Screen(15 * u, 0).x, s.Screen(85 * u, 0).x, kRed);
        // 70 pixels of 2.83-pixel dashes and gaps; the window cuts the ends.
        EXPECT_NEAR(static_cast<double>(runs.size()), 70 / 5.657, 1.5) << c.name;
        int lit = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (i > 0 && i + 1 < runs.size()) {
                EXPECT_GE(runs[i], 2) << c.name;
                EXPECT_LE(runs[i], 3) << c.name;
            }
            lit += runs[i];
        }
        EXPECT_NEAR(lit / 70.0, 0.5, 0.08) << c.name;
    }
}

TEST(EntityRaster, SelectedAreasShowTheMesh) {
    struct Case {
        const char* name;
        bool solid; // else a 0.5 mm line
        bool selected;
    } cases[] = {
        {"selected solid", true, true},
        {"selected thick line", false, true},
        {"unselected solid", true, false},
    };
    for (const Case& c : cases) {
        Scene s;
        CEntity* e = c.solid ? static_cast<CEntity*>(Square({20, 20}, {60, 60}, 1))
                             : Line({20, 50}, {80, 50}, 1, 0.5);
        e->selected = c.selected;
        s.Add(e);
        s.Paint();
        // Inside the outline: the entity colour on clear bits of the mesh, the
        // sheet on set bits.
        const POINT lo = c.solid ? s.Screen(22, 58) : s.Screen(25, 51);
        const POINT hi = c.solid ? s.Screen(58, 22) : s.Screen(75, 49);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                const COLORREF want = c.selected && MeshBitSet(x, y) ? kBlack : kRed;
                EXPECT_EQ(s.At(x, y), want) << c.name << " at " << x << "," << y;
            }
        // The outline stays solid.
        const POINT edge = c.solid ? s.Screen(40, 20) : s.Screen(50, 52);
        EXPECT_EQ(RunsOnRow(s, edge.y, edge.x - 10, edge.x + 10, kRed), std::vector<int>{20})
            << c.name;
    }
}

TEST(EntityRaster, GridDotsInvertEntityPixels) {
    Scene s;
    s.doc.m_settings.gridOn = true;
    s.doc.m_settings.gridSpacing = 10;
    s.Add(Square({20, 20}, {60, 60}, 1));
    s.Add(Line({5, 80}, {95, 80}, 3));
    s.Paint();
    int onSolid = 0, onLine = 0;
    for (int gy = 10; gy <= 90; gy += 10)
        for (int gx = 10; gx <= 90; gx += 10) {
            const bool inSolid = gx >= 20 && gx <= 60 && gy >= 20 && gy <= 60;
            const bool inLine = gy == 80;
            const COLORREF want = inSolid ? (kRed ^ kWhite) : inLine ? (kGreen ^ kWhite) : kWhite;
            EXPECT_EQ(s.AtWorld(gx, gy), want) << gx << "," << gy;
            onSolid += inSolid;
            onLine += inLine;
        }
    // Only the dots invert: the pixels beside them keep the entity colour.
    EXPECT_EQ(s.AtWorld(41, 40), kRed);
    EXPECT_EQ(s.AtWorld(51, 80), kGreen);
    EXPECT_EQ(s.Count(kRed ^ kWhite), onSolid);
    EXPECT_EQ(s.Count(kGreen ^ kWhite), onLine);
}
