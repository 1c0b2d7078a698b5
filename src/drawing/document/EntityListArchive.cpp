// The entity list's part of the drawing file: a checked count, then each
// entity's header and body.
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/DrawingFileOrdinals.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Masks XORed into the second copy of the layer ordinal, linetype ordinal and type in each entity
// header. Writer and reader share them, so changing one makes existing drawing files unreadable.
constexpr std::int32_t kLayerCheck = 0xF0F0;
constexpr std::int32_t kLinetypeCheck = 0x0F0F;
constexpr std::uint8_t kTypeCheck = 0x55;

[[noreturn]] void Fail(CArchiveException::Cause cause) {
    throw CArchiveException(cause);
}

// A negative ordinal, one past the end or one whose record is null throws badIndex, so the result
// is never null. The sign is tested before the cast, which would turn -1 into a huge index.
template <class T> T* Resolve(const std::vector<T*>& records, std::int32_t ordinal) {
    if (ordinal < 0 || static_cast<size_t>(ordinal) >= records.size() || !records[ordinal])
        Fail(CArchiveException::badIndex);
    return records[ordinal];
}

// Inverts the records' fileIndex fields into a vector indexed by ordinal. Negative indices are
// left out and gaps stay null: indices 0 and 3 give four slots with 1 and 2 null. If two records
// share an index, the one met later in the table takes the slot.
template <class Table, class T> void Place(std::vector<T*>& records, const Table& table) {
    for (auto it = table.begin(); it != table.end(); ++it) {
        const int i = it.value()->fileIndex;
        if (i < 0)
            continue;
        if (static_cast<size_t>(i) >= records.size())
            records.resize(static_cast<size_t>(i) + 1, nullptr);
        records[i] = it.value();
    }
}

bool IsSegment(int type) {
    return type == kEntityPolylineSegment || type == kEntityPolylineArcSegment;
}

// Keeps the archive's context for the duration of a list, making one from the
// document when the list is read outside the drawing reader.
class CListScope {
public:
    // A nested list finds the ordinals already installed and only raises their shared depth. The
    // limit applies to loading alone: level 64 is still read, level 65 throws.
    explicit CListScope(CArchive& ar) : m_ar(ar) {
        m_ordinals = CDrawingFileOrdinals::Of(ar);
        if (!m_ordinals) {
            const auto* doc = static_cast<const CKorvexCADDoc*>(ar.m_pDocument);
            if (doc)
                m_own = CDrawingFileOrdinals::FromDocument(*doc);
            m_previous = ar.m_pContext;
            ar.m_pContext = &m_own;
            m_ordinals = &m_own;
            m_installed = true;
        }
        if (++m_ordinals->depth > CDrawingFileOrdinals::kMaxListDepth && ar.IsLoading()) {
            // No destructor runs for an object whose constructor throws, so the depth and the
            // context are put back here first.
            Leave();
            Fail(CArchiveException::badClass);
        }
    }
    ~CListScope() { Leave(); }
    CDrawingFileOrdinals& Ordinals() { return *m_ordinals; }

private:
    void Leave() {
        if (!m_ordinals)
            return;
        --m_ordinals->depth;
        // m_own dies with this scope, so the archive must not keep pointing at it.
        if (m_installed)
            m_ar.m_pContext = m_previous;
        m_ordinals = nullptr;
    }
    CArchive& m_ar;
    CDrawingFileOrdinals m_own;
    CDrawingFileOrdinals* m_ordinals = nullptr;
    CArchiveContext* m_previous = nullptr;
    bool m_installed = false;
};

// Writes the least significant byte first whatever the machine's byte order, and returns the
// position after the value. A 16-bit 0x0102 becomes 02 01.
template <class T> std::uint8_t* PutLE(std::uint8_t* p, T value) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        *p++ = static_cast<std::uint8_t>(v >> (8 * i));
    return p;
}

void StoreEntity(CArchive& ar, CEntity& e) {
    const auto type = static_cast<std::uint8_t>(e.GetTypeCode());
    // The fileIndex values go out as ordinals, so they must already match the records' places in
    // the file. An entity without a layer is written with ordinal 0, one without a linetype as
    // by-layer.
    const std::int32_t layer = e.layer ? e.layer->fileIndex : 0;
    const std::int32_t linetype = (e.linetype ? e.linetype : LinetypeByLayer())->fileIndex;
    std::uint64_t lineweight = 0;
    static_assert(sizeof lineweight == sizeof e.lineweight);
    std::memcpy(&lineweight, &e.lineweight, sizeof lineweight);
    // The header in one piece: drawings hold many small entities.
    std::uint8_t header[30];
    // The fields fill the 30 bytes exactly: 1 + 4 + 4 + 2 + 1 + 2 + 8 + 4 + 4. LoadEntity takes
    // them in the same order, so the two must change together.
    std::uint8_t* p = header;
    p = PutLE(p, type);
    p = PutLE(p, static_cast<std::int32_t>(layer ^ kLayerCheck));
    p = PutLE(p, static_cast<std::int32_t>(linetype ^ kLinetypeCheck));
    p = PutLE(p, static_cast<std::uint16_t>(~static_cast<std::uint16_t>(e.colorIndex)));
    p = PutLE(p, static_cast<std::uint8_t>(type ^ kTypeCheck));
    p = PutLE(p, e.colorIndex);
    p = PutLE(p, lineweight);
    p = PutLE(p, linetype);
    PutLE(p, layer);
    ar.Write(header, sizeof header);
    e.Store(ar);
}

