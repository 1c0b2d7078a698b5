#include "commands/EditSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kEntities = 1000000;

// An A3 sheet of a million small lines, circles and arcs (up to 1 mm) with a
// line 20 mm long across its middle and a circle of 10 mm round its centre,
// the spatial index built as the first paint builds it.
struct Sheet {
    std::unique_ptr<CKorvexCADDoc> doc;
    CLineEntity* line = nullptr;
    CEllipseEntity* circle = nullptr;
};

Sheet& Drawing() {
    static Sheet sheet = [] {
        Sheet s;
        s.doc = std::make_unique<CKorvexCADDoc>();
        s.doc->OnNewDocument();
        CEntityList entities(true);
        AddMixedEntities(entities, s.doc->m_settings, kEntities, 1.0,
                         [](CEntity* e, int) { e->linetype = LinetypeContinuous(); });
        s.doc->ReplaceEntities(entities);
        s.line = new CLineEntity(s.doc->m_settings, CPoint2D(200, 148.5), CPoint2D(220, 148.5));
        s.doc->AppendEntity(s.line);
        s.circle = new CEllipseEntity(s.doc->m_settings, CPoint2D(210, 148.5), 10.0);
        s.doc->AppendEntity(s.circle);
        s.doc->GetSpatialIndex().Settle();
        return s;
    }();
    return sheet;
}

// One pick of Trim with every entity a cutting edge: the entity under the
// pick found through the index, its crossings with the edges the index finds
// around it, the part between the crossings nearest the pick cut away, as
// one step of the history. Undoing the step for the next round is not
// counted. Range 0 trims the line, which changes in place; 1 the circle,
// which becomes an arc in its place in the drawing order.
void BM_TrimPick(benchmark::State& state) {
    Sheet& sheet = Drawing();
    CKorvexCADDoc& doc = *sheet.doc;
    const bool circle = state.range(0) != 0;
    const CPoint2D pick = circle ? CPoint2D(210, 158.5) : CPoint2D(210, 148.5);
    CEntity* const wanted = circle ? static_cast<CEntity*>(sheet.circle) : sheet.line;
    CEdgeSet everyEdge;
    double cuts = 0;
    for (auto _ : state) {
        doc.GetHistory().BeginStep();
        CPoint2D nearest;
        CEntity* target = doc.PickEntity(pick, nearest, 0.5);
        const EditOutcome outcome =
            target ? TrimAt(doc, everyEdge, target, pick) : EditOutcome::cannot;
        doc.GetHistory().EndStep();
        state.PauseTiming();
        if (target != wanted || outcome != EditOutcome::done) {
            state.SkipWithError("the pick did not trim the entity");
            break;
        }
        ++cuts;
        doc.GetHistory().Undo();
        state.ResumeTiming();
    }
    state.counters["trimmed"] = benchmark::Counter(cuts, benchmark::Counter::kAvgIterations);
}
// Undoing the step for the next round costs far more than the trim (the
// history looks up the places of the drawing's entities): a bounded number
// of rounds.
BENCHMARK(BM_TrimPick)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);
} // namespace
