/*
 * Writes and reads the native drawing file: a magic, then linetypes, layers, text styles, blocks,
 * settings and entities. Layers and settings refer to table records by ordinal, the position of a
 * record in its table's section. Writing leaves each ordinal in the record's fileIndex; reading
 * collects the records in CDrawingFileOrdinals and looks them up there. A section therefore has to
 * come after those it refers to, and each Read function must take the same fields, in the same
 * order and width, as its Write partner.
 */
#include "persistence/DrawingFile.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/DrawingFileOrdinals.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityArchive.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace {

[[noreturn]] void Fail(CArchiveException::Cause cause = CArchiveException::badClass) {
    throw CArchiveException(cause);
}

// A count is followed by its complement as a check: 3 is stored as 3 and -4.
void WriteCount(CArchive& ar, std::int32_t n) {
    ar << n << static_cast<std::int32_t>(~n);
}

std::int32_t ReadCount(CArchive& ar) {
    const std::int32_t n = ar.ReadI32();
    // Two zeros are refused as well, since the complement of 0 is -1. A negative count fails even
    // with a matching complement.
    if (ar.ReadI32() != ~n || n < 0)
        Fail();
    return n;
}

// A table ordinal of a layer or of the settings: negative is an argument error,
// out of range or displaced a broken file.
template <class T> T* TableRecord(const std::vector<T*>& records, std::int32_t ordinal) {
    if (ordinal < 0)
        throw CInvalidArgException();
    // A null entry is a record that a later one of the same name displaced; Forget cleared it.
    if (static_cast<size_t>(ordinal) >= records.size() || !records[ordinal])
        Fail();
    return records[ordinal];
}

// A displaced record's ordinal names nothing from now on. Records read from
// the file carry their ordinal, so a file of many equal names stays linear.
template <class T> void Forget(std::vector<T*>& ordinals, const T* record) {
    const int i = record->fileIndex;
    // The comparison guards against a fileIndex that does not belong to this read: only a slot
    // that really holds this record is cleared.
    if (i >= 0 && static_cast<size_t>(i) < ordinals.size() && ordinals[i] == record)
        ordinals[i] = nullptr;
}

// Enters a record read from the file, with one look-up of its name; one of the
// same name read earlier is destroyed, and its ordinal then names nothing.
template <class Table, class T>
void Enter(Table& table, const CString& key, std::unique_ptr<T> record, std::vector<T*>& ordinals) {
    // Every record read takes an ordinal, duplicates too, so later ordinals stay in step with the
    // file. For the names A, B, A the slots 0, 1, 2 end as null, B and the second A.
    record->fileIndex = static_cast<int>(ordinals.size());
    ordinals.push_back(record.get());
    if (T* old = table.Displace(key, record.release())) {
        Forget(ordinals, old);
        // Compiled only for record types with a builtIn member. Built-in linetypes come from
        // functions such as LinetypeContinuous, not from the file, and must not be deleted here.
        if constexpr (requires { old->builtIn; }) {
            if (!old->builtIn)
                delete old;
        } else {
            delete old;
        }
    }
}

void WriteLinetypes(CArchive& ar, CKorvexCADDoc& doc) {
    std::int32_t n = 0;
    // The count goes ahead of the records, so it is taken in a pass of its own, with the same
    // built-in test as the loop below.
    for (auto it = doc.m_linetypes.begin(); it != doc.m_linetypes.end(); ++it)
        n += it.value()->builtIn ? 0 : 1;
    WriteCount(ar, n);
    int ordinal = 0;
    for (auto it = doc.m_linetypes.begin(); it != doc.m_linetypes.end(); ++it) {
        CLinetype* lt = it.value();
        if (lt->builtIn)
            continue;
        lt->fileIndex = ordinal++;
        WriteNameString(ar, lt->name);
        WriteNameString(ar, lt->description);
        WriteCount(ar, static_cast<std::int32_t>(lt->elements.size()));
        for (double e : lt->elements)
            ar << e;
    }
    // Built-in linetypes are not stored but still get ordinals, right after the stored ones: with
    // two stored they are 2, 3 and 4. ReadLinetypes appends them in this same order, and changing
    // one side alone would make layers and settings point at the wrong linetype.
    LinetypeContinuous()->fileIndex = ordinal;
    LinetypeByBlock()->fileIndex = ordinal + 1;
    LinetypeByLayer()->fileIndex = ordinal + 2;
}

