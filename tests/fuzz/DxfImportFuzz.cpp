#include "DxfImportFuzz.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingDump.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"

#include <cstdlib>
#include <string_view>
#include <vector>

int FuzzDxfImport(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CKorvexCADDoc doc;
    CDxfImportReport report;
    try {
        ImportDxf(bytes, doc, report);
    } catch (const CException&) {
        return 0; // refused: what matters is that it was refused cleanly
    }
    (void)report.Summary();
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
