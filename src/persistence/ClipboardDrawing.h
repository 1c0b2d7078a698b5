#pragma once

#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Point2D.h"

#include <cstdint>
#include <memory>
#include <vector>

// Entities on the clipboard travel as a drawing file of their own: copies of
// them with the blocks, layers, linetypes and text styles they use. The file's
// view window starts at the lower-left corner of their extents, which is the
// base point a paste places at the pen, as a drawing inserted as a block is
// placed by its view origin.
inline constexpr char kDrawingMimeType[] = "application/x-korvexcad-drawing";
// The same entities as DXF text, for other programs.
inline constexpr char kDxfMimeType[] = "image/vnd.dxf";
inline constexpr char kPlainTextMimeType[] = "text/plain";

// A fresh drawing holding copies of the entities of list (entities of from)
// and of what they use; its view window is their extents.
std::unique_ptr<CKorvexCADDoc> MakeClipboardDrawing(const CKorvexCADDoc& from,
                                                    const CEntityList& list);
// The drawing file's bytes and the DXF export's text of a clipboard drawing.
std::vector<std::uint8_t> ClipboardDrawingBytes(CKorvexCADDoc& clip);
std::vector<std::uint8_t> ClipboardDxfBytes(CKorvexCADDoc& clip);

// A clipboard drawing read for pasting into a drawing. Until Place nothing of
// the target changes.
class CClipboardPaste {
public:
    enum Outcome { kReady, kNotOurs, kDamaged };

    // Reads the bytes into a document of their own. Bytes that do not start
    // as our drawing file does are kNotOurs; a broken file, or one with bytes
    // after its end, is kDamaged. References to blocks the target
    // defines take the target's definitions (at any depth, also inside the
    // blocks that come along), free-line groups whose names clash are
    // renumbered, and the entities are bound to the target's layers,
    // linetypes and styles of the same names.
    Outcome Prepare(CKorvexCADDoc& target, const std::vector<std::uint8_t>& bytes);

    // The entities where they were copied, for a preview.
    const CEntityList& Entities() const { return m_source->GetEntities(); }
    // The point of the entities that lands at the insertion point.
    CPoint2D BasePoint() const { return m_source->m_settings.viewOrigin; }

    // Enters the blocks the target lacks, then appends copies of the entities
    // moved by offset, adopting into the target's tables the records it lacks;
    // names the target has keep the target's records. Through the target's
    // change path; returns how many entities were appended.
    int Place(CKorvexCADDoc& target, const CPoint2D& offset);

private:
    std::unique_ptr<CKorvexCADDoc> m_source;
};