void ReadLinetypes(CArchive& ar, CKorvexCADDoc& doc, CDrawingFileOrdinals& o) {
    const std::int32_t n = ReadCount(ar);
    for (std::int32_t i = 0; i < n; ++i) {
        auto lt = std::make_unique<CLinetype>();
        lt->name = ReadNameString(ar);
        lt->description = ReadNameString(ar);
        const std::int32_t elements = ReadCount(ar);
        for (std::int32_t k = 0; k < elements; ++k)
            lt->AddElement(ar.ReadF64());
        // A copy, because the order in which arguments are evaluated is open: lt could already be
        // moved from when its name is read.
        const CString key = lt->name;
        Enter(doc.m_linetypes, key, std::move(lt), o.linetypes);
    }
    for (CLinetype* builtIn : {LinetypeContinuous(), LinetypeByBlock(), LinetypeByLayer()}) {
        // A stored linetype with a built-in's name gives way to the built-in, and its ordinal then
        // names nothing. The table may also hold the built-in itself already, which must not be
        // deleted.
        if (CLinetype* old = doc.m_linetypes.Find(builtIn->name); old && old != builtIn) {
            Forget(o.linetypes, old);
            delete old;
        }
        builtIn->fileIndex = static_cast<int>(o.linetypes.size());
        o.linetypes.push_back(builtIn);
        doc.m_linetypes.SetAt(builtIn->name, builtIn);
    }
}

// Gives a layer or the settings without a linetype a valid ordinal to write.
CLinetype* LinetypeOrContinuous(CLinetype* lt) {
    return lt ? lt : LinetypeContinuous();
}

void WriteLayers(CArchive& ar, CKorvexCADDoc& doc) {
    WriteCount(ar, doc.m_layers.GetCount());
    int ordinal = 0;
    for (auto it = doc.m_layers.begin(); it != doc.m_layers.end(); ++it) {
        CLayer* layer = it.value();
        // WriteSettings later stores the current layer by this number. The linetype's fileIndex
        // written below was set by WriteLinetypes.
        layer->fileIndex = ordinal++;
        WriteNameString(ar, layer->name);
        ar << layer->flags
           << static_cast<std::int32_t>(LinetypeOrContinuous(layer->linetype)->fileIndex)
           << layer->colorIndex << layer->lineweight;
    }
}

void ReadLayers(CArchive& ar, CKorvexCADDoc& doc, CDrawingFileOrdinals& o) {
    const std::int32_t n = ReadCount(ar);
    for (std::int32_t i = 0; i < n; ++i) {
        auto layer = std::make_unique<CLayer>();
        layer->name = ReadNameString(ar);
        layer->flags = ar.ReadU8();
        // Needs the linetypes read first, built-ins included. A layer that refers to a displaced
        // linetype makes the whole read fail.
        layer->linetype = TableRecord(o.linetypes, ar.ReadI32());
        layer->SetColor(ar.ReadI16());
        layer->lineweight = ar.ReadF64();
        const CString key = layer->name;
        Enter(doc.m_layers, key, std::move(layer), o.layers);
    }
}

void WriteStyles(CArchive& ar, CKorvexCADDoc& doc) {
    WriteCount(ar, doc.m_textStyles.GetCount());
    int ordinal = 0;
    for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it) {
        CTextStyle* s = it.value();
        s->fileIndex = ordinal++;
        WriteNameString(ar, s->name);
        WriteNameString(ar, s->fontName);
        // These two flags take four bytes each, while the settings store gridOn and snapOn in one;
        // ReadStyles and ReadSettings rely on these widths.
        ar << s->height << s->lineSpacing << s->widthFactor << s->obliqueAngle
           << static_cast<std::int32_t>(s->upsideDown) << static_cast<std::int32_t>(s->backwards);
    }
}

