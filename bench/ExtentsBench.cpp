/*
 * Times merging the boxes of a million entities into one, first with their extents and then with
 * their snap extents. Both benchmarks take their list from Shared before the timed loop, so
 * building it is not measured, and for equal counts they walk the same entities.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {
// Built once per count: a million entities take a while to make.
const CEntityList& Shared(int count) {
    static std::map<int, std::unique_ptr<CEntityList>> lists;
    // For a new count the map inserts a null pointer, which the test below reads as not yet built;
    // the reference lets the assignment fill the map's own slot.
    std::unique_ptr<CEntityList>& list = lists[count];
    if (!list) {
        static const CDrawingSettings props;
        list = std::make_unique<CEntityList>(true);
        AddMixedEntities(*list, props, count, 25, [](CEntity*, int) {});
    }
    return *list;
}

// What building an index over a loaded drawing asks of every entity.
void BM_Extents(benchmark::State& state) {
    const CEntityList& entities = Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Starts afresh each pass, so every pass grows the box from the same state.
        CBox2D all;
        for (const CEntity* e : entities)
            all.Extend(e->GetExtents());
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Extents)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SnapExtents(benchmark::State& state) {
    const CEntityList& entities = Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CBox2D all;
        for (const CEntity* e : entities)
            all.Extend(e->GetSnapExtents());
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnapExtents)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
