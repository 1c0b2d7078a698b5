// A 100,000-entity drawing of lines, circles and arcs fit to an A3 page:
// as PDF through our own writer, through cairo and through Qt's PDF writer
// (the choice between them), as SVG through cairo, and the batch tool's whole export-pdf run as a
// child process (reading the drawing, drawing the page, writing the file). Each reports the file's
// size (file_KB).
#include "core/Archive.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingFile.h"
#include "persistence/SafeFileWriter.h"
#include "qt/PageExport.h"

#include "support/MixedEntities.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times the export of one drawing by several routes. Four benchmarks call the export functions in
// process on a document built once and shared, and a fifth saves that document to a temporary file
// and spawns the program on it. The in-process ones fill a string, while the last also pays for
// process start and files. main must create the Qt application before the benchmarks run.
extern char** environ;

namespace {

constexpr int kEntities = 100000;

// The process id in the name keeps two runs at the same time from using each other's files.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("kvx_pagebench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

CKorvexCADDoc& Drawing() {
    // The static is built on the first call, and later calls return the same document. It is never
    // deleted, so it stays valid for every benchmark and no destructor runs for it at exit.
    static CKorvexCADDoc* doc = [] {
        auto* d = new CKorvexCADDoc;
        d->OnNewDocument();
        CEntityList entities(true);
        AddMixedEntities(entities, d->m_settings, kEntities, 25, [](CEntity* e, int i) {
            // Only indices divisible by five get a colour and a weight here: i = 0, 5 and 10 give
            // colours 1, 6 and 4.
            if (i % 5 == 0) {
                e->SetColor(static_cast<std::int16_t>(1 + i % 7));
                e->lineweight = 0.35;
            }
        });
        d->ReplaceEntities(entities);
        return d;
    }();
    return *doc;
}

CPlotOptions FitToA3() {
    CPlotOptions o;
    o.paper = "A3";
    o.landscape = true;
    return o;
}

void BM_ExportPdf(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    std::string bytes, error;
    for (auto _ : state)
        if (!ExportPage(doc, FitToA3(), PageFormat::pdf, bytes, error))
            state.SkipWithError(error.c_str());
    // bytes still holds the last round's output, so the size is that of one file, not a sum.
    state.counters["file_KB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportPdfCairoLibrary(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    std::string bytes, error;
    for (auto _ : state)
        if (!ExportPdfWithCairo(doc, FitToA3(), bytes, error))
            state.SkipWithError(error.c_str());
    state.counters["file_KB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_ExportPdfCairoLibrary)->Unit(benchmark::kMillisecond);

void BM_ExportPdfQt(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    std::string bytes, error;
    for (auto _ : state)
        if (!ExportPdfWithQt(doc, FitToA3(), bytes, error))
            state.SkipWithError(error.c_str());
    state.counters["file_KB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_ExportPdfQt)->Unit(benchmark::kMillisecond);

void BM_ExportSvgCairo(benchmark::State& state) {
    CKorvexCADDoc& doc = Drawing();
    std::string bytes, error;
    for (auto _ : state)
        if (!ExportPage(doc, FitToA3(), PageFormat::svg, bytes, error))
            state.SkipWithError(error.c_str());
    state.counters["file_KB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_ExportSvgCairo)->Unit(benchmark::kMillisecond);

void BM_ExportPdfProcess(benchmark::State& state) {
    const std::string in = TempPath("in.korvexDWG"), out = TempPath("out.pdf");
    // The input is written before the loop, so neither this nor a first call of Drawing() is
    // timed.
    WriteFileSafely(in, [](CArchive& ar) { WriteDrawing(ar, Drawing()); });
    std::vector<std::string> args{KVX_PROGRAM, "export-pdf",  in,     out, "--paper",
                                  "A3",        "--landscape", "--fit"};
    // These pointers lead into the strings of args, which must stay alive and unchanged while argv
    // is in use.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The order matters: waitpid needs the pid that a successful spawn fills in, and the exit
        // code means something only once WIFEXITED holds. A child ended by a signal therefore
        // counts as failed too.
        if (posix_spawn(&pid, KVX_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    // With an error code these calls do not throw, so a run that left no output file still reaches
    // the removal of its input.
    std::error_code ignored;
    state.counters["file_KB"] = std::filesystem::file_size(out, ignored) / 1024.0;
    std::filesystem::remove(in, ignored);
    std::filesystem::remove(out, ignored);
}
// The work happens in the child, so this process's own CPU time would say little; wall time is
// used instead.
BENCHMARK(BM_ExportPdfProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt's PDF writer wants an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform when this object is made, so the variable has to be set before it.
    // Qt also takes the options it knows out of argc and argv, leaving the rest to the benchmark
    // library.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