void ReadStyles(CArchive& ar, CKorvexCADDoc& doc, CDrawingFileOrdinals& o) {
    const std::int32_t n = ReadCount(ar);
    for (std::int32_t i = 0; i < n; ++i) {
        auto s = std::make_unique<CTextStyle>();
        s->name = ReadNameString(ar);
        s->SetFontName(ReadNameString(ar));
        s->height = ar.ReadF64();
        s->lineSpacing = ar.ReadF64();
        s->widthFactor = ar.ReadF64();
        s->obliqueAngle = ar.ReadF64();
        s->upsideDown = ar.ReadI32();
        s->backwards = ar.ReadI32();
        const CString key = s->name;
        Enter(doc.m_textStyles, key, std::move(s), o.styles);
    }
}

void WriteBlocks(CArchive& ar, CKorvexCADDoc& doc) {
    // Only blocks found by the walk from the drawing's entities are stored, so an unused
    // definition is gone after saving and reopening.
    std::set<CString> referenced;
    // Without blocks nothing can be referenced: no walk over every entity.
    if (!doc.m_blocks.IsEmpty())
        CKorvexCADDoc::CollectReferencedBlocks(doc.GetEntities(), referenced);
    std::int32_t n = 0;
    // Must use the same test as the loop below, or the stored count would not match the blocks
    // that follow.
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
        n += referenced.count(it.key()) ? 1 : 0;
    WriteCount(ar, n);
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it) {
        if (!referenced.count(it.key()))
            continue;
        CBlockDef* def = it.value();
        WriteNameString(ar, def->name);
        WritePoint(ar, def->basePoint);
        WritePoint(ar, def->frameSize);
        def->entities.Serialize(ar);
    }
}

void ReadBlocks(CArchive& ar, CKorvexCADDoc& doc) {
    const std::int32_t n = ReadCount(ar);
    for (std::int32_t i = 0; i < n; ++i) {
        auto def = std::make_unique<CBlockDef>();
        def->name = ReadNameString(ar);
        def->basePoint = ReadPoint(ar);
        def->frameSize = ReadPoint(ar);
        def->entities.Serialize(ar);
        // Blocks are keyed by upper-case name, so "Door" and "DOOR" are one entry and the later
        // definition wins. def keeps ownership until Displace has returned, so an exception there
        // still frees it. Blocks get no ordinals in this file.
        delete doc.m_blocks.Displace(def->name.Upper(), def.get());
        def.release();
    }
}

void WriteSettings(CArchive& ar, CKorvexCADDoc& doc) {
    const CDrawingSettings& s = doc.m_settings;
    for (const CPoint2D& p : {s.limitsMin, s.limitsMax, s.viewOrigin, s.viewSize})
        WritePoint(ar, p);
    // A missing current layer or text style is written as 0, the first record of its table,
    // because the reader refuses negative ordinals.
    ar << s.gridSpacing << s.snapSpacing << s.reserved1 << s.reserved2 << s.linetypeScale
       << static_cast<std::uint8_t>(s.gridOn ? 1 : 0) << static_cast<std::uint8_t>(s.snapOn ? 1 : 0)
       << s.currentColor
       << static_cast<std::int32_t>(LinetypeOrContinuous(s.currentLinetype)->fileIndex)
       << static_cast<std::int32_t>(s.currentLayer ? s.currentLayer->fileIndex : 0)
       << static_cast<std::int32_t>(s.currentTextStyle ? s.currentTextStyle->fileIndex : 0)
       << s.currentLineweight;
}

