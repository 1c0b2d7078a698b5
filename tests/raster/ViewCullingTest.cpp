#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"
#include "raster/support/ImageHost.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {
// Lines, circles and arcs over a 400 by 300 sheet, a few of them wide or
// selected, so that strokes reach well past their centre lines.
void FillDrawing(CKorvexCADDoc& doc, unsigned seed, bool append = false) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(-20, 420), y(-20, 320), size(0.05, 40),
        angle(0, kTwoPi);
    const double weights[] = {0.0, 0.0, 0.0, 0.25, 0.5, 1.0, 2.11};
    CEntityList fresh;
    for (int i = 0; i < 1500; ++i) {
        const CPoint2D at(x(random), y(random));
        CEntity* e = nullptr;
        switch (i % 3) {
        case 0: {
            const double a = angle(random), l = size(random);
            e = new CLineEntity(doc.m_settings, at,
                                CPoint2D(at.x + l * std::cos(a), at.y + l * std::sin(a)));
            break;
        }
        case 1:
            e = new CEllipseEntity(doc.m_settings, at, size(random));
            break;
        default: {
            const double start = angle(random);
            e = new CArcEntity(doc.m_settings, at, size(random), start, start + angle(random));
            break;
        }
        }
        e->SetColor(static_cast<std::int16_t>(1 + i % 7));
        e->lineweight = weights[random() % 7];
        e->selected = random() % 11 == 0;
        if (append)
            doc.AppendEntity(e);
        else
            fresh.AddTail(e);
    }
    if (!append)
        doc.ReplaceEntities(fresh);
}
} // namespace

namespace {
struct Case {
    const char* name;
    CPoint2D origin;
    double width;
};
const Case cases[] = {
    {"whole sheet", {0, 0}, 400},
    {"a quarter", {100, 80}, 200},
    {"a close-up", {203.3, 151.7}, 12},
    {"a few pixels' worth", {57.1, 211.9}, 0.9},
    {"past the sheet's corner", {380, 280}, 40},
};
const int width = 320, height = 240;

// The 400 by 300 sheet, without a grid, seen from origin over width units.
void ShowSheet(CDrawingSettings& s, const CPoint2D& origin, double viewWidth) {
    s.limitsMin = CPoint2D(0, 0);
    s.limitsMax = CPoint2D(400, 300);
    s.viewOrigin = origin;
    s.viewSize = CPoint2D(viewWidth, viewWidth * 0.75);
    s.gridOn = false;
}

// A view of the document painting into an image.
struct ImageView {
    explicit ImageView(CKorvexCADDoc& doc) : doc(doc) {
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
    }
    ~ImageView() { doc.RemoveView(&view); }
    void Paint() { view.OnDraw(&host.screenDC); }

    CKorvexCADDoc& doc;
    CImageHost host{width, height};
    CImageDCFactory factory;
    CKorvexCADView view;
};

// The sheet as drawing every entity into a fresh bitmap paints it.
void ExpectPaintedAsEveryEntity(CKorvexCADDoc& doc, const CBitmap& screen, const char* name) {
    CBitmap all;
    all.CreateCompatibleBitmap(nullptr, width, height);
    CImageDC dc(&all);
    CRenderContext rc;
    rc.Init(&dc, RECT{0, 0, width, height}, &doc.m_settings, nullptr, nullptr);
    rc.ClipToWorkingArea(doc.GetWorkingArea());
    rc.DrawBackground();
    doc.GetEntities().RenderAll(rc);
    ASSERT_EQ(all.Stride(), screen.Stride());
    EXPECT_EQ(std::memcmp(all.Bits(), screen.Bits(), static_cast<size_t>(all.Stride()) * height), 0)
        << name;
}
} // namespace

// Drawing only what comes near the window leaves the picture as drawing
// everything does, at zooms from the whole sheet down to a few pixels' worth.
TEST(ViewCulling, PaintsTheSamePictureAsDrawingEveryEntity) {
    for (const Case& c : cases) {
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        FillDrawing(doc, 99);
        ShowSheet(doc.m_settings, c.origin, c.width);
        ImageView shown(doc);
        shown.Paint();
        ExpectPaintedAsEveryEntity(doc, shown.host.screen, c.name);
    }
}

// One view going from zoom to zoom paints each picture into the memory of the
// one before: nothing of that one shows through.
TEST(ViewCulling, EachPictureOfAZoomSequenceIsPaintedAfresh) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    FillDrawing(doc, 7);
    ShowSheet(doc.m_settings, CPoint2D(0, 0), 400);
    ImageView shown(doc);
    for (const Case& c : cases) {
        doc.ChangeSettings([&](CDrawingSettings& s) { ShowSheet(s, c.origin, c.width); });
        ASSERT_TRUE(shown.view.backBuffer.IsEmpty());
        shown.Paint();
        ExpectPaintedAsEveryEntity(doc, shown.host.screen, c.name);
    }
}

