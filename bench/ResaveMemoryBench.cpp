// Peak memory of the batch tool's resave of a million-entity drawing: the
// program runs as a child process, and its peak resident size is the figure
// (peak_MB). "new" beside it shows what the program costs with no drawing.
#include "document/KorvexCADDoc.h"
#include "persistence/DrawingFile.h"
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
            ("kvx_resavebench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// Lines, circles and arcs on three layers, some with their own colour and
// lineweight: about 70 MB on disk.
void WriteMixedDrawing(const std::string& path) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CLayer* layers[3] = {doc->m_settings.currentLayer, nullptr, nullptr};
    const char* names[2] = {"Walls", "Hidden edges"};
    for (int i = 0; i < 2; ++i) {
        layers[i + 1] = new CLayer(names[i], 0, LinetypeContinuous(), 1 + i, 0.25);
        doc->ChangeTable(DocTable::layers,
                         [&] { doc->m_layers.SetAt(layers[i + 1]->name, layers[i + 1]); });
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
    WriteFileSafely(path, [&doc](CArchive& ar) { WriteDrawing(ar, *doc); });
}

// Made by a child process: the peak a program reports after exec includes the
// size of the process it was started from, which must stay small.
const std::string& DrawingPath() {
    static const std::string path = [] {
        const std::string p = TempPath("in.korvexDWG");
        const pid_t pid = fork();
        if (pid == 0) {
            WriteMixedDrawing(p);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return p;
    }();
    return path;
}

// Runs the program with the arguments; the child's peak resident size in
// bytes, or -1 when it did not end well.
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

void ReportPeak(benchmark::State& state, const std::vector<std::string>& args) {
    long long peak = 0;
    for (auto _ : state) {
        const long long run = PeakOfRun(args);
        if (run < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_ResavePeakMemory(benchmark::State& state) {
    const std::string& in = DrawingPath();
    const std::string out = TempPath("out.korvexDWG");
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(in)) / (1024.0 * 1024.0);
    ReportPeak(state, {"resave", in, out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_ResavePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_NewPeakMemory(benchmark::State& state) {
    const std::string out = TempPath("new.korvexDWG");
    ReportPeak(state, {"new", out});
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