void ReadSettings(CArchive& ar, CKorvexCADDoc& doc, CDrawingFileOrdinals& o) {
    CDrawingSettings& s = doc.m_settings;
    s.limitsMin = ReadPoint(ar);
    s.limitsMax = ReadPoint(ar);
    s.viewOrigin = ReadPoint(ar);
    s.viewSize = ReadPoint(ar);
    s.gridSpacing = ar.ReadF64();
    s.snapSpacing = ar.ReadF64();
    s.reserved1 = ar.ReadF64();
    s.reserved2 = ar.ReadF64();
    s.linetypeScale = ar.ReadF64();
    s.gridOn = ar.ReadU8() != 0;
    s.snapOn = ar.ReadU8() != 0;
    s.currentColor = ar.ReadI16();
    // The three look-ups need their tables complete, which is why the settings follow them in the
    // file.
    s.currentLinetype = TableRecord(o.linetypes, ar.ReadI32());
    s.currentLayer = TableRecord(o.layers, ar.ReadI32());
    s.currentTextStyle = TableRecord(o.styles, ar.ReadI32());
    s.currentLineweight = ar.ReadF64();
}

// Installs the file's context on the archive for one read or write.
class CFileScope {
public:
    // Keeps the archive's earlier document and context and puts them back in the destructor, so
    // they return even when a read or write throws.
    CFileScope(CArchive& ar, CKorvexCADDoc& doc, CArchiveContext* context)
        : m_ar(ar), m_document(ar.m_pDocument), m_context(ar.m_pContext) {
        ar.m_pDocument = &doc;
        ar.m_pContext = context;
    }
    ~CFileScope() {
        m_ar.m_pDocument = m_document;
        m_ar.m_pContext = m_context;
    }

private:
    CArchive& m_ar;
    void* m_document;
    CArchiveContext* m_context;
};

} // namespace

void WriteDrawing(CArchive& ar, CKorvexCADDoc& doc) {
    // Declared before the scope and so destroyed after it: the archive never points at ordinals
    // that are gone.
    CDrawingFileOrdinals ordinals;
    CFileScope scope(ar, doc, &ordinals);
    ar.Write(kDrawingMagic, sizeof kDrawingMagic);
    WriteLinetypes(ar, doc);
    WriteLayers(ar, doc);
    WriteStyles(ar, doc);
    WriteBlocks(ar, doc);
    WriteSettings(ar, doc);
    doc.GetEntities().Write(ar);
}

void ReadDrawing(CArchive& ar, CKorvexCADDoc& doc) {
    // The document is emptied before the magic is checked, so a failed read does not bring its old
    // contents back. A caller that must keep them reads into a fresh document, as ReadDrawingFile
    // does.
    doc.DeleteContents();
    CDrawingFileOrdinals ordinals;
    CFileScope scope(ar, doc, &ordinals);
    char magic[sizeof kDrawingMagic];
    ar.Read(magic, sizeof magic);
    if (std::memcmp(magic, kDrawingMagic, sizeof magic) != 0)
        Fail();
    // Each step runs inside the document's own change function for that table, in file order,
    // since layers look up linetypes and the settings look up all three.
    doc.ChangeTable(DocTable::linetypes, [&] { ReadLinetypes(ar, doc, ordinals); });
    doc.ChangeTable(DocTable::layers, [&] { ReadLayers(ar, doc, ordinals); });
    doc.ChangeTable(DocTable::textStyles, [&] { ReadStyles(ar, doc, ordinals); });
    doc.ChangeTable(DocTable::blocks, [&] { ReadBlocks(ar, doc); });
    doc.ChangeSettings([&](CDrawingSettings&) { ReadSettings(ar, doc, ordinals); });
    // The entities arrive in a list of their own and join the drawing in one
    // step; what was read before a failure joins it all the same.
    CEntityList loaded(true);
    try {
        loaded.Serialize(ar);
    } catch (...) {
        doc.ReplaceEntities(loaded);
        // Rethrown as it came, so the caller can still tell a broken file from a file error.
        throw;
    }
    doc.ReplaceEntities(loaded);
}

// One entry point for both directions, chosen by the archive's mode.
void SerializeDrawing(CArchive& ar, CKorvexCADDoc& doc) {
    if (ar.IsStoring())
        WriteDrawing(ar, doc);
    else
        ReadDrawing(ar, doc);
}
