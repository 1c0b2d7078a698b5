#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "gdi/Bitmap.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {
// An A3 sheet filling a full-HD window.
CDrawingSettings Sheet() {
    CDrawingSettings s;
    s.limitsMin = CPoint2D(0, 0);
    s.limitsMax = CPoint2D(420, 297);
    s.viewOrigin = CPoint2D(0, 0);
    s.viewSize = CPoint2D(420, 297);
    return s;
}

const RECT kClient{0, 0, 1920, 1080};

// Lines, circles and arcs in equal numbers spread over the sheet, in the
// seven basic colours; radii (and half lengths) from 0.5 to maxSize mm.
std::unique_ptr<CEntityList> MixedEntities(int count, double maxSize) {
    static const CDrawingSettings props;
    auto list = std::make_unique<CEntityList>(true);
    AddMixedEntities(*list, props, count, maxSize, [](CEntity* e, int i) {
        e->SetColor(static_cast<std::int16_t>(1 + i % 7));
        e->linetype = LinetypeContinuous();
        e->lineweight = 0.0;
    });
    return list;
}

// Built once per size: a million entities take a while to make.
CEntityList& Shared(int count, double maxSize = 25) {
    static std::map<std::pair<int, double>, std::unique_ptr<CEntityList>> lists;
    std::unique_ptr<CEntityList>& list = lists[{count, maxSize}];
    if (!list)
        list = MixedEntities(count, maxSize);
    return *list;
}

// A full render of the back buffer, as a fresh paint does it. The second
// argument is the largest radius in mm: at 25 mm the drawing is dense with
// curves up to 180 pixels across; at 2.5 mm the per-entity cost dominates.
void BM_RenderMixed(benchmark::State& state) {
    CDrawingSettings s = Sheet();
    CEntityList& entities =
        Shared(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)) / 10);
    CBitmap backBuffer;
    backBuffer.CreateCompatibleBitmap(nullptr, kClient.right, kClient.bottom);
    CImageDC dc(&backBuffer);
    for (auto _ : state) {
        CRenderContext rc;
        rc.Init(&dc, kClient, &s, nullptr, nullptr);
        rc.DrawBackground();
        benchmark::DoNotOptimize(entities.RenderAll(rc));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // A digest of the picture: a faster renderer must leave it unchanged.
    std::uint64_t digest = 1469598103934665603ull;
    for (int y = 0; y < backBuffer.Height(); ++y)
        for (int x = 0; x < backBuffer.Width(); ++x)
            digest = (digest ^ backBuffer.Row32(y)[x]) * 1099511628211ull;
    state.counters["digest"] = static_cast<double>(digest % 1000000007ull);
}
BENCHMARK(BM_RenderMixed)
    ->Args({100000, 250})
    ->Args({1000000, 250})
    ->Args({100000, 25})
    ->Unit(benchmark::kMillisecond);

// Query points spread over the sheet; each iteration asks all entities once.
std::vector<CPoint2D> Probes() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 420), y(0, 297);
    std::vector<CPoint2D> points(64);
    for (CPoint2D& p : points)
        p = CPoint2D(x(random), y(random));
    return points;
}

void BM_NearestPoint(benchmark::State& state) {
    const CEntityList& entities = Shared(static_cast<int>(state.range(0)));
    const std::vector<CPoint2D> probes = Probes();
    size_t k = 0;
    for (auto _ : state) {
        CPoint2D out;
        benchmark::DoNotOptimize(entities.NearestPointAll(probes[k++ % probes.size()], out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestPoint)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NearestSnapPoint(benchmark::State& state) {
    const CEntityList& entities = Shared(static_cast<int>(state.range(0)));
    const std::vector<CPoint2D> probes = Probes();
    size_t k = 0;
    for (auto _ : state) {
        const CPoint2D p = probes[k++ % probes.size()];
        double best = kNoDistance;
        CPoint2D nearest;
        for (const CEntity* e : entities) {
            CPoint2D out;
            const double d = e->NearestSnapPoint(p, out);
            if (d < best) {
                best = d;
                nearest = out;
            }
        }
        benchmark::DoNotOptimize(best);
        benchmark::DoNotOptimize(nearest);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestSnapPoint)->Arg(100000)->Unit(benchmark::kMillisecond);

// A line of about 10 cm across the sheet against every entity.
void BM_Intersect(benchmark::State& state) {
    static const CDrawingSettings props;
    const CEntityList& entities = Shared(static_cast<int>(state.range(0)));
    const std::vector<CPoint2D> probes = Probes();
    size_t k = 0;
    CPointList points;
    size_t found = 0;
    for (auto _ : state) {
        const CPoint2D p = probes[k++ % probes.size()];
        const CLineEntity probe(props, p, CPoint2D(p.x + 70, p.y + 70));
        points.RemoveAll();
        benchmark::DoNotOptimize(entities.IntersectAll(probe, points));
        found += points.GetCount();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["points"] = static_cast<double>(found) / state.iterations();
}
BENCHMARK(BM_Intersect)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
