// Import of the DXF export of a million-entity drawing: the time of the import
// itself, and the peak memory of the batch tool's import-dxf as a child
// process (peak_MB); the batch tool's whole import-dxf of one and ten million
// random lines, circles and arcs (target at ten million: under 3 s); and of
// one LWPOLYLINE of 100,000 vertices, which must take time in proportion to
// them (target: under 50 ms).
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"

#include "support/ChildRuns.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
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

// One and ten million random lines, circles and arcs over 1000 by 1000 units,
// each with its handle and layer and four decimals, as drawing programs write
// them (about 66 bytes an entity, 664 MB at ten million): written once in the
// set-up, removed at the end.
std::string RandomDxfPath(int millions) {
    const std::string p = TempPath(("random" + std::to_string(millions) + ".dxf").c_str());
    if (std::filesystem::exists(p))
        return p;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        return p;
    std::mt19937_64 rng(32);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n";
    char text[32];
    const auto group = [&](const char* code, double v) {
        out += code;
        out += '\n';
        out.append(text,
                   std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4).ptr);
        out += '\n';
    };
    const long long count = static_cast<long long>(millions) * kMillion;
    for (long long i = 0; i < count; ++i) {
        static const char* const kinds[] = {"LINE", "CIRCLE", "ARC"};
        const int kind = static_cast<int>(i % 3);
        out += "0\n";
        out += kinds[kind];
        out += "\n5\n";
        out.append(text, std::to_chars(text, text + sizeof text, i + 32, 16).ptr);
        out += "\n8\n0\n";
        const double x = unit(rng) * 1000, y = unit(rng) * 1000;
        group("10", x);
        group("20", y);
        if (kind == 0) {
            group("11", x + unit(rng) * 20 - 10);
            group("21", y + unit(rng) * 20 - 10);
        } else {
            group("40", 0.5 + unit(rng) * 10);
            if (kind == 2) {
                group("50", unit(rng) * 360);
                group("51", unit(rng) * 360);
            }
        }
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), f);
            out.clear();
        }
    }
    out += "0\nENDSEC\n0\nEOF\n";
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return p;
}

// The batch tool's import-dxf of the random file as a child process: its
// wall time and its peak (peak_MB).
void BM_ImportDxfRandom(benchmark::State& state) {
    const int millions = static_cast<int>(state.range(0));
    const std::string in = RandomDxfPath(millions);
    const std::string out = TempPath("random.korvexDWG");
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(in)) / (1024.0 * 1024.0);
    long long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        const long long run = PeakOfRun(KVX_PROGRAM, {"import-dxf", in, out}, &seconds);
        if (run < 0) {
            state.SkipWithError("the program failed");
            break;
        }
        peak = std::max(peak, run);
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    std::filesystem::remove(out);
}
BENCHMARK(BM_ImportDxfRandom)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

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
        for (int millions : {1, 10})
            std::filesystem::remove(
                TempPath(("random" + std::to_string(millions) + ".dxf").c_str()), ignored);
    }
} removeDxf;

} // namespace
