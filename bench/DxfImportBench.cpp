// Import of the DXF export of a million-entity drawing: the time of the import
// itself, and the peak memory of the batch tool's import-dxf as a child
// process (peak_MB).
#include "document/KorvexCADDoc.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"
#include "persistence/SafeFileWriter.h"
#include "platform/core/Archive.h"
#include "tables/Layer.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kEntities = 1000000;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("kvx_dxfimportbench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// Lines, circles and arcs on three layers, some with their own colour and
// lineweight, as the resave benchmark draws them, exported as DXF.
void WriteMixedDxf(const std::string& path) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CLayer* layers[3] = {doc->m_settings.currentLayer, nullptr, nullptr};
    const char* names[2] = {"Walls", "Hidden edges"};
    for (int i = 0; i < 2; ++i) {
        layers[i + 1] = new CLayer(names[i], 0, LinetypeContinuous(), 1 + i, 0.25);
        doc->m_layers.SetAt(layers[i + 1]->name, layers[i + 1]);
    }
    CEntityList entities(true);
    AddMixedEntities(entities, doc->m_settings, kEntities, 25, [&](CEntity* e, int i) {
        e->layer = layers[i % 3 == 0 ? 0 : (i / 3) % 3];
        if (i % 5 == 0) {
            e->SetColor(static_cast<std::int16_t>(1 + i % 7));
            e->lineweight = 0.35;
        }
    });
    doc->ReplaceEntities(entities);
    WriteFileSafely(path, [&doc](CArchive& ar) { ExportDxf(ar, *doc); });
}

// Made by a child process, so that this process stays small for the peaks of
// the programs it starts.
const std::string& DxfPath() {
    static const std::string path = [] {
        const std::string p = TempPath("in.dxf");
        const pid_t pid = fork();
        if (pid == 0) {
            WriteMixedDxf(p);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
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

// The program's peak resident size in bytes, or -1 when it did not end well.
long long PeakOfRun(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(KVX_PROGRAM)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KVX_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void BM_ImportDxfPeakMemory(benchmark::State& state) {
    const std::string& in = DxfPath();
    const std::string out = TempPath("out.korvexDWG");
    long long peak = 0;
    for (auto _ : state) {
        const long long run = PeakOfRun({"import-dxf", in, out});
        if (run < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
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
