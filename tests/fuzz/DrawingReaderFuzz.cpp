// The drawing-file reader under a fuzzer: any input must be read or refused
// with the reader's exceptions, and what is read must write back.
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/render/RenderContext.h"
#include "persistence/DrawingDump.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"

#ifdef KVX_FUZZ_WITH_IMAGE
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"
#else
#include "unit/drawing/support/RecordingDC.h"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The reader tells the user about unknown entity codes; nobody is watching.
class CSilentMessages : public IUserMessages {
public:
    int MessageBox(const CString&, const CString&, unsigned type) override {
        return DefaultAnswer(type);
    }
};

// Draws the drawing into a small memory image through its saved view and a
// view of its extents, so that its numbers reach the pixel conversions.
void Render(const CKorvexCADDoc& doc) {
    constexpr int kWidth = 64, kHeight = 48;
#ifdef KVX_FUZZ_WITH_IMAGE
    CBitmap image;
    image.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    CImageDC dc(&image);
#else
    CRecordingDC dc;
#endif
    CDrawingSettings settings = doc.m_settings;
    const CBox2D extents = doc.GetEntities().GetExtents();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (!extents.IsFinite())
                break;
            settings.viewOrigin = CPoint2D(extents.minX, extents.minY);
            settings.viewSize = CPoint2D(extents.Width(), extents.Height());
        }
        CRenderContext rc;
        rc.Init(&dc, RECT{0, 0, kWidth, kHeight}, &settings, nullptr, nullptr);
        rc.DrawBackground();
        doc.GetEntities().RenderAll(rc);
    }
}

void Exercise(const std::uint8_t* data, size_t size) {
    CKorvexCADDoc doc;
    try {
        CArchive ar(data, size);
        ReadDrawing(ar, doc);
    } catch (const CException&) {
        return; // refused: what matters is that it was refused cleanly
    }
    std::vector<std::uint8_t> again;
    {
        CArchive ar(again, CArchive::store);
        WriteDrawing(ar, doc);
    }
    // What was read writes back to a file that reads again (an exception
    // here ends the run), holding as much. Its table order may differ: a map
    // filled in iteration order of another reverses chains that share a bucket.
    CKorvexCADDoc second;
    {
        CArchive ar(again);
        ReadDrawing(ar, second);
    }
    if (second.GetEntities().GetCount() != doc.GetEntities().GetCount() ||
        second.m_layers.GetCount() != doc.m_layers.GetCount() ||
        second.m_linetypes.GetCount() != doc.m_linetypes.GetCount() ||
        second.m_textStyles.GetCount() != doc.m_textStyles.GetCount())
        std::abort();
    std::vector<std::uint8_t> dxf;
    {
        CArchive ar(dxf, CArchive::store);
        ExportDxf(ar, doc);
    }
    (void)DumpDrawingJson(doc);
    Render(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static CSilentMessages silent;
    SetUserMessages(&silent);
    Exercise(data, size);
    return 0;
}
