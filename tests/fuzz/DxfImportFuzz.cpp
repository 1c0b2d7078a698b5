#include "DxfImportFuzz.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingDump.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The drawing and the report, or the refusal and its reason.
std::string Outcome(std::string_view bytes, const CDxfSplit& split, CKorvexCADDoc& doc) {
    CDxfImportReport report;
    try {
        ImportDxf(bytes, doc, report, split);
    } catch (const CArchiveException& e) {
        return std::string("refused: ").append(e.m_reason.ToUtf8());
    } catch (const CException& e) {
        return std::string("refused: ") + e.what();
    }
    std::vector<std::uint8_t> file;
    {
        CArchive ar(file, CArchive::store);
        WriteDrawing(ar, doc);
    }
    return std::string(file.begin(), file.end()) + report.Summary().ToUtf8();
}

} // namespace

int FuzzDxfImport(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CKorvexCADDoc doc;
    // One thread, and two reading stretches of a few bytes each: every pair
    // crosses a stretch's end somewhere, and the outcome must not tell.
    CDxfSplit one;
    one.threads = 1;
    one.leastBytes = static_cast<size_t>(-1);
    const std::string outcome = Outcome(bytes, one, doc);
    {
        CDxfSplit split;
        split.threads = 2;
        split.chunkBytes = 1 + size % 13;
        split.leastBytes = 0;
        CKorvexCADDoc other;
        if (Outcome(bytes, split, other) != outcome)
            std::abort();
    }
    if (outcome.rfind("refused: ", 0) == 0)
        return 0; // refused: what matters is that it was refused cleanly
    std::vector<std::uint8_t> dxf;
    {
        CArchive ar(dxf, CArchive::store);
        ExportDxf(ar, doc);
    }
    // Our own export of it imports again, whatever the input was.
    CKorvexCADDoc second;
    CDxfImportReport again;
    try {
        ImportDxf(std::string_view(reinterpret_cast<const char*>(dxf.data()), dxf.size()), second,
                  again);
    } catch (const CException&) {
        std::abort();
    }
    (void)DumpDrawingJson(second);
    return 0;
}