// A picture of the whole drawing draws every entity and needs no index: a
// batch render of a large drawing builds none. A close-up builds it.
TEST(ViewCulling, AViewOfTheWholeDrawingBuildsNoIndex) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    FillDrawing(doc, 5);
    ShowSheet(doc.m_settings, CPoint2D(-30, -30), 470);
    ImageView shown(doc);
    shown.Paint();
    EXPECT_FALSE(doc.HasSpatialIndex());
    ExpectPaintedAsEveryEntity(doc, shown.host.screen, "whole drawing");
    doc.ChangeSettings([&](CDrawingSettings& s) { ShowSheet(s, CPoint2D(203.3, 151.7), 12); });
    shown.Paint();
    EXPECT_TRUE(doc.HasSpatialIndex());
    ExpectPaintedAsEveryEntity(doc, shown.host.screen, "close-up");
}

namespace {
// Every kind of entity (the sample drawing's: a dashed layer with a
// lineweight, an ellipse, an elliptical arc, a solid, text, a wide polyline,
// a block reference), copies of them over the sheet, and many lines, circles
// and arcs, some wide and some selected.
std::unique_ptr<CKorvexCADDoc> EveryKind() {
    auto doc = kvxtest::SampleDrawing();
    std::vector<CEntity*> kinds;
    for (CEntity* e : doc->GetEntities())
        kinds.push_back(e);
    std::mt19937 random(17);
    std::uniform_real_distribution<double> shift(-100, 250);
    CLayer* walls = nullptr;
    doc->m_layers.Lookup("Walls", walls);
    for (int i = 0; i < 60; ++i)
        for (const CEntity* kind : kinds) {
            CEntity* copy = CloneEntity(*kind);
            copy->Translate(CPoint2D(shift(random), shift(random) * 0.7));
            copy->selected = i % 9 == 0;
            if (i % 4 == 0 && walls)
                copy->layer = walls;
            doc->AppendEntity(copy);
        }
    FillDrawing(*doc, 3, true);
    return doc;
}
} // namespace

// A repaint shared between threads, each drawing a stretch of the drawing
// order, paints the picture of one thread at every zoom, for every
// kind with linetypes, lineweights and the selection, and an XOR preview over
// it leaves the same screen.
TEST(ViewCulling, ARepaintSharedBetweenThreadsPaintsWhatOneThreadPaints) {
    auto doc = EveryKind();
    ImageView one(*doc);
    one.view.SetRepaintThreads(1);
    CEntityList preview(true);
    preview.AddTail(new CLineEntity(doc->m_settings, CPoint2D(10, 10), CPoint2D(390, 290)));
    preview.AddTail(new CEllipseEntity(doc->m_settings, CPoint2D(200, 150), 90));
    preview.GetTail()->lineweight = 0.5;
    for (const Case& c : cases) {
        doc->ChangeSettings([&](CDrawingSettings& s) { ShowSheet(s, c.origin, c.width); });
        one.Paint();
        DrawSetPreview(&one.view, preview, &doc->m_settings);
        for (int threads : {2, 3, 8}) {
            ImageView shared(*doc);
            shared.view.SetRepaintThreads(threads, 1);
            shared.Paint();
            const std::size_t bytes = static_cast<std::size_t>(one.view.backBuffer.Stride()) *
                                      static_cast<std::size_t>(height);
            ASSERT_FALSE(shared.view.backBuffer.IsEmpty());
            EXPECT_EQ(std::memcmp(one.view.backBuffer.Bits(), shared.view.backBuffer.Bits(), bytes),
                      0)
                << c.name << ", " << threads << " threads";
            DrawSetPreview(&shared.view, preview, &doc->m_settings);
            EXPECT_EQ(std::memcmp(one.host.screen.Bits(), shared.host.screen.Bits(), bytes), 0)
                << c.name << ", " << threads << " threads, with the preview";
        }
    }
}

// A crowded whole view, drawn back to front on several threads, leaves out
// what the entities drawn after cover, and paints what one thread paints,
// with every kind, wide and selected ones among them.
TEST(ViewCulling, ACrowdedViewLeavesOutWhatIsCoveredAndPaintsTheSame) {
    auto doc = EveryKind();
    for (unsigned seed = 40; seed < 56; ++seed)
        FillDrawing(*doc, seed, true);
    ImageView one(*doc);
    one.view.SetRepaintThreads(1);
    const CBox2D all = doc->GetBounds();
    doc->ChangeSettings([&](CDrawingSettings& s) {
        ShowSheet(s, CPoint2D(all.minX, all.minY), std::max(all.Width(), all.Height() / 0.75));
    });
    one.Paint();
    for (int threads : {2, 5}) {
        ImageView shared(*doc);
        shared.view.SetRepaintThreads(threads, 1);
        shared.Paint();
        EXPECT_GT(shared.view.LastCoveredCount(), 1000u) << threads << " threads";
        const std::size_t bytes = static_cast<std::size_t>(one.view.backBuffer.Stride()) * height;
        EXPECT_EQ(std::memcmp(one.view.backBuffer.Bits(), shared.view.backBuffer.Bits(), bytes), 0)
            << threads << " threads";
    }
}
