// Saving, loading and exporting a drawing of a million entities: the native
// file from and to memory and disk, and the DXF export's text rate.
#include "core/Archive.h"
#include "core/File.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "geometry/Geometry.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/SafeFileWriter.h"

#include "support/MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntities = 1000000;

// Built once: a million entities take longer to make than to save.
CKorvexCADDoc& Drawing() {
    static std::unique_ptr<CKorvexCADDoc> doc = kvxbench::MixedDrawing(kEntities);
    return *doc;
}

const std::vector<std::uint8_t>& DrawingBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        CArchive ar(out, CArchive::store);
        WriteDrawing(ar, Drawing());
        return out;
    }();
    return bytes;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("kvx_filebench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

void BM_SaveToMemory(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    // One buffer for all runs: the writer is measured, not the page faults of
    // a fresh vector growing to 70 MB.
    std::vector<std::uint8_t> out;
    size_t bytes = 0;
    for (auto _ : state) {
        out.clear();
        CArchive ar(out, CArchive::store);
        WriteDrawing(ar, doc);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// As Save does it: a temporary file flushed to the disk, then renamed.
void BM_SaveToFile(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    const std::string path = TempPath("save.korvexDWG");
    for (auto _ : state)
        WriteFileSafely(path, [&doc](CArchive& ar) { WriteDrawing(ar, doc); });
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadFromMemory(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = DrawingBytes();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKorvexCADDoc>();
        state.ResumeTiming();
        CArchive ar(bytes);
        ReadDrawing(ar, *doc);
        benchmark::DoNotOptimize(doc->GetEntities().GetCount());
        state.PauseTiming();
        doc.reset(); // freeing a million entities is not part of loading
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The file is in the page cache after the first read, as a recently saved
// drawing would be.
void BM_LoadFromFile(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = DrawingBytes();
    const std::string path = TempPath("load.korvexDWG");
    {
        CFile file(path, CFile::modeWrite);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKorvexCADDoc>();
        state.ResumeTiming();
        CFile file(path, CFile::modeRead);
        CArchive ar(file, CArchive::load);
        ReadDrawing(ar, *doc);
        benchmark::DoNotOptimize(doc->GetEntities().GetCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportDxfToMemory(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    std::vector<std::uint8_t> out; // reused, as above
    size_t bytes = 0;
    for (auto _ : state) {
        out.clear();
        {
            CArchive ar(out, CArchive::store);
            ExportDxf(ar, doc);
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ExportDxfToMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportDxfToFile(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    const std::string path = TempPath("export.dxf");
    for (auto _ : state)
        WriteFileSafely(path, [&doc](CArchive& ar) { ExportDxf(ar, doc); });
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportDxfToFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
