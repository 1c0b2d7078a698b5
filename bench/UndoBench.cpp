// Undo and redo of one Move of 100,000 selected entities, with the spatial
// index kept current as in the program, and what that step holds against
// what the entities themselves take.
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/document/UndoRecords.h"
#include "drawing/tables/Linetype.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <memory>

namespace {
constexpr int kEntities = 100000;

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct MovedDrawing {
    MovedDrawing() {
        doc.OnNewDocument();
        const std::size_t empty = HeapInUse();
        CEntityList fresh(true);
        AddMixedEntities(fresh, doc.m_settings, kEntities, 5,
                         [](CEntity* e, int) { e->linetype = LinetypeContinuous(); });
        doc.ReplaceEntities(fresh);
        entitiesHeap = HeapInUse() - empty;
        doc.GetSpatialIndex().Settle();
        for (CEntity* e : doc.GetEntities())
            doc.SelectEntity(e);
        // What the step holds is what dropping it gives back.
        Move(CPoint2D(10, 5));
        const std::size_t held = HeapInUse();
        doc.GetHistory().Clear();
        stepHeap = held - HeapInUse();
        Move(CPoint2D(-10, -5));
        doc.ClearSelection();
    }
    // What Move does when its second point is accepted: one step.
    void Move(const CPoint2D& by) {
        CUndoHistory& history = doc.GetHistory();
        history.BeginStep();
        for (CEntity* e : doc.GetEntities())
            doc.ChangeEntity(e, [&](CEntity& m) { m.Translate(by); });
        history.EndStep();
    }

    CKorvexCADDoc doc;
    std::size_t entitiesHeap = 0;
    std::size_t stepHeap = 0;
};

MovedDrawing& Drawing() {
    static MovedDrawing drawing;
    return drawing;
}

void Report(benchmark::State& state, MovedDrawing& d) {
    constexpr double kMB = 1 << 20;
    state.counters["step_MB"] = static_cast<double>(d.stepHeap) / kMB;
    state.counters["entities_MB"] = static_cast<double>(d.entitiesHeap) / kMB;
    state.counters["step_per_entities"] =
        static_cast<double>(d.stepHeap) / static_cast<double>(d.entitiesHeap);
    state.counters["history_estimate_MB"] =
        static_cast<double>(d.doc.GetHistory().GetMemoryUsed()) / kMB;
}

void BM_UndoMove100k(benchmark::State& state) {
    MovedDrawing& d = Drawing();
    CUndoHistory& history = d.doc.GetHistory();
    for (auto _ : state) {
        if (!history.Undo())
            state.SkipWithError("nothing to undo");
        state.PauseTiming();
        history.Redo();
        state.ResumeTiming();
    }
    Report(state, d);
}
BENCHMARK(BM_UndoMove100k)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RedoMove100k(benchmark::State& state) {
    MovedDrawing& d = Drawing();
    CUndoHistory& history = d.doc.GetHistory();
    for (auto _ : state) {
        state.PauseTiming();
        history.Undo();
        state.ResumeTiming();
        if (!history.Redo())
            state.SkipWithError("nothing to redo");
    }
    Report(state, d);
}
BENCHMARK(BM_RedoMove100k)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

namespace {
// For comparison: the packed rebuild of the index that a replay of so large
// a step ends with.
void BM_IndexBuild100k(benchmark::State& state) {
    MovedDrawing& d = Drawing();
    CSpatialIndex index;
    for (auto _ : state)
        index.Build(d.doc.GetEntities());
}
BENCHMARK(BM_IndexBuild100k)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
