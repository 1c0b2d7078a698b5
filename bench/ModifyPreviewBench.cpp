// Dragging a large selection: a pen move arrives while the group is being
// drawn, and the drawing pass must give way to it at once; the erase pass
// then draws exactly what that pass drew, leaving the screen as it was.
#include "commands/ModifySupport.h"
#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "display/ViewHost.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Linetype.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include "support/ImageHost.h"
#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr int kWidth = 1920, kHeight = 1080;
using Clock = std::chrono::steady_clock;

// The pen move "arrives" at a moment on the clock; the queue shows it from then on.
Clock::time_point g_arrival;
bool PenMoveArrived(void*) {
    return Clock::now() >= g_arrival;
}

// An A3 sheet of lines, circles and arcs, all of it selected and in view.
struct Drag {
    explicit Drag(int count) {
        doc.OnNewDocument();
        CEntityList fresh(true);
        AddMixedEntities(fresh, doc.m_settings, count, 5, [](CEntity* e, int i) {
            e->SetColor(static_cast<std::int16_t>(1 + i % 7));
            e->linetype = LinetypeContinuous();
            e->lineweight = 0.0;
        });
        doc.ReplaceEntities(fresh);
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(420, 297);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(420, 297);
        s.gridOn = false;
        doc.AddView(&view);
        view.SetHost(&host);
        for (CEntity* e : doc.GetEntities())
            doc.SelectEntity(e);
    }
    ~Drag() {
        SetPenMovePendingQuery(nullptr, nullptr);
        doc.RemoveView(&view);
    }
    CKorvexCADDoc doc;
    kvxbench::CImageHost host{kWidth, kHeight};
    CKorvexCADView view;
};

bool SameScreen(const CBitmap& a, const std::vector<std::uint8_t>& b) {
    return std::memcmp(a.Bits(), b.data(), b.size()) == 0;
}

// Manual time: from the pen move's arrival, range(1) microseconds into a
// drawing pass, until the pass has stopped. The pass is cut short each time.
void BM_PreviewGivesWayToPenMove(benchmark::State& state) {
    Drag d(static_cast<int>(state.range(0)));
    const auto delay = std::chrono::microseconds(state.range(1));
    CGroupPreview group(d.view.Preview());
    group.CopyFrom(d.doc.m_selection, false);
    const std::size_t bytes = static_cast<std::size_t>(d.host.screen.Stride()) * kHeight;
    const std::vector<std::uint8_t> blank(d.host.screen.Bits(), d.host.screen.Bits() + bytes);
    SetPenMovePendingQuery(&PenMoveArrived, nullptr);
    double drawn = 0, worst = 0;
    for (auto _ : state) {
        group.Entities().TranslateAll(CPoint2D(0.5, 0.25));
        g_arrival = Clock::now() + delay;
        group.DrawPass();
        const auto stopped = Clock::now();
        const double seconds = std::chrono::duration<double>(stopped - g_arrival).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        drawn += group.Shown();
        if (group.Shown() >= group.Entities().GetCount()) {
            state.SkipWithError("the pass drew everything before the pen move came");
            break;
        }
        group.ErasePass();
        if (!SameScreen(d.host.screen, blank)) {
            state.SkipWithError("the erase pass left something on the screen");
            break;
        }
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_PreviewGivesWayToPenMove)
    ->Args({100000, 2000})
    ->Args({100000, 8000})
    ->Args({100000, 100000})
    // Each latency is microseconds long: a fixed number of drags, not a second's worth.
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole drawing pass and its erase pass with no pen move waiting: what a
// pass that is not cut short costs.
void BM_PreviewFullPass(benchmark::State& state) {
    Drag d(static_cast<int>(state.range(0)));
    CGroupPreview group(d.view.Preview());
    group.CopyFrom(d.doc.m_selection, false);
    SetPenMovePendingQuery(nullptr, nullptr);
    for (auto _ : state) {
        group.DrawPass();
        group.ErasePass();
    }
}
BENCHMARK(BM_PreviewFullPass)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
