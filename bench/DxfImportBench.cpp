// Import of the DXF export of a million-entity drawing: the time of the import
// itself, and the peak memory of the batch tool's import-dxf as a child
// process (peak_MB); and of one LWPOLYLINE of 100,000 vertices, which must
// take time in proportion to them (target: under 50 ms).
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"

#include "support/ChildRuns.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

// A wavy contour, each vertex with a bulge now and then, as traced outlines are.
std::string LongPolyline(int vertices) {
    std::string out = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n" +
                      std::to_string(vertices) + "\n70\n1\n";
    for (int i = 0; i < vertices; ++i) {
        out += "10\n" + std::to_string(i * 0.5) + "\n20\n" + std::to_string((i % 7) * 0.25) + "\n";
        if (i % 5 == 0)
            out += "42\n0.2\n";
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

void BM_ImportLongPolyline(benchmark::State& state) {
    const std::string dxf = LongPolyline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CKorvexCADDoc>();
        CDxfImportReport report;
        ImportDxf(dxf, *doc, report);
        if (doc->GetEntities().GetCount() != 1)
            state.SkipWithError("the polyline was not imported");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportLongPolyline)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct RemoveDxf {
    ~RemoveDxf() {
        std::error_code ignored;
        std::filesystem::remove(TempPath("in.dxf"), ignored);
    }
} removeDxf;

} // namespace
