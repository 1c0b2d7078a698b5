// One pen move with grid, object and intersection snap and every snap mode on: what the view
// does between two positions of the pointer.
#include "display/KorvexCADView.h"
#include "display/Snapping.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Geometry.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

class CBenchHost : public CViewHost {
public:
    RECT GetClientRect() const override { return RECT{0, 0, 1920, 1080}; }
    CDC* GetDC() override { return nullptr; }
    void ReleaseDC(CDC*) override {}
    void Invalidate(bool) override {}
    void UpdateWindow() override {}
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
};

// An A3 sheet of lines, circles and arcs up to 5 mm, the whole sheet in view,
// grid snap at 1 mm, object and intersection snap on.
struct Drawing {
    explicit Drawing(int count) {
        doc.OnNewDocument();
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(420, 297);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(420, 297);
        s.snapOn = s.objectSnapOn = s.intersectionSnapOn = true;
        s.snapSpacing = 1;
        CEntityList fresh(true);
        AddMixedEntities(fresh, s, count, 5, [](CEntity*, int) {});
        doc.ReplaceEntities(fresh);
        doc.AddView(&view);
        view.SetHost(&host);
        // Every running snap mode.
        view.Input().snapModes = kAllSnapModes;
        // The index is built once, when the drawing is loaded.
        doc.GetSpatialIndex().Settle();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(0, 1919), y(0, 1079);
        for (int i = 0; i < 64; ++i)
            pointer.push_back(POINT{x(random), y(random)});
    }
    ~Drawing() { doc.RemoveView(&view); }
    CKorvexCADDoc doc;
    CBenchHost host;
    CKorvexCADView view;
    std::vector<POINT> pointer;
};

void BM_PenMoveSnapIndexed(benchmark::State& state) {
    Drawing d(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.view.Input().SnapScreenPoint(d.pointer[i++ % d.pointer.size()]));
}
BENCHMARK(BM_PenMoveSnapIndexed)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same move by the straightforward scans of every entity and every pair.
void BM_PenMoveSnapScan(benchmark::State& state) {
    Drawing d(static_cast<int>(state.range(0)));
    const CDrawingSettings& s = d.doc.m_settings;
    size_t i = 0;
    for (auto _ : state) {
        CPoint2D w = d.view.ScreenToWorld(d.pointer[i++ % d.pointer.size()]);
        SnapToGrid(w, s.snapSpacing);
        const double near = NearestObjectSnapByScan(d.doc.GetEntities(), w);
        CPoint2D crossing = w;
        if (NearestIntersectionByScan(d.doc.GetEntities(), crossing) < near)
            w = crossing;
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_PenMoveSnapScan)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
