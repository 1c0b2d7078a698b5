// Import of the DXF export of a million-entity drawing: the time of the import
// itself, and the peak memory of the batch tool's import-dxf as a child
// process (peak_MB).
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"

#include "support/ChildRuns.h"

#include <filesystem>
#include <memory>
#include <string>

using namespace kvxbench;

namespace {

constexpr int kEntities = kMillion;

std::string TempPath(const char* name) {
    return kvxbench::TempPath("kvx_dxfimportbench_", name);
}

// The resave benchmark's drawing, exported as DXF.
const std::string& DxfPath() {
    static const std::string path = [] {
        const std::string p = TempPath("in.dxf");
        WriteInChild(p, [](CArchive& ar, CKorvexCADDoc& doc) { ExportDxf(ar, doc); });
        return p;
    }();
    return path;
}

void BM_ImportDxf(benchmark::State& state) {
    const std::string& in = DxfPath();
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(in)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        auto doc = std::make_unique<CKorvexCADDoc>();
        CDxfImportReport report;
        ImportDxfFile(in, *doc, report);
        if (doc->GetEntities().GetCount() != kEntities)
            state.SkipWithError("not every entity was imported");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ImportDxfPeakMemory(benchmark::State& state) {
    const std::string& in = DxfPath();
    const std::string out = TempPath("out.korvexDWG");
    ReportPeak(state, KVX_PROGRAM, {"import-dxf", in, out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_ImportDxfPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

struct RemoveDxf {
    ~RemoveDxf() {
        std::error_code ignored;
        std::filesystem::remove(TempPath("in.dxf"), ignored);
    }
} removeDxf;

} // namespace
