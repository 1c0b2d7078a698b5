#include "drawing/document/BoxSelection.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Linetype.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr int kEntities = 1000000;

// An A3 sheet of a million small lines, circles and arcs (up to 1 mm), so a
// box over 1/100 of the sheet holds about 1/100 of them, the spatial index
// built as the first paint builds it.
CKorvexCADDoc& Drawing() {
    static std::unique_ptr<CKorvexCADDoc> doc = [] {
        auto d = std::make_unique<CKorvexCADDoc>();
        d->OnNewDocument();
        CEntityList entities(true);
        AddMixedEntities(entities, d->m_settings, kEntities, 1.0,
                         [](CEntity* e, int) { e->linetype = LinetypeContinuous(); });
        d->ReplaceEntities(entities);
        d->GetSpatialIndex().Settle();
        return d;
    }();
    return *doc;
}

// Dragging a box over 1/100 of the sheet about its centre and selecting what
// it takes (window: range 0, crossing: 1); the repaint is not counted, nor
// clearing the selection for the next round.
void BM_SelectBox(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    const BoxMode mode = state.range(0) ? BoxMode::crossing : BoxMode::window;
    const double w = 42, h = 29.7;
    const CBox2D box(210 - w / 2, 148.5 - h / 2, 210 + w / 2, 148.5 + h / 2);
    std::vector<CEntity*> taken;
    std::size_t selected = 0;
    for (auto _ : state) {
        FindInBox(doc, box, mode, taken);
        for (CEntity* e : taken)
            doc.SelectEntity(e);
        selected = static_cast<std::size_t>(doc.m_selection.GetCount());
        state.PauseTiming();
        doc.ClearSelection();
        state.ResumeTiming();
    }
    state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(BM_SelectBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
