// Peak memory of the batch tool's resave of a million-entity drawing: the
// program runs as a child process, and its peak resident size is the figure
// (peak_MB). "new" beside it shows what the program costs with no drawing.
#include "persistence/DrawingFile.h"

#include "support/ChildRuns.h"

#include <filesystem>
#include <string>

using namespace kvxbench;

namespace {

std::string TempPath(const char* name) {
    return kvxbench::TempPath("kvx_resavebench_", name);
}

const std::string& DrawingPath() {
    static const std::string path = [] {
        const std::string p = TempPath("in.korvexDWG");
        WriteInChild(p, [](CArchive& ar, CKorvexCADDoc& doc) { WriteDrawing(ar, doc); });
        return p;
    }();
    return path;
}

void BM_ResavePeakMemory(benchmark::State& state) {
    const std::string& in = DrawingPath();
    const std::string out = TempPath("out.korvexDWG");
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(in)) / (1024.0 * 1024.0);
    ReportPeak(state, KVX_PROGRAM, {"resave", in, out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_ResavePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_NewPeakMemory(benchmark::State& state) {
    const std::string out = TempPath("new.korvexDWG");
    // The second run writes over the first one's drawing.
    ReportPeak(state, KVX_PROGRAM, {"new", "--force", out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_NewPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The drawing is made once for the whole run; removed when the run ends.
struct RemoveDrawing {
    ~RemoveDrawing() {
        std::error_code ignored;
        std::filesystem::remove(TempPath("in.korvexDWG"), ignored);
    }
} removeDrawing;

} // namespace
