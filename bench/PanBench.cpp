// A pan step of a million thin lines, circles and arcs in a 1920 by 1080
// view showing half the drawing's width (a quarter of it), beside the full
// repaint of the same view that every step took before: a step of whole
// pixels moves the picture and draws only the band that comes into view.
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "qt/ImageDC.h"

#include "support/ImageHost.h"
#include "support/MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace kvxbench;

namespace {
constexpr int kWidth = 1920, kHeight = 1080;

struct PannedView {
    explicit PannedView(int count) : doc(ThinMixedDrawing(count)) {
        const CBox2D area = doc->GetWorkingArea();
        const double k = std::max(area.Width() / kWidth, area.Height() / kHeight) / 2;
        doc->m_settings.viewSize = CPoint2D(kWidth * k, kHeight * k);
        doc->m_settings.viewOrigin = CPoint2D(area.minX + area.Width() / 2 - kWidth * k / 2,
                                              area.minY + area.Height() / 2 - kHeight * k / 2);
        doc->GetSpatialIndex().Settle();
        doc->AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        view.OnDraw(host.screenDC.get());
    }
    ~PannedView() { doc->RemoveView(&view); }

    std::unique_ptr<CKorvexCADDoc> doc;
    CImageHost host{kWidth, kHeight};
    CImageDCFactory factory;
    CKorvexCADView view;
};

// One step of the middle button's drag (state.range(1) pixels across and
// state.range(2) down, then back), painted.
void BM_PanStep(benchmark::State& state) {
    PannedView shown(static_cast<int>(state.range(0)) * 1000000);
    int dx = static_cast<int>(state.range(1)), dy = static_cast<int>(state.range(2));
    for (auto _ : state) {
        shown.view.Navigator().PanByPixels(dx, dy);
        shown.view.OnDraw(shown.host.screenDC.get());
        dx = -dx;
        dy = -dy;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanStep)
    ->Args({1, 4, 0})
    ->Args({1, 32, 0})
    ->Args({1, 4, 2})
    ->Args({1, 32, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same view painted afresh, as a step paints when it is not whole pixels.
void BM_PanFullRepaint(benchmark::State& state) {
    PannedView shown(static_cast<int>(state.range(0)) * 1000000);
    for (auto _ : state) {
        shown.view.DropBackBuffer();
        shown.view.OnDraw(shown.host.screenDC.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanFullRepaint)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
