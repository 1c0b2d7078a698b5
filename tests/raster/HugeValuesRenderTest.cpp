#include "display/KorvexCADView.h"
#include "display/PageLayout.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "gdi/VectorSurface.h"
#include "raster/support/ImageHost.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;

// The fuzzer's drawing: a polyline whose segments weigh 3.17e29 mm, one of
// them running down to y = -1.18e308, on its own and through a block
// reference.
void AddFuzzedPolylines(CKorvexCADDoc& doc) {
    const CDrawingSettings& s = doc.m_settings;
    const auto polyline = [&] {
        auto* poly = new CPolylineEntity(s);
        for (const auto& [a, b] : {std::pair{CPoint2D(0, 0), CPoint2D(10, 0)},
                                   std::pair{CPoint2D(10, 0), CPoint2D(10, -1.18e308)}}) {
            auto* segment = new CPolylineSegment(s, a, b);
            segment->lineweight = 3.17e29;
            poly->AppendSegment(segment);
        }
        return poly;
    };
    CEntityList inner;
    inner.AddTail(polyline());
    doc.m_blocks.CreateBlock("FUZZED", inner, CPoint2D(), CPoint2D(10, 10));
    doc.AppendEntity(new CInsertEntity(s, "FUZZED", CPoint2D(0, 0), 1, 1, 0));
    doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("FUZZED"));
    doc.AppendEntity(polyline());
}

// Bands and curves of the same reach: a wide segment, a wide arc segment and
// an ellipse.
void AddFarReachingShapes(CKorvexCADDoc& doc) {
    const CDrawingSettings& s = doc.m_settings;
    auto* poly = new CPolylineEntity(s);
    auto* wide = new CPolylineSegment(s, CPoint2D(10, -1.18e308), CPoint2D(20, -1.18e308));
    wide->startWidth = 5.8e306;
    wide->endWidth = 1e300;
    poly->AppendSegment(wide);
    poly->AppendSegment(new CPolylineArcSegment(s, CPoint2D(20, -1.18e308),
                                                CPoint2D(1e307, -1.1e308), CPoint2D(20, -1e308),
                                                5.8e306, 0, 0));
    doc.AppendEntity(poly);
    doc.AppendEntity(new CEllipseEntity(s, CPoint2D(0, -5e307), 1e307, 0.5, 1.0));
}

// Counts the page's path points, and those that are not finite numbers.
class CCountingPage : public CVectorSurface {
public:
    void SetPen(COLORREF, double) override {}
    void MoveTo(double x, double y) override { Take(x, y); }
    void LineTo(double x, double y) override { Take(x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        Take(x1, y1);
        Take(x2, y2);
        Take(x3, y3);
    }
    void ClosePath() override {}
    void StrokePath() override {}
    void FillPath() override {}

    int points = 0, notFinite = 0;

private:
    void Take(double x, double y) {
        ++points;
        notFinite += !std::isfinite(x) || !std::isfinite(y);
    }
};

int CountIn(const CImageHost& host, COLORREF c) {
    int n = 0;
    for (int y = 0; y < host.screen.Height(); ++y)
        for (int x = 0; x < host.screen.Width(); ++x)
            n += host.At(x, y) == c;
    return n;
}

// Paints a drawing made by add through views so large that a pixel spans
// most of the number range, at several sizes; each picture's count of white
// pixels (the drawing's colour) goes to check.
template <class Add, class Check> void PaintThroughHugeViews(Add add, Check check) {
    struct View {
        const char* name;
        CPoint2D origin, size;
    } views[] = {
        {"extents", {0, -1.18e308}, {10, 1.18e308}},
        {"everything", {-DBL_MAX / 2, -DBL_MAX / 2}, {DBL_MAX, DBL_MAX}},
        {"below the origin", {-1e308, -1.5e308}, {1.6e308, 1.6e308}},
    };
    const POINT sizes[] = {{4, 4}, {5, 9}, {97, 61}, {640, 480}};
    for (const View& v : views) {
        for (const POINT& size : sizes) {
            CKorvexCADDoc doc;
            doc.OnNewDocument();
            CDrawingSettings& s = doc.m_settings;
            s.limitsMin = CPoint2D(-DBL_MAX, -DBL_MAX);
            s.limitsMax = CPoint2D(DBL_MAX, DBL_MAX);
            s.viewOrigin = v.origin;
            s.viewSize = v.size;
            s.gridOn = true;
            add(doc);
            CImageHost host(size.x, size.y);
            CImageDCFactory factory;
            CKorvexCADView view;
            doc.AddView(&view);
            view.SetHost(&host);
            view.SetDCFactory(&factory);
            view.OnDraw(&host.screenDC);
            check(CountIn(host, kWhite), std::string(v.name) + " " + std::to_string(size.x) + "x" +
                                             std::to_string(size.y));
            doc.RemoveView(&view);
        }
    }
}
} // namespace

// Every pixel value is computed from sums and products that overflow here,
// and has to be kept in range where it becomes an integer. The widest pen
// still draws as a band across the segment, so the sheet shows it.
TEST(HugeValuesRender, FuzzedPolylinesPaintAtEverySizeThroughHugeViews) {
    PaintThroughHugeViews(AddFuzzedPolylines,
                          [](int white, const std::string& name) { EXPECT_GT(white, 0) << name; });
}

// Bands and curves that reach as far paint too; in the larger pictures a
// pixel shows them.
TEST(HugeValuesRender, FarReachingShapesPaintThroughHugeViews) {
    int shown = 0;
    PaintThroughHugeViews(AddFarReachingShapes,
                          [&](int white, const std::string&) { shown += white > 0; });
    EXPECT_GT(shown, 0);
}

// The same drawing on paper, plotted by its extents and by its limits.
TEST(HugeValuesRender, FuzzedPolylinesGoOnPaperAsFiniteNumbers) {
    int plotted = 0;
    for (const PlotArea area : {PlotArea::extents, PlotArea::limits, PlotArea::view}) {
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(-1e308, -1.5e308);
        s.limitsMax = CPoint2D(1e308, 1e308);
        s.viewOrigin = CPoint2D(-DBL_MAX / 2, -DBL_MAX / 2);
        s.viewSize = CPoint2D(DBL_MAX, DBL_MAX);
        AddFuzzedPolylines(doc);
        AddFarReachingShapes(doc);
        CPlotOptions options;
        options.area = area;
        CPageLayout layout;
        std::string error;
        // An area too wide to measure is refused before anything is drawn.
        if (!LayOutPage(doc, options, layout, error))
            continue;
        ++plotted;
        CCountingPage page;
        DrawPage(doc, layout, false, page);
        EXPECT_GT(page.points, 0) << static_cast<int>(area);
        EXPECT_EQ(page.notFinite, 0) << static_cast<int>(area);
    }
    EXPECT_GT(plotted, 0);
}
