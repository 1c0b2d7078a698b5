/*
 * Turns a list of entities into a self-contained drawing for the clipboard, writes it as native or
 * DXF bytes, and reads native bytes back for pasting. Copying runs through MakeClipboardDrawing
 * and then one of the byte writers. Pasting needs a kReady from Prepare before Place, which works
 * on the document that Prepare keeps. Names that clash are settled in Prepare, before the target
 * receives any entity.
 */
#include "persistence/ClipboardDrawing.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "persistence/BlockFromFile.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"

#include <cstring>
#include <exception>
#include <set>

namespace {

// The definitions the entities use, at any depth, also through other
// definitions.
std::vector<const CBlockDef*> UsedBlocks(const CKorvexCADDoc& from, const CEntityList& list) {
    // A worklist instead of recursion. If the list uses B and C, and C uses B, then B is queued
    // again after C but skipped through seen, so it is returned once; circular references end the
    // same way.
    std::set<CString> pending, seen;
    CKorvexCADDoc::CollectReferencedBlocks(list, pending);
    std::vector<const CBlockDef*> used;
    while (!pending.empty()) {
        const CString key = *pending.begin();
        pending.erase(pending.begin());
        if (!seen.insert(key).second)
            continue;
        // A name without a definition in the drawing is left out.
        if (const CBlockDef* def = from.m_blocks.FindBlock(key)) {
            used.push_back(def);
            CKorvexCADDoc::CollectReferencedBlocks(def->entities, pending);
        }
    }
    return used;
}

CLinetype* LinetypeIn(CLinetypeTable& table, CLinetype* lt) {
    // Null and built-in linetypes are passed through unchanged; others are matched by name, so the
    // clip does not point into the table of the drawing copied from.
    if (!lt || lt->builtIn)
        return lt;
    // A linetype already in the table wins, even if its definition differs.
    if (CLinetype* found = table.Find(lt->name))
        return found;
    auto* copy = new CLinetype(*lt);
    table.SetAt(copy->name, copy);
    return copy;
}

// Layer "0" and the style STANDARD, which every new drawing has, look as they
// do in the drawing copied from, so that the DXF text shows them so too.
void TakeDefaultRecords(CKorvexCADDoc& clip, const CKorvexCADDoc& from) {
    CLayer* zero = clip.m_layers.Find("0");
    if (const CLayer* theirs = from.m_layers.Find("0"); theirs && zero) {
        CLinetype* linetype = nullptr;
        // The linetype is settled first, because the layer must point at the clip's own record and
        // not at the one in the source drawing.
        clip.ChangeTable(DocTable::linetypes,
                         [&] { linetype = LinetypeIn(clip.m_linetypes, theirs->linetype); });
        clip.ChangeTable(DocTable::layers, [&] {
            zero->linetype = linetype;
            zero->flags = theirs->flags;
            zero->colorIndex = theirs->colorIndex;
            zero->rgb = theirs->rgb;
            zero->lineweight = theirs->lineweight;
        });
    }
    CTextStyle* standard = clip.m_textStyles.Find("STANDARD");
    if (const CTextStyle* theirs = from.m_textStyles.Find("STANDARD"); theirs && standard)
        clip.ChangeTable(DocTable::textStyles, [&] { *standard = *theirs; });
}

// Some extent in both directions, so that the window has an aspect.
double Extent(double size, double other) {
    if (size > 0)
        return size;
    return other > 0 ? other : 1.0;
}

} // namespace

