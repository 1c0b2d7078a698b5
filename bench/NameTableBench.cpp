// Reading a drawing whose tables hold many names: 200,000 layers.
#include "core/Archive.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "persistence/DrawingFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a drawing with count layers in memory, stores it through an archive into a byte vector,
// and hands those bytes to the benchmark, which reads them into a new document each round. The
// bytes are made once per benchmark run, before the timed loop, and no disk file is used.
std::vector<std::uint8_t> DrawingWithLayers(int count) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    for (int i = 0; i < count; ++i) {
        auto* layer = new CLayer(CString("Layer " + std::to_string(i)), 0, LinetypeContinuous(),
                                 1 + i % 255, 0.25);
        // Each layer is keyed by its own name, and the index in the name keeps the keys distinct.
        doc->m_layers.SetAt(layer->name, layer);
    }
    std::vector<std::uint8_t> out;
    CArchive ar(out, CArchive::store);
    WriteDrawing(ar, *doc);
    return out;
}

void BM_ReadLayers(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = DrawingWithLayers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CKorvexCADDoc>();
        CArchive ar(bytes);
        ReadDrawing(ar, *doc);
        benchmark::DoNotOptimize(doc->m_layers.GetCount());
        // Freeing the document is kept out of the time; left to the end of the scope, it would be
        // counted.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadLayers)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