// The reverse of PutLE. p is taken by reference and moves past the value, so the order of the
// calls is the layout of the header.
template <class T> T GetLE(const std::uint8_t*& p) {
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(*p++)
                                                  << (8 * i));
    return static_cast<T>(v);
}

CEntity* LoadEntity(CArchive& ar, CDrawingFileOrdinals& ordinals) {
    std::uint8_t header[30];
    ar.Read(header, sizeof header);
    const std::uint8_t* p = header;
    const auto type = GetLE<std::uint8_t>(p);
    const auto layerCheck = GetLE<std::int32_t>(p);
    const auto linetypeCheck = GetLE<std::int32_t>(p);
    const auto colorCheck = GetLE<std::uint16_t>(p);
    const auto typeCheck = GetLE<std::uint8_t>(p);
    // Type 1, for example, has the check byte 0x54, and 0x54 ^ 0x55 gives 1 again.
    if ((typeCheck ^ kTypeCheck) != type)
        Fail(CArchiveException::badClass);
    const auto color = GetLE<std::int16_t>(p);
    // The check is the colour's bitwise complement: -1 is stored as 0xFFFF with the check 0x0000.
    if (static_cast<std::uint16_t>(~static_cast<std::uint16_t>(color)) != colorCheck)
        Fail(CArchiveException::badClass);
    const auto lineweightBits = GetLE<std::uint64_t>(p);
    double lineweight = 0;
    std::memcpy(&lineweight, &lineweightBits, sizeof lineweight);
    const auto linetypeOrdinal = GetLE<std::int32_t>(p);
    if (linetypeOrdinal != (linetypeCheck ^ kLinetypeCheck))
        Fail(CArchiveException::badClass);
    CLinetype* linetype = Resolve(ordinals.linetypes, linetypeOrdinal);
    const auto layerOrdinal = GetLE<std::int32_t>(p);
    if (layerOrdinal != (layerCheck ^ kLayerCheck))
        Fail(CArchiveException::badClass);
    CLayer* layer = Resolve(ordinals.layers, layerOrdinal);

    // A polyline holds segments and nothing else; a segment lives nowhere else.
    if ((ordinals.ownerType == kEntityPolyline) != IsSegment(type))
        Fail(CArchiveException::badClass);
    // Held by a unique_ptr until the body is read, so an exception from Load destroys the
    // half-read entity.
    std::unique_ptr<CEntity> e(CreateEntity(type));
    if (!e)
        Fail(CArchiveException::badClass);
    e->SetColor(color);
    e->linetype = linetype;
    e->lineweight = lineweight;
    e->layer = layer;

    // While the body loads, this entity's type stands as the owner, which is how entities in its
    // private list are checked against their container. The ordinals are shared by the whole read,
    // so the previous owner goes back on success and on failure alike.
    const int owner = ordinals.ownerType;
    ordinals.ownerType = type;
    try {
        e->Load(ar);
    } catch (...) {
        ordinals.ownerType = owner;
        throw;
    }
    ordinals.ownerType = owner;
    return e.release();
}

} // namespace

// ownerType and depth keep their initial 0, so reading starts at the top level.
CDrawingFileOrdinals CDrawingFileOrdinals::FromDocument(const CKorvexCADDoc& doc) {
    CDrawingFileOrdinals o;
    Place(o.linetypes, doc.m_linetypes);
    Place(o.layers, doc.m_layers);
    Place(o.styles, doc.m_textStyles);
    return o;
}

void CEntityList::Write(CArchive& ar) const {
    CListScope scope(ar);
    const std::int32_t count = GetCount();
    // The count is followed by its complement: 5 goes out as 5 and -6.
    ar << count << static_cast<std::int32_t>(~count);
    for (CEntity* e : *this)
        StoreEntity(ar, *e);
}

void CEntityList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Write(ar);
        return;
    }
    CListScope scope(ar);
    const std::int32_t count = ar.ReadI32();
    // A damaged or negative count is refused before any entity is read.
    if (ar.ReadI32() != ~count || count < 0)
        Fail(CArchiveException::badClass);
    // Entities join the tail as they are read, behind those the list already holds. If one fails,
    // the exception leaves the earlier ones in the list.
    for (std::int32_t i = 0; i < count; ++i)
        AddTail(LoadEntity(ar, scope.Ordinals()));
}