std::unique_ptr<CKorvexCADDoc> MakeClipboardDrawing(const CKorvexCADDoc& from,
                                                    const CEntityList& list) {
    auto clip = std::make_unique<CKorvexCADDoc>();
    // Has to come before TakeDefaultRecords, which looks up layer "0" and STANDARD in the clip and
    // skips whichever it does not find.
    clip->OnNewDocument();
    TakeDefaultRecords(*clip, from);

    const std::vector<const CBlockDef*> used = UsedBlocks(from, list);
    clip->ChangeTable(DocTable::blocks, [&] {
        for (const CBlockDef* def : used) {
            CBlockDef* copy = clip->m_blocks.CreateBlock(def->name, def->entities, def->basePoint,
                                                         def->frameSize);
            clip->AdoptIntoTables(copy->entities);
        }
    });

    CEntityList copies(true);
    copies.CopyAllFrom(list);
    // Clears the selection on the copies only; the entities in the drawing keep theirs.
    copies.SetSelectedAll(false);
    clip->AdoptIntoTables(copies);
    // Measured while the list is sure to hold the entities, before it is handed to
    // ReplaceEntities.
    const CBox2D box = copies.GetExtents();
    clip->ReplaceEntities(copies);

    clip->ChangeSettings([&](CDrawingSettings& s) {
        s.linetypeScale = from.m_settings.linetypeScale;
        // With nothing measurable, the new drawing's view and limits stay; the linetype scale is
        // already set by then.
        if (box.IsEmpty() || !box.IsFinite())
            return;
        s.viewOrigin = CPoint2D(box.minX, box.minY);
        // A line from (2, 3) to (12, 3) gives the origin (2, 3), the size 10 by 10 and the upper
        // limit (12, 13).
        s.viewSize = CPoint2D(Extent(box.Width(), box.Height()), Extent(box.Height(), box.Width()));
        s.limitsMin = s.viewOrigin;
        s.limitsMax = s.viewOrigin + s.viewSize;
    });
    return clip;
}

std::vector<std::uint8_t> ClipboardDrawingBytes(CKorvexCADDoc& clip) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    WriteDrawing(ar, clip);
    return bytes;
}

std::vector<std::uint8_t> ClipboardDxfBytes(CKorvexCADDoc& clip) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    ExportDxf(ar, clip);
    return bytes;
}

CClipboardPaste::Outcome CClipboardPaste::Prepare(CKorvexCADDoc& target,
                                                  const std::vector<std::uint8_t>& bytes) {
    // Dropping the previous paste first means that no source is left behind when the bytes are
    // refused.
    m_source.reset();
    // The size is tested first, so that memcmp does not read past the end of a short buffer.
    if (bytes.size() < sizeof kDrawingMagic ||
        std::memcmp(bytes.data(), kDrawingMagic, sizeof kDrawingMagic) != 0)
        return kNotOurs;
    m_source = std::make_unique<CKorvexCADDoc>();
    CKorvexCADDoc& source = *m_source;
    try {
        CArchive ar(bytes);
        ReadDrawing(ar, source);
        // Bytes left over after a complete read also count as damage; throwing sends them through
        // the same cleanup as a failed read.
        if (ar.Remaining() != 0)
            throw CArchiveException(CArchiveException::badClass);
    } catch (const std::exception&) {
        m_source.reset();
        return kDamaged;
    }

    TakeDefinitionsOf(target, source);
    RenameClashingAnonymousBlocks(target, source);
    source.EditAllEntities([&](CEntityList& entities) {
        CKorvexCADDoc::RebindEntityProperties(entities, target.m_layers, target.m_linetypes,
                                              target.m_textStyles);
    });
    return kReady;
}

int CClipboardPaste::Place(CKorvexCADDoc& target, const CPoint2D& offset) {
    CKorvexCADDoc& source = *m_source;
    // The names are noted before copying, because afterwards new blocks could not be told from the
    // target's own, and only the new ones need adopting.
    std::vector<CString> missing;
    for (auto it = source.m_blocks.begin(); it != source.m_blocks.end(); ++it)
        if (!target.m_blocks.FindBlock(it.value()->name))
            missing.push_back(it.value()->name);
    if (!missing.empty()) {
        target.ChangeTable(DocTable::blocks, [&] {
            target.m_blocks.CopyMissingBlocks(source.m_blocks);
            for (const CString& name : missing)
                target.AdoptIntoTables(target.m_blocks.FindBlock(name)->entities);
        });
    }

    CEntityList placed(true);
    // Placing copies leaves the source whole, so one prepared paste can be placed several times
    // with different offsets.
    placed.CopyAllFrom(source.GetEntities());
    placed.TranslateAll(offset);
    target.AdoptIntoTables(placed);
    int count = 0;
    // Each entity leaves the owning list before the target receives it, so the list does not
    // delete it at the end. Taking from the head keeps the order.
    while (CEntity* e = placed.RemoveHead()) {
        target.AppendEntity(e);
        ++count;
    }
    return count;
}
