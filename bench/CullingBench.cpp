#include "display/KorvexCADView.h"
#include "display/ViewHost.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/document/index/SpatialIndex.h"
#include "drawing/tables/Linetype.h"
#include "gdi/Bitmap.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"

#include "support/ImageHost.h"
#include "support/MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
constexpr int kEntities = 1000000;
constexpr int kWidth = 1920, kHeight = 1080;

// The heap in use, in small blocks and large mapped ones.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// An A3 sheet of a million lines, circles and arcs (radii up to 25 mm).
CKorvexCADDoc& Drawing() {
    static std::unique_ptr<CKorvexCADDoc> doc = kvxbench::ThinMixedDrawing(kEntities);
    return *doc;
}

// A window showing 1/share of the sheet's area about its centre.
void ShowShare(CKorvexCADDoc& doc, double share) {
    const double k = 1.0 / std::sqrt(share);
    doc.m_settings.viewSize = CPoint2D(420 * k, 297 * k);
    doc.m_settings.viewOrigin = CPoint2D(210 - 210 * k, 148.5 - 148.5 * k);
}

// Building the index in one pass, as the first paint after loading does, in
// wall time: the build shares its passes between two threads.
void BM_BuildIndex(benchmark::State& state) {
    const CEntityList& entities = Drawing().GetEntities();
    CSpatialIndex index;
    for (auto _ : state) {
        index.Build(entities);
        benchmark::DoNotOptimize(index.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * entities.GetCount());
    // What the built index holds on the heap, per entity.
    index.Clear();
    const std::size_t before = HeapInUse();
    index.Build(entities);
    state.counters["heap_B_per_entity"] =
        static_cast<double>(HeapInUse() - before) / entities.GetCount();
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// The culling of a fresh paint of a 1920 by 1080 view showing 1/share of the
// sheet: the query of the visible window widened by the widest pen, and the
// candidates sorted into drawing order. The whole sheet takes no query.
void BM_Cull(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    ShowShare(doc, static_cast<double>(state.range(0)));
    const CSpatialIndex& index = doc.GetSpatialIndex();
    index.Settle();
    const CViewMapping mapping(RECT{0, 0, kWidth, kHeight}, doc.m_settings.viewOrigin,
                               doc.m_settings.viewSize);
    std::vector<CEntity*> visible;
    for (auto _ : state) {
        const CBox2D window = mapping.VisibleWorld().Inflated(4 * mapping.unitsPerPixel);
        const CBox2D bounds = index.GetBounds();
        const CBox2D shown(std::max(window.minX, bounds.minX), std::max(window.minY, bounds.minY),
                           std::min(window.maxX, bounds.maxX), std::min(window.maxY, bounds.maxY));
        // As the view: a window over most of the drawing draws it all.
        if (shown.Width() * shown.Height() >= 0.5 * bounds.Width() * bounds.Height())
            visible.clear();
        else
            index.FindDrawn(window, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["entities"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_Cull)->Arg(1)->Arg(4)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// A fresh paint of the view (back buffer, background, culled entities, copy
// to the screen) showing 1/share of the sheet.
void BM_Repaint(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    ShowShare(doc, static_cast<double>(state.range(0)));
    doc.GetSpatialIndex().Settle();
    kvxbench::FreshPaints(state, doc, kWidth, kHeight);
}
BENCHMARK(BM_Repaint)->Arg(10000)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

// The same paint of a drawing without entities: the back buffer made anew,
// the background and the copy to the screen, which every fresh paint pays.
void BM_RepaintEmpty(benchmark::State& state) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    doc.m_settings.limitsMax = CPoint2D(420, 297);
    ShowShare(doc, 10000);
    kvxbench::FreshPaints(state, doc, kWidth, kHeight);
}
BENCHMARK(BM_RepaintEmpty)->Unit(benchmark::kMillisecond);
} // namespace
