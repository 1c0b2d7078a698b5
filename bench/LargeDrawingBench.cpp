// Drawings of one and ten million thin lines, circles and arcs on an A3 sheet
// (the argument counts millions; the drawings are made by a child process in
// the set-up and removed when the run ends). In process: the full-view
// repaint of a 1920 by 1080 view and opening a drawing until its first
// picture is painted. As child processes: the batch tool's render and
// export-pdf, each beside a resave of the same drawing in the same iteration,
// so that their ratio (ratio) comes from one run, with both peaks (peak_MB,
// resave_peak_MB); and the start-up (--version, an empty drawing's render)
// beside the render of 100,000 entities.
#include "core/OsPath.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DocumentFiles.h"
#include "persistence/DrawingFile.h"
#include "qt/ImageDC.h"

#include "support/ChildRuns.h"
#include "support/ImageHost.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kvxbench;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::string TempPath(const std::string& name) {
    return kvxbench::TempPath("kvx_largebench_", name.c_str());
}

// The drawing of count entities, written once for the whole run.
const std::string& DrawingPath(int count) {
    static std::map<int, std::string> paths;
    auto it = paths.find(count);
    if (it == paths.end()) {
        const std::string p = TempPath(std::to_string(count) + ".korvexDWG");
        WriteInChild(
            p, [](CArchive& ar, CKorvexCADDoc& doc) { WriteDrawing(ar, doc); }, count,
            ThinMixedDrawing);
        it = paths.emplace(count, p).first;
    }
    return it->second;
}

int Count(const benchmark::State& state) {
    return static_cast<int>(state.range(0)) * kMillion;
}

// The view's size and the whole working area in it, as Zoom All leaves it.
void ShowAll(CKorvexCADDoc& doc) {
    const CBox2D area = doc.GetWorkingArea();
    const double k = std::max(area.Width() / kWidth, area.Height() / kHeight) * 1.02;
    doc.m_settings.viewSize = CPoint2D(kWidth * k, kHeight * k);
    doc.m_settings.viewOrigin = CPoint2D(area.minX + area.Width() / 2 - kWidth * k / 2,
                                         area.minY + area.Height() / 2 - kHeight * k / 2);
}

// A fresh paint of the whole drawing in a 1920 by 1080 view.
void BM_LargeRepaint(benchmark::State& state) {
    auto doc = ThinMixedDrawing(Count(state));
    ShowAll(*doc);
    doc->GetSpatialIndex().Settle();
    FreshPaints(state, *doc, kWidth, kHeight);
}
BENCHMARK(BM_LargeRepaint)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's peak resident size in bytes since ResetPeak (0 where the
// system does not tell); the heap a run before freed is given back first.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    return 0;
}

