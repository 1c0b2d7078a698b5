// One TEXT of a million characters on a single line: its DXF import, and a
// fresh paint of the drawing read from our file (the index built, every glyph
// that shows drawn), in process; then the batch tool's import-dxf and render
// as child processes with their peak memory, and that peak less the peak of
// the same run on a drawing with an empty text, per character (bytes_per_char).
#include "core/Archive.h"
#include "core/File.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfImport.h"
#include "persistence/SafeFileWriter.h"
#include "qt/ImageDC.h"

#include "support/ChildRuns.h"
#include "support/ImageHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace kvxbench;

namespace {

constexpr int kChars = 1000000;

std::string TempPath(const char* name) {
    return kvxbench::TempPath("kvx_textbench_", name);
}

// Letters, digits and spaces over and over, on one line.
std::string LongText(int chars) {
    static const std::string kCycle = "The quick brown fox 0123456789 JUMPS over the lazy dog ";
    std::string text;
    text.reserve(static_cast<size_t>(chars));
    while (text.size() < static_cast<size_t>(chars))
        text += kCycle;
    text.resize(static_cast<size_t>(chars));
    return text;
}

std::string TextDxf(const std::string& text) {
    return "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n2.5\n1\n" +
           text + "\n0\nENDSEC\n0\nEOF\n";
}

void WriteText(const std::string& path, const std::string& content) {
    WriteFileSafely(path, [&](CArchive& ar) { ar.Write(content.data(), content.size()); });
}

std::unique_ptr<CKorvexCADDoc> Imported(const std::string& path) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport report;
    ImportDxfFile(path, *doc, report);
    return doc;
}

// The inputs: the long text and an empty one (the base of the peaks), each as
// DXF and as our file of its import. Made by a child process, so that this
// one stays small: a child's peak counts the size of its parent.
struct CInputs {
    std::string longDxf = TempPath("long.dxf"), emptyDxf = TempPath("empty.dxf");
    std::string longDrawing = TempPath("long.korvexDWG"),
                emptyDrawing = TempPath("empty.korvexDWG");

    CInputs() {
        const pid_t pid = fork();
        if (pid == 0) {
            WriteText(longDxf, TextDxf(LongText(kChars)));
            WriteText(emptyDxf, TextDxf(""));
            for (const auto& [dxf, drawing] :
                 {std::pair{longDxf, longDrawing}, {emptyDxf, emptyDrawing}})
                WriteFileSafely(drawing, [&](CArchive& ar) { WriteDrawing(ar, *Imported(dxf)); });
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    ~CInputs() {
        std::error_code ignored;
        for (const std::string* p : {&longDxf, &emptyDxf, &longDrawing, &emptyDrawing})
            std::filesystem::remove(*p, ignored);
    }
};

const CInputs& Inputs() {
    static const CInputs inputs;
    return inputs;
}

// The peak of the batch tool's run on the long text, and what it costs beyond
// the same run on an empty text, per character. First, while this process is
// small.
void ReportPeakPerChar(benchmark::State& state, const std::vector<std::string>& longArgs,
                       const std::vector<std::string>& emptyArgs) {
    long long peak = 0, base = 0;
    for (auto _ : state) {
        const long long run = PeakOfRun(KVX_PROGRAM, longArgs);
        const long long empty = PeakOfRun(KVX_PROGRAM, emptyArgs);
        if (run < 0 || empty < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run);
        base = std::max(base, empty);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["bytes_per_char"] = static_cast<double>(peak - base) / kChars;
}

void BM_ImportLongTextPeakMemory(benchmark::State& state) {
    const std::string out = TempPath("out.korvexDWG");
    ReportPeakPerChar(state, {"import-dxf", Inputs().longDxf, out},
                      {"import-dxf", Inputs().emptyDxf, out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_ImportLongTextPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_RenderLongTextPeakMemory(benchmark::State& state) {
    const std::string out = TempPath("out.png");
    ReportPeakPerChar(state, {"render", Inputs().longDrawing, out},
                      {"render", Inputs().emptyDrawing, out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_RenderLongTextPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ImportLongText(benchmark::State& state) {
    const std::string& in = Inputs().longDxf;
    for (auto _ : state) {
        auto doc = Imported(in);
        if (doc->GetEntities().GetCount() != 1)
            state.SkipWithError("the text was not imported");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["chars"] = kChars;
}
BENCHMARK(BM_ImportLongText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The first paint of the drawing as read, 1920 by 1080: the view the import
// chose (the whole line), or magnified by the argument with the text's start
// at the left edge.
void BM_RenderLongText(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    CImageDCFactory factory;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKorvexCADDoc>();
        {
            CFile file(Inputs().longDrawing, CFile::modeRead);
            CArchive ar(file, CArchive::load);
            ReadDrawing(ar, *doc);
        }
        // The text starts at the origin; the import's view is about its middle.
        CDrawingSettings& s = doc->m_settings;
        const double middleY = s.viewOrigin.y + s.viewSize.y / 2;
        s.viewSize = CPoint2D(s.viewSize.x / zoom, s.viewSize.y / zoom);
        s.viewOrigin = CPoint2D(zoom > 1 ? 0.0 : s.viewOrigin.x, middleY - s.viewSize.y / 2);
        CImageHost host;
        CKorvexCADView view;
        doc->AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        state.ResumeTiming();
        view.OnDraw(host.screenDC.get());
        benchmark::ClobberMemory();
        state.PauseTiming();
        doc->RemoveView(&view);
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderLongText)
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
