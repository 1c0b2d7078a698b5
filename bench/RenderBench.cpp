/*
 * Measures the render context in steps: tessellating thin and wide arcs with nothing to paint on,
 * painting a back buffer full of random strokes, and painting dashed entities far larger than the
 * view. The benchmarks share one sheet and one client rectangle, and each calls Init on a context
 * before using it. The two that paint draw through an image device context into a bitmap and make
 * a new context each round. Fixed seeds make the random shapes repeat from run to run.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/Entity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "gdi/Bitmap.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
// A straight stroke drawn the way line-like entities draw: one piece through
// ThickSegment, a line or a filled band.
class CStrokeEntity : public CEntity {
public:
    CStrokeEntity(const CPoint2D& a, const CPoint2D& b, double weight) : a(a), b(b) {
        lineweight = weight;
        // The whole part of a.x picks one of seven colours: 105.9 becomes 105, which leaves 0, so
        // colour 1. This needs a.x not to be negative, since -3 would give -2.
        SetColor(static_cast<std::int16_t>(1 + (static_cast<int>(a.x) % 7)));
    }
    // A stroke stays as it was built: these overrides ignore the change asked for, and Load and
    // Store touch no archive.
    void Translate(const CPoint2D&) override {}
    void Transform(const CTransform2D&) override {}
    void Rotate(const CRotation2D&) override {}
    int GetTypeCode() const override { return 97; }
    int Load(CArchive&) override { return 1; }
    int Store(CArchive&) override { return 1; }
    void Draw(CRenderContext& rc) override {
        // The direction is passed as a unit vector, so a and b must differ; with a length of 0 the
        // divisions would give NaN.
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        POINT quad[4];
        // ThickSegment fills quad either way. When it returns true all four corners bound a band;
        // otherwise just the first two points are used, as the ends of a line.
        if (rc.ThickSegment(a, dx / len, dy / len, len, quad)) {
            rc.dc->Polygon(quad, 4);
        } else {
            rc.dc->MoveTo(quad[0].x, quad[0].y);
            rc.dc->LineTo(quad[1].x, quad[1].y);
        }
    }
    CPoint2D a, b;
};

// An A4 sheet on a 240 by 300 window.
CDrawingSettings Sheet() {
    CDrawingSettings s;
    s.limitsMin = CPoint2D(0, 0);
    s.limitsMax = CPoint2D(210, 297);
    s.viewOrigin = CPoint2D(0, 0);
    s.viewSize = CPoint2D(210, 297);
    return s;
}

const RECT kClient{0, 0, 240, 300};

void BM_TessellateArcs(benchmark::State& state) {
    CDrawingSettings s = Sheet();
    // A zoom of 20 leaves a view of 10.5 by 14.85 units on the same client rectangle, so each unit
    // covers more pixels than at zoom 1.
    s.viewSize = CPoint2D(210.0 / state.range(1), 297.0 / state.range(1)); // the zoom
    CRenderContext rc;
    rc.Init(nullptr, kClient, &s, nullptr, nullptr);
    // The generator runs on between rounds, so each round tessellates different arcs; the averages
    // are over all of them.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(0.1, 100), angle(0, kTwoPi);
    std::vector<POINT> out;
    const int arcs = static_cast<int>(state.range(0));
    std::size_t points = 0;
    for (auto _ : state) {
        for (int i = 0; i < arcs; ++i) {
            // Kept in a variable because the end angle builds on it: the second draw is the sweep,
            // so a start of 5 and a sweep of 4 end at 9, past a full turn.
            const double start = angle(random);
            rc.TessellateArc(CPoint2D(105, 148), radius(random), start, start + angle(random), 0, 1,
                             out);
            points += out.size();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * arcs);
    state.counters["points/arc"] =
        static_cast<double>(points) / (static_cast<double>(state.iterations()) * arcs);
}
BENCHMARK(BM_TessellateArcs)->Args({1000, 1})->Args({1000, 20});

void BM_TessellateWideArcs(benchmark::State& state) {
    CDrawingSettings s = Sheet();
    CRenderContext rc;
    rc.Init(nullptr, kClient, &s, nullptr, nullptr);
    std::vector<POINT> out;
    const int arcs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Radii run from 5 to 94 and start again: i = 89 gives 94 and i = 90 gives 5. Each arc is
        // a half circle.
        for (int i = 0; i < arcs; ++i)
            rc.TessellateWideArc(CPoint2D(105, 148), 5 + i % 90, 0, kPi, 0, 0.5, 1.0, 6.0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * arcs);
}
BENCHMARK(BM_TessellateWideArcs)->Arg(1000);

// A full render of the back buffer: background, then every entity.
void BM_RenderBackBuffer(benchmark::State& state) {
    CDrawingSettings s = Sheet();
    CEntityList entities(true);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 210), y(0, 297);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // One stroke in four is a band, so 2000 entities hold 500 of them.
        const double weight = i % 4 == 0 ? 0.5 : 0.0; // some bands among the lines
        entities.AddTail(new CStrokeEntity(CPoint2D(x(random), y(random)),
                                           CPoint2D(x(random), y(random)), weight));
    }
    CBitmap backBuffer;
    backBuffer.CreateCompatibleBitmap(nullptr, kClient.right, kClient.bottom);
    CImageDC dc(&backBuffer);
    for (auto _ : state) {
        CRenderContext rc;
        rc.Init(&dc, kClient, &s, nullptr, nullptr);
        // The background must come first: it covers the picture of the round before, and drawn
        // later it would cover the entities.
        rc.DrawBackground();
        entities.RenderAll(rc);
        benchmark::DoNotOptimize(backBuffer.Bits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RenderBackBuffer)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One dashed line, circle or arc reaching far past the sheet, range(0) units
// from the view: only the dashes in view are walked.
void BM_RenderFarDashes(benchmark::State& state) {
    CDrawingSettings s = Sheet();
    const double far = static_cast<double>(state.range(0));
    // A dash and its gap take 19.05 units. Unscaled, the line at 1000000000 holds about 105
    // million such pairs, of which some 11 fall within the sheet's width of 210. The linetype is
    // declared before the entities that point to it, so it outlives them.
    CLinetype dashed("DASHED", "", "12.7, -6.35");
    CLineEntity line(s, CPoint2D(-far, 150), CPoint2D(far, 150));
    // The centre lies far below, so the top of the circle passes through (105, 150) whatever the
    // radius. The arc's centre lies far to the left, and its angle 0 meets the same point, so both
    // cross the view.
    CEllipseEntity circle(s, CPoint2D(105, 150 - far), far);
    CArcEntity arc(s, CPoint2D(105 - far, 150), far, -1.0, 1.0);
    CEntity* entities[] = {&line, &circle, &arc};
    for (CEntity* e : entities) {
        e->linetype = &dashed;
        e->SetColor(1);
    }
    CBitmap backBuffer;
    backBuffer.CreateCompatibleBitmap(nullptr, kClient.right, kClient.bottom);
    CImageDC dc(&backBuffer);
    for (auto _ : state) {
        CRenderContext rc;
        rc.Init(&dc, kClient, &s, nullptr, nullptr);
        rc.DrawBackground();
        for (CEntity* e : entities)
            e->Render(rc);
        benchmark::DoNotOptimize(backBuffer.Bits());
    }
}
BENCHMARK(BM_RenderFarDashes)->Arg(1000000000)->Arg(1000000000000)->Unit(benchmark::kMillisecond);
} // namespace