// Reading the drawing and painting its saved view for the first time, as
// the window does when it opens one (the time counted), then waiting for the
// spatial index where that paint started one (built_ms, from the start). The
// second argument: 0 the saved view, the whole sheet in the view, which needs
// no index; 1 and 2 a view of a sixteenth of the sheet, as a smaller window
// shows a drawing saved zoomed in, whose paint asks the index: 1 built at
// once, as before, 2 on its own thread with the paint answered by a pass
// over the list. peak_MB is the process's peak over the iteration.
void BM_LargeOpen(benchmark::State& state) {
    const std::string& path = DrawingPath(Count(state));
    const int shown = static_cast<int>(state.range(1));
    double built = 0, peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const auto started = std::chrono::steady_clock::now();
        {
            CKorvexCADDoc doc;
            if (shown == 1)
                doc.SetIndexBackgroundFrom(std::size_t(-1));
            ReadDrawingFile(doc, PathFromOs(path));
            if (shown > 0) {
                doc.m_settings.viewOrigin = CPoint2D(150, 100);
                doc.m_settings.viewSize = CPoint2D(420.0 / 4, 420.0 / 4 * kHeight / kWidth);
            }
            CImageHost host{kWidth, kHeight};
            CImageDCFactory factory;
            CKorvexCADView view;
            doc.AddView(&view);
            view.SetHost(&host);
            view.SetDCFactory(&factory);
            view.OnDraw(host.screenDC.get());
            doc.RemoveView(&view);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            if (doc.IsBuildingSpatialIndex() || doc.HasSpatialIndex()) {
                doc.GetSpatialIndex().Settle();
                built = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  started)
                            .count();
            }
            peak = std::max(peak, PeakBytes());
        }
    }
    state.counters["built_ms"] = built;
    state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_LargeOpen)
    ->ArgsProduct({{1, 10}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// The batch subcommand's whole run (reading, drawing, writing), its time and
// peak beside resave's of the same drawing in the same iteration.
void AgainstResave(benchmark::State& state, const std::vector<std::string>& command,
                   const std::string& in, const std::string& out) {
    const std::string resaved = TempPath("resaved.korvexDWG");
    double ratio = 0, peak = 0, resavePeak = 0;
    for (auto _ : state) {
        double run = 0, resave = 0;
        const long long resavePeakRun = PeakOfRun(KVX_PROGRAM, {"resave", in, resaved}, &resave);
        std::vector<std::string> args = command;
        args.push_back(in);
        args.push_back(out);
        const long long peakRun = PeakOfRun(KVX_PROGRAM, args, &run);
        if (peakRun < 0 || resavePeakRun < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run);
        ratio = run / resave;
        peak = static_cast<double>(peakRun);
        resavePeak = static_cast<double>(resavePeakRun);
    }
    state.counters["ratio"] = ratio;
    state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
    state.counters["resave_peak_MB"] = resavePeak / (1024.0 * 1024.0);
    std::filesystem::remove(out);
    std::filesystem::remove(resaved);
}

void BM_LargeRender(benchmark::State& state) {
    AgainstResave(state, {"render"}, DrawingPath(Count(state)), TempPath("out.png"));
}
BENCHMARK(BM_LargeRender)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void BM_LargeExportPdf(benchmark::State& state) {
    AgainstResave(state, {"export-pdf"}, DrawingPath(Count(state)), TempPath("out.pdf"));
}
BENCHMARK(BM_LargeExportPdf)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void BM_LargeExportSvg(benchmark::State& state) {
    AgainstResave(state, {"export-svg"}, DrawingPath(Count(state)), TempPath("out.svg"));
}
BENCHMARK(BM_LargeExportSvg)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// What every run pays: --version, and the render of an empty drawing beside
// the render of 100,000 entities in the same iteration (ratio).
void BM_BatchStartup(benchmark::State& state) {
    const std::string empty = TempPath("empty.korvexDWG");
    if (PeakOfRun(KVX_PROGRAM, {"new", "--force", empty}) < 0) {
        state.SkipWithError("the program failed");
        return;
    }
    const std::string& small = DrawingPath(100000);
    const std::string out = TempPath("startup.png");
    double version = 0, emptyRender = 0, smallRender = 0;
    for (auto _ : state) {
        if (PeakOfRun(KVX_PROGRAM, {"--version"}, &version) < 0 ||
            PeakOfRun(KVX_PROGRAM, {"render", empty, out}, &emptyRender) < 0 ||
            PeakOfRun(KVX_PROGRAM, {"render", small, out}, &smallRender) < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(emptyRender);
    }
    state.counters["version_ms"] = version * 1000;
    state.counters["render100k_ms"] = smallRender * 1000;
    state.counters["ratio"] = smallRender / emptyRender;
    std::filesystem::remove(empty);
    std::filesystem::remove(out);
}
BENCHMARK(BM_BatchStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The drawings are made once for the whole run; removed when the run ends.
struct RemoveDrawings {
    ~RemoveDrawings() {
        std::error_code ignored;
        for (int count : {100000, kMillion, 10 * kMillion})
            std::filesystem::remove(TempPath(std::to_string(count) + ".korvexDWG"), ignored);
    }
} removeDrawings;

} // namespace
