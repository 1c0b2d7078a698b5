// What a loaded drawing holds for each entity, by kind (0 lines, 1 circles,
// 2 arcs; a million of one kind on an A3 sheet), measured on the heap
// (mallinfo2, small blocks and mapped ones) as each part is made:
// entity_B the entity objects as allocated (sizeof_B their size in the
// program), node_B the list nodes, doc_B what the document adds when it takes
// the list, index_B the spatial index once built, loaded_B the whole of a
// drawing read back from its file without an index, file_B the file's own.
#include "core/OsPath.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "persistence/DocumentFiles.h"
#include "persistence/DrawingFile.h"
#include "persistence/SafeFileWriter.h"

#include "support/ChildRuns.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kCount = 1000000;

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

CEntity* Make(int kind, const CDrawingSettings& s, std::mt19937& random) {
    std::uniform_real_distribution<double> x(0, 420), y(0, 297), size(0.5, 25), angle(0, 6.28);
    const CPoint2D at(x(random), y(random));
    switch (kind) {
    case 0:
        return new CLineEntity(s, at, CPoint2D(at.x + size(random), at.y + size(random)));
    case 1:
        return new CEllipseEntity(s, at, size(random));
    default: {
        const double start = angle(random);
        return new CArcEntity(s, at, size(random), start, start + angle(random));
    }
    }
}

std::size_t SizeOf(int kind) {
    return kind == 0   ? sizeof(CLineEntity)
           : kind == 1 ? sizeof(CEllipseEntity)
                       : sizeof(CArcEntity);
}

void BM_EntityBytes(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string path = kvxbench::TempPath("kvx_entitybytes_", "drawing.korvexDWG");
    const std::string emptyPath = kvxbench::TempPath("kvx_entitybytes_", "empty.korvexDWG");
    // Signed: a step may give back more than it takes.
    const auto per = [](std::size_t now, std::size_t before) {
        return (static_cast<double>(now) - static_cast<double>(before)) / kCount;
    };
    for (auto _ : state) {
        CKorvexCADDoc doc, empty;
        doc.OnNewDocument();
        empty.OnNewDocument();
        std::mt19937 random(7);
        std::vector<CEntity*> made;
        made.reserve(kCount);
        std::size_t at = HeapInUse();
        for (int i = 0; i < kCount; ++i)
            made.push_back(Make(kind, doc.m_settings, random));
        state.counters["entity_B"] = per(HeapInUse(), at);
        at = HeapInUse();
        CEntityList fresh(true);
        for (CEntity* e : made)
            fresh.AddTail(e);
        state.counters["node_B"] = per(HeapInUse(), at);
        at = HeapInUse();
        doc.ReplaceEntities(fresh);
        doc.GetExtents();
        state.counters["doc_B"] = per(HeapInUse(), at);
        at = HeapInUse();
        doc.GetSpatialIndex().Settle();
        state.counters["index_B"] = per(HeapInUse(), at);

        WriteFileSafely(path, [&](CArchive& ar) { WriteDrawing(ar, doc); });
        WriteFileSafely(emptyPath, [&](CArchive& ar) { WriteDrawing(ar, empty); });
        state.counters["file_B"] =
            per(std::filesystem::file_size(path), std::filesystem::file_size(emptyPath));
        at = HeapInUse();
        {
            CKorvexCADDoc loaded;
            ReadDrawingFile(loaded, PathFromOs(path));
            loaded.GetExtents();
            state.counters["loaded_B"] = per(HeapInUse(), at);
        }
    }
    state.counters["sizeof_B"] = static_cast<double>(SizeOf(kind));
    std::filesystem::remove(path);
    std::filesystem::remove(emptyPath);
}
BENCHMARK(BM_EntityBytes)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
