#include "dialogs/PropertySheet.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Linetype.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A million lines, circles and arcs in colour 1, the first count of them
// selected (as Ctrl+A or a large box leaves them), with the properties
// panel's sheet on the drawing's view.
struct Selected {
    CKorvexCADDoc doc;
    CKorvexCADView view;
    std::unique_ptr<CPropertySheet> sheet;

    explicit Selected(int count) {
        doc.OnNewDocument();
        doc.AddView(&view);
        CEntityList entities(true);
        AddMixedEntities(entities, doc.m_settings, 1000000, 1.0, [](CEntity* e, int) {
            e->linetype = LinetypeContinuous();
            e->SetColor(1);
        });
        doc.ReplaceEntities(entities);
        int n = 0;
        for (CEntity* e : doc.GetEntities())
            if (n++ < count)
                doc.SelectEntity(e);
        sheet = std::make_unique<CPropertySheet>(view);
        sheet->Refresh();
    }
    ~Selected() {
        sheet.reset();
        doc.RemoveView(&view);
    }
};

// What the panel costs at every idle moment while nothing changed: the
// selection compared with the one its rows show.
void BM_RefreshUnchanged(benchmark::State& state) {
    Selected s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.sheet->Refresh());
}
BENCHMARK(BM_RefreshUnchanged)->Arg(1)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The rows made afresh after a change: what the selected entities share.
void BM_RowsAfterAChange(benchmark::State& state) {
    Selected s(static_cast<int>(state.range(0)));
    CEntity* first = s.doc.GetEntities().GetHead();
    for (auto _ : state) {
        state.PauseTiming();
        s.doc.ChangeEntity(first, [](CEntity&) {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.sheet->Refresh());
    }
}
BENCHMARK(BM_RowsAfterAChange)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One colour edit onto 100,000 selected entities as one step of the history,
// undone between rounds (not counted).
void BM_ColourOntoSelection(benchmark::State& state) {
    Selected s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const CPropertyRefusal refused = s.sheet->Apply(PropertyKind::colour, CString("5"));
        benchmark::DoNotOptimize(refused);
        state.PauseTiming();
        s.doc.GetHistory().Undo();
        // Undo leaves nothing selected: the same entities again.
        int n = 0;
        for (CEntity* e : s.doc.GetEntities())
            if (n++ < state.range(0))
                s.doc.SelectEntity(e);
        s.sheet->Refresh();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColourOntoSelection)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
