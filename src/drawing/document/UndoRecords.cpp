/*
 * Holds the changes of an undo step and carries them out in both directions. Entity records keep
 * pointers to entities and their neighbours, settings records keep both states, and table records
 * keep what differs between a snapshot taken before the change and the table after it. The history
 * replays a step's records last to first for undo and first to last for redo, and each one relies
 * on finding the drawing as that order leaves it. What a replay or a change takes out of the
 * drawing belongs to the record until it goes back in. When an object is destroyed or given away,
 * the Repoint functions move the held pointers to its copy.
 */
#include "drawing/document/UndoRecords.h"

#include "core/Archive.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// ---- where entities stand -------------------------------------------------

POSITION CUndoReplay::PositionOf(const CEntity* e) {
    // Records hold entity pointers, not positions, so where an entity stands is looked up at the
    // moment of replay, after the records before it have changed the list.
    return doc.FindEntity(e);
}

// Puts e back in front of next and gives it to the list; the calling record must then give up its
// ownership.
void CUndoReplay::Insert(CEntity* e, const CEntity* next) {
    // It may have left the drawing selected; the selection is empty now.
    e->selected = false;
    // The neighbour must be in the list again by now. Strict replay order sees to that: if B and
    // then its follower C were removed, undo brings C back first and B finds it.
    doc.InsertEntityBefore(PositionOf(next), e);
}

// Takes e out of the list without destroying it, so that the same object, at the same address, can
// go back later. An entity that is not in the list changes nothing.
void CUndoReplay::Detach(CEntity* e) {
    const POSITION pos = PositionOf(e);
    if (!pos)
        return;
    doc.DetachEntity(pos);
}

// Swaps the contents of two entities of the same type and leaves both objects where they are, so
// other records that point at the live one stay right.
void CUndoReplay::Exchange(CEntity& live, CEntity& saved) {
    // One spare is kept for each type code and used again through the whole replay: undoing a
    // change to 100,000 lines clones one line and then only copies.
    std::unique_ptr<CEntity>& spare = m_spares[live.GetTypeCode()];
    if (!spare)
        spare.reset(CloneEntity(live));
    else
        spare->CopyFrom(live);
    // The live state is already in the spare, so it may be overwritten here; saved takes it from
    // there two lines on.
    live.CopyFrom(saved);
    // The saved state may date from a time when the entity was selected, while a replay runs with
    // an empty selection.
    live.selected = false;
    saved.CopyFrom(*spare);
}

// ---- entity sizes and pointers --------------------------------------------

namespace {
// What the heap adds to each block it hands out, about.
constexpr std::size_t kHeapOverhead = 16;
// A list node per entity: the entity pointer and two links.
constexpr std::size_t kNodeBytes = 3 * sizeof(void*) + kHeapOverhead;

// The size of the whole object, which sizeof on the base reference would not give. A type without
// a case is counted as a line: the figure is an estimate that only steers the memory limit.
std::size_t KindBytes(const CEntity& e) {
    switch (e.GetTypeCode()) {
    case kEntityLine:
        return sizeof(CLineEntity);
    case kEntityEllipse:
        return sizeof(CEllipseEntity);
    case kEntityArc:
        return sizeof(CArcEntity);
    case kEntityText:
        return sizeof(CTextEntity);
    case kEntitySolid:
        return sizeof(CSolidEntity);
    case kEntityInsert:
        return sizeof(CInsertEntity);
    case kEntityEllipticalArc:
        return sizeof(CEllipticalArcEntity);
    case kEntityPolyline:
        return sizeof(CPolylineEntity);
    case kEntityPolylineSegment:
        return sizeof(CPolylineSegment);
    case kEntityPolylineArcSegment:
        return sizeof(CPolylineArcSegment);
    default:
        return sizeof(CLineEntity);
    }
}

// Only the address in gone is compared, never followed, because the object may already be
// destroyed. The cast from void* is unchecked: the caller must pair the pointer with the right
// table, so that replacement really is a T.
template <class T> void ReplaceIfEqual(T*& p, const void* gone, void* replacement) {
    if (p == gone)
        p = static_cast<T*>(replacement);
}
} // namespace

// Estimates an entity with its parts, nested ones included. A text of 10 characters adds 20 bytes
// to its object; a reference with 3 parts adds 3 list nodes and the estimate of each part.
std::size_t EntityBytes(const CEntity& e) {
    std::size_t n = KindBytes(e) + kHeapOverhead;
    if (const CTextEntity* text = e.AsText())
        n += static_cast<std::size_t>(text->text.GetLength()) * sizeof(char16_t);
    if (const CInsertEntity* insert = e.AsInsert())
        for (const CEntity* part : insert->entities)
            n += kNodeBytes + EntityBytes(*part);
    return n;
}

// Blocks are named, not pointed at: only the other tables' records are.
void RepointEntityProperties(CEntity& e, DocTable table, const void* gone, void* replacement) {
    switch (table) {
    case DocTable::layers:
        ReplaceIfEqual(e.layer, gone, replacement);
        break;
    case DocTable::linetypes:
        ReplaceIfEqual(e.linetype, gone, replacement);
        break;
    case DocTable::textStyles:
        // Text alone carries a style pointer; other entities have nothing to change for this
        // table, though their parts may.
        if (CTextEntity* text = e.AsText())
            ReplaceIfEqual(text->style, gone, replacement);
        break;
    case DocTable::blocks:
        return;
    }
    // Parts carry layer, linetype and style pointers of their own, so a text nested two references
    // deep is reached too.
    if (CInsertEntity* insert = e.AsInsert())
        for (CEntity* part : insert->entities)
            RepointEntityProperties(*part, table, gone, replacement);
}

// Serves settings that are not the document's live ones: both states in a settings record, and the
// state the history holds while a settings change is still open.
void RepointSettings(CDrawingSettings& s, DocTable table, const void* gone, void* replacement) {
    switch (table) {
    case DocTable::layers:
        ReplaceIfEqual(s.currentLayer, gone, replacement);
        break;
    case DocTable::linetypes:
        ReplaceIfEqual(s.currentLinetype, gone, replacement);
        break;
    case DocTable::textStyles:
        ReplaceIfEqual(s.currentTextStyle, gone, replacement);
        break;
    case DocTable::blocks:
        break;
    }
}

namespace {

// Compares what the two entities write to an archive, so each type's own Store decides which
// numbers count and no comparison per type is needed here. It costs two stores per call.
bool SameBody(CEntity& a, CEntity& b) {
    std::vector<std::uint8_t> x, y;
    {
        CArchive ar(x, CArchive::store);
        a.Store(ar);
        ar.Close();
    }
    {
        CArchive ar(y, CArchive::store);
        b.Store(ar);
        ar.Close();
    }
    return x == y;
}

// Bit for bit, as the file holds them: -0 equals 0 but is another file.
bool Same(double a, double b) {
    // Comparing bits also makes a NaN equal to itself, so an unchanged entity that holds one does
    // not pass for changed.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool Same(const CPoint2D& a, const CPoint2D& b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}

// Both entities hold what the drawing file and the screen take from them:
// their properties, their own numbers and, for a block reference or a
// polyline, each part in turn.
bool SameState(CEntity& a, CEntity& b) {
    // The type codes are compared first because the code below uses b.AsText() and b.AsInsert()
    // without a null check. Layers and linetypes are compared by address, which works because
    // repointing keeps the saved state's pointers up to date.
    if (a.GetTypeCode() != b.GetTypeCode() || a.layer != b.layer || a.linetype != b.linetype ||
        a.colorIndex != b.colorIndex || a.rgb != b.rgb || !Same(a.lineweight, b.lineweight) ||
        a.valid != b.valid)
        return false;
    if (const CTextEntity* t = a.AsText())
        if (t->style != b.AsText()->style)
            return false;
    // Polylines answer AsInsert as well, so they are compared part by part below; an entity
    // without parts is settled by its stored bytes.
    CInsertEntity* i = a.AsInsert();
    if (!i)
        return SameBody(a, b);
    CInsertEntity* j = b.AsInsert();
    if (!(i->blockName == j->blockName) || !Same(i->insertionPoint, j->insertionPoint) ||
        !Same(i->xScale, j->xScale) || !Same(i->yScale, j->yScale) ||
        !Same(i->rotation, j->rotation) || i->entities.GetCount() != j->entities.GetCount())
        return false;
    if (a.GetTypeCode() == kEntityPolyline &&
        static_cast<CPolylineEntity&>(a).closed != static_cast<CPolylineEntity&>(b).closed)
        return false;
    // The counts were found equal above, so q cannot run out before the loop ends.
    POSITION q = j->entities.GetHeadPosition();
    for (CEntity* part : i->entities)
        if (!SameState(*part, *j->entities.GetNext(q)))
            return false;
    return true;
}

// ---- entity records --------------------------------------------------------

class CInsertedRecord : public CUndoRecord {
public:
    // The entity starts out in the drawing and the list owns it. The record owns it only between
    // an undo and the next redo.
    CInsertedRecord(CEntity& e, CEntity* next) : m_entity(&e), m_next(next) {}
    ~CInsertedRecord() override {
        // True when a step is dropped while undone, as when a new change discards the redo steps:
        // nobody else holds the entity then.
        if (m_owned)
            delete m_entity;
    }
    void Undo(CUndoReplay& r) override {
        r.Detach(m_entity);
        m_owned = true;
    }
    void Redo(CUndoReplay& r) override {
        r.Insert(m_entity, m_next);
        m_owned = false;
    }
    // The entity is not counted: the size is taken as the change is recorded, while the entity is
    // part of the drawing.
    std::size_t Bytes() const override { return sizeof(*this); }
    void Repoint(DocTable table, const void* gone, void* replacement) override {
        // While the entity stands in the list it is not the record's to alter; once taken out,
        // nothing but the record can reach it.
        if (m_owned)
            RepointEntityProperties(*m_entity, table, gone, replacement);
    }
    void RepointEntity(const CEntity* gone, CEntity* replacement) override {
        ReplaceIfEqual(m_entity, gone, replacement);
        ReplaceIfEqual(m_next, gone, replacement);
    }

private:
    CEntity* m_entity;
    CEntity* m_next;
    bool m_owned = false;
};

// Remembers the follower on both sides of the move. Moving B before D in A B C D gives A C B D,
// with C as the old follower and D as the new one; undo takes B out and puts it before C again.
class CMovedRecord : public CUndoRecord {
public:
    CMovedRecord(CEntity& e, CEntity* oldNext, CEntity* newNext)
        : m_entity(&e), m_oldNext(oldNext), m_newNext(newNext) {}
    void Undo(CUndoReplay& r) override { MoveBefore(r, m_oldNext); }
    void Redo(CUndoReplay& r) override { MoveBefore(r, m_newNext); }
    std::size_t Bytes() const override { return sizeof(*this); }
    void RepointEntity(const CEntity* gone, CEntity* replacement) override {
        ReplaceIfEqual(m_entity, gone, replacement);
        ReplaceIfEqual(m_oldNext, gone, replacement);
        ReplaceIfEqual(m_newNext, gone, replacement);
    }

private:
    void MoveBefore(CUndoReplay& r, CEntity* next) {
        // Out and in again within one call, so the record never owns the entity and needs no
        // destructor.
        r.Detach(m_entity);
        r.Insert(m_entity, next);
    }
    CEntity* m_entity;
    CEntity* m_oldNext;
    CEntity* m_newNext;
};

// Keeps one other state of the entity, not two. After undo the saved object holds the state after
// the change, after redo the one before it, so the same exchange serves both directions.
class CChangedRecord : public CUndoRecord {
public:
    // Takes ownership of before, which must be a separate object of the same type as e.
    CChangedRecord(CEntity& e, CEntity* before) : m_entity(&e), m_saved(before) {}
    void Undo(CUndoReplay& r) override { Exchange(r); }
    void Redo(CUndoReplay& r) override { Exchange(r); }
    // The extra overhead is for the record's own block. DropUnchanged takes this same figure off
    // the open step's total, so it must not change between recording and the step's end.
    std::size_t Bytes() const override {
        return sizeof(*this) + kHeapOverhead + EntityBytes(*m_saved);
    }
    // Asked as the step closes, when the live entity holds the final state: a line moved away and
    // back to exactly the same numbers leaves no record.
    bool ChangesNothing() const override { return SameState(*m_entity, *m_saved); }
    void Repoint(DocTable table, const void* gone, void* replacement) override {
        RepointEntityProperties(*m_saved, table, gone, replacement);
    }
    void RepointEntity(const CEntity* gone, CEntity* replacement) override {
        ReplaceIfEqual(m_entity, gone, replacement);
    }

private:
    void Exchange(CUndoReplay& r) {
        // Going through the document lets its observers hear of the change; the history hears it
        // as well but records nothing while it replays.
        r.doc.ChangeEntity(m_entity, [&](CEntity& e) { r.Exchange(e, *m_saved); });
    }
    CEntity* m_entity;
    std::unique_ptr<CEntity> m_saved;
};

// ---- settings ------------------------------------------------------------

bool SameExceptView(const CDrawingSettings& a, const CDrawingSettings& b) {
    // Compares each setting except the view's origin and size. A setting added to the structure
    // must be added here too, or a change to it alone would make no record.
    return a.limitsMin == b.limitsMin && a.limitsMax == b.limitsMax &&
           a.gridSpacing == b.gridSpacing && a.snapSpacing == b.snapSpacing &&
           a.reserved1 == b.reserved1 && a.reserved2 == b.reserved2 && a.gridOn == b.gridOn &&
           a.snapOn == b.snapOn && a.objectSnapOn == b.objectSnapOn &&
           a.intersectionSnapOn == b.intersectionSnapOn && a.linetypeScale == b.linetypeScale &&
           a.currentColor == b.currentColor && a.currentLinetype == b.currentLinetype &&
           a.currentLayer == b.currentLayer && a.currentLineweight == b.currentLineweight &&
           a.currentTextStyle == b.currentTextStyle;
}

class CSettingsRecord : public CUndoRecord {
public:
    CSettingsRecord(const CDrawingSettings& before, const CDrawingSettings& after)
        : m_before(before), m_after(after) {}
    void Undo(CUndoReplay& r) override { Apply(r, m_before); }
    void Redo(CUndoReplay& r) override { Apply(r, m_after); }
    std::size_t Bytes() const override { return sizeof(*this); }
    // Either state may be applied later, so a layer, linetype or text style that is gone must be
    // replaced in both.
    void Repoint(DocTable table, const void* gone, void* replacement) override {
        RepointSettings(m_before, table, gone, replacement);
        RepointSettings(m_after, table, gone, replacement);
    }

private:
    // The view window stays where the user has it now.
    static void Apply(CUndoReplay& r, const CDrawingSettings& to) {
        r.doc.ChangeSettings([&](CDrawingSettings& s) {
            // Read before the assignment below overwrites them with the window stored in the
            // record.
            const CPoint2D origin = s.viewOrigin, size = s.viewSize;
            s = to;
            s.viewOrigin = origin;
            s.viewSize = size;
        });
    }
    CDrawingSettings m_before;
    CDrawingSettings m_after;
};
} // namespace

std::unique_ptr<CUndoRecord> MakeInsertedRecord(CEntity& e, CEntity* next) {
    return std::make_unique<CInsertedRecord>(e, next);
}

// Returns the concrete type because the history must still tell the record whether it keeps the
// entity itself or a copy of it.
std::unique_ptr<CRemovedRecord> MakeRemovedRecord(CEntity& e, CEntity* next) {
    return std::make_unique<CRemovedRecord>(e, next);
}

std::unique_ptr<CUndoRecord> MakeMovedRecord(CEntity& e, CEntity* oldNext, CEntity* newNext) {
    return std::make_unique<CMovedRecord>(e, oldNext, newNext);
}

// The record takes over before; the caller must not delete it.
std::unique_ptr<CUndoRecord> MakeChangedRecord(CEntity& e, CEntity* before) {
    return std::make_unique<CChangedRecord>(e, before);
}

bool ViewMoved(const CDrawingSettings& a, const CDrawingSettings& b) {
    return !(a.viewOrigin == b.viewOrigin) || !(a.viewSize == b.viewSize);
}

// Null when nothing but the view window differs; the history then adds no record, though the move
// itself still marks the drawing changed.
std::unique_ptr<CUndoRecord> MakeSettingsRecord(const CDrawingSettings& before,
                                                const CDrawingSettings& after) {
    if (SameExceptView(before, after))
        return nullptr;
    return std::make_unique<CSettingsRecord>(before, after);
}

// The reverse of an insertion: the entity is the record's while the removal stands and the list's
// after an undo. A removal step dropped as the oldest destroys its entity here.
CRemovedRecord::~CRemovedRecord() {
    if (m_owned)
        delete m_entity;
}

// For an entity whose caller keeps the original. It must run while the original is still alive,
// and the history must then point its other records at the returned copy, since those may name the
// original as their entity or neighbour.
CEntity* CRemovedRecord::TakeCopy() {
    CEntity* original = m_entity;
    m_entity = CloneEntity(*original);
    m_entity->selected = false;
    m_owned = true;
    return m_entity;
}

void CRemovedRecord::Undo(CUndoReplay& r) {
    r.Insert(m_entity, m_next);
    m_owned = false;
}

void CRemovedRecord::Redo(CUndoReplay& r) {
    r.Detach(m_entity);
    m_owned = true;
}

// Counts the entity, unlike an insertion, because the history keeps it alive after it has left the
// drawing.
std::size_t CRemovedRecord::Bytes() const {
    return sizeof(*this) + EntityBytes(*m_entity);
}

void CRemovedRecord::Repoint(DocTable table, const void* gone, void* replacement) {
    if (m_owned)
        RepointEntityProperties(*m_entity, table, gone, replacement);
}

void CRemovedRecord::RepointEntity(const CEntity* gone, CEntity* replacement) {
    if (m_entity != replacement)
        ReplaceIfEqual(m_entity, gone, replacement);
    // The neighbour may be the entity that was given away: undo must then look for the copy, as
    // the original will not return to the list.
    ReplaceIfEqual(m_next, gone, replacement);
}

// ---- tables ----------------------------------------------------------------

namespace {

// Compares the raw bytes, so boxes that hold the same NaN count as equal. A difference in bits
// alone, such as -0 against 0, costs no more than an extra entry.
bool SameBox(const CBox2D& a, const CBox2D& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Block contents change in their properties (a layer deleted, a block
// renamed) or as a whole: what the entities point at and where they lie tell.
bool SameEntity(const CEntity& a, const CEntity& b) {
    // Equal type codes, tested first, let the code below use b's text and insert views without a
    // null check.
    if (a.GetTypeCode() != b.GetTypeCode() || a.layer != b.layer || a.linetype != b.linetype ||
        a.colorIndex != b.colorIndex || a.lineweight != b.lineweight || a.valid != b.valid ||
        !SameBox(a.GetSnapExtents(), b.GetSnapExtents()))
        return false;
    if (const CTextEntity* t = a.AsText()) {
        const CTextEntity* u = b.AsText();
        if (t->style != u->style || !(t->text == u->text) || t->height != u->height)
            return false;
    }
    if (const CInsertEntity* i = a.AsInsert()) {
        const CInsertEntity* j = b.AsInsert();
        if (!(i->blockName == j->blockName) || i->entities.GetCount() != j->entities.GetCount())
            return false;
        POSITION q = j->entities.GetHeadPosition();
        for (const CEntity* part : i->entities)
            if (!SameEntity(*part, *j->entities.GetNext(q)))
                return false;
    }
    return true;
}

// The Traits structs give the two templates below what differs from table to table: where it lives
// and how its records are copied, compared, swapped, repointed and measured.
struct LayerTraits {
    using Table = CLayerTable;
    using Record = CLayer;
    static Table& Of(CKorvexCADDoc& d) { return d.m_layers; }
    static Record* Copy(const Record& r) { return new CLayer(r); }
    static bool Same(const Record& a, const Record& b) {
        return a.name == b.name && a.flags == b.flags && a.linetype == b.linetype &&
               a.colorIndex == b.colorIndex && a.rgb == b.rgb && a.lineweight == b.lineweight;
    }
    // Swaps the fields and leaves the objects in place, so entities that point at the layer need
    // no change when it is undone.
    static void Exchange(Record& a, Record& b) {
        std::swap(a.name, b.name);
        std::swap(a.flags, b.flags);
        std::swap(a.linetype, b.linetype);
        std::swap(a.colorIndex, b.colorIndex);
        std::swap(a.rgb, b.rgb);
        std::swap(a.lineweight, b.lineweight);
    }
    // A layer's one pointer into another table is its linetype, so changes to the other tables
    // pass it by.
    static void Repoint(Record& r, DocTable table, const void* gone, void* replacement) {
        if (table == DocTable::linetypes)
            ReplaceIfEqual(r.linetype, gone, replacement);
    }
    static std::size_t Bytes(const Record& r) {
        return sizeof(r) + static_cast<std::size_t>(r.name.GetLength()) * 2;
    }
};

struct LinetypeTraits {
    using Table = CLinetypeTable;
    using Record = CLinetype;
    static Table& Of(CKorvexCADDoc& d) { return d.m_linetypes; }
    static Record* Copy(const Record& r) { return new CLinetype(r); }
    static bool Same(const Record& a, const Record& b) {
        return a.name == b.name && a.description == b.description && a.elements == b.elements;
    }
    static void Exchange(Record& a, Record& b) {
        std::swap(a.name, b.name);
        std::swap(a.description, b.description);
        std::swap(a.elements, b.elements);
        // Goes with the elements, so that a linetype never has the gap of one state and the
        // elements of the other.
        std::swap(a.maxGap, b.maxGap);
    }
    static void Repoint(Record&, DocTable, const void*, void*) {}
    static std::size_t Bytes(const Record& r) {
        return sizeof(r) + r.elements.size() * sizeof(double) +
               static_cast<std::size_t>(r.name.GetLength() + r.description.GetLength()) * 2;
    }
};

struct TextStyleTraits {
    using Table = CTextStyleTable;
    using Record = CTextStyle;
    static Table& Of(CKorvexCADDoc& d) { return d.m_textStyles; }
    // The copy constructor leaves the spacing to the font; assignment takes it.
    static Record* Copy(const Record& r) {
        auto* copy = new CTextStyle(r);
        *copy = r;
        return copy;
    }
    static bool Same(const Record& a, const Record& b) {
        return a.name == b.name && a.height == b.height && a.widthFactor == b.widthFactor &&
               a.obliqueAngle == b.obliqueAngle && a.upsideDown == b.upsideDown &&
               a.backwards == b.backwards && a.fontName == b.fontName;
    }
    // The style's own assignment keeps glyphs where the font stays.
    static void Exchange(Record& a, Record& b) {
        CTextStyle now(a);
        // The constructor alone would leave the spacing to the font, as in Copy; this assignment
        // brings it over before a is overwritten.
        now = a;
        a = b;
        b = now;
    }
    static void Repoint(Record&, DocTable, const void*, void*) {}
    static std::size_t Bytes(const Record& r) { return sizeof(r); }
};

struct BlockTraits {
    using Table = CBlockTable;
    using Record = CBlockDef;
    static Table& Of(CKorvexCADDoc& d) { return d.m_blocks; }
    // Copies the block's entities along with its fields, so a snapshot of this table costs as much
    // as the contents of all blocks together, however small the change.
    static Record* Copy(const Record& r) {
        auto* copy = new CBlockDef(r.name, r.basePoint, r.frameSize);
        copy->entities.CopyAllFrom(r.entities);
        return copy;
    }
    static bool Same(const Record& a, const Record& b) {
        if (!(a.name == b.name) || !(a.basePoint == b.basePoint) || !(a.frameSize == b.frameSize) ||
            a.entities.GetCount() != b.entities.GetCount())
            return false;
        POSITION q = b.entities.GetHeadPosition();
        for (const CEntity* e : a.entities)
            if (!SameEntity(*e, *b.entities.GetNext(q)))
                return false;
        return true;
    }
    // The entity lists change places through a third one, which is empty again at the end;
    // entities are handed over, not cloned.
    static void Exchange(Record& a, Record& b) {
        std::swap(a.name, b.name);
        std::swap(a.basePoint, b.basePoint);
        std::swap(a.frameSize, b.frameSize);
        CEntityList held(true);
        held.MoveAllFrom(a.entities);
        a.entities.MoveAllFrom(b.entities);
        b.entities.MoveAllFrom(held);
    }
    // The block's own fields point at no table record, but the entities inside it do.
    static void Repoint(Record& r, DocTable table, const void* gone, void* replacement) {
        for (CEntity* e : r.entities)
            RepointEntityProperties(*e, table, gone, replacement);
    }
    static std::size_t Bytes(const Record& r) {
        std::size_t n = sizeof(r);
        for (const CEntity* e : r.entities)
            n += kNodeBytes + EntityBytes(*e);
        return n;
    }
};

// The records of one table change. A removed or renamed record goes back to
// its place in the table's iteration order: before the key that followed it.
template <class Traits> class CTableRecord : public CUndoRecord {
public:
    using Record = typename Traits::Record;
    enum class Kind { added, removed, changed };
    // One difference between the table before and after. An added record has no before values, a
    // removed one no after values, and a changed one has both.
    struct Entry {
        Kind kind;
        // The record in the table (added, changed) or the one to put back (removed).
        Record* record;
        // A changed record's other state.
        std::unique_ptr<Record> saved;
        CString beforeKey, afterKey;
        std::optional<CString> beforeFollower, afterFollower;
        // Places in the table's iteration order, counted from 0; they only decide the order in
        // which records go back.
        std::size_t beforeOrder = 0, afterOrder = 0;
        // Out of the table now, so the record's to destroy.
        bool owned = false;
        // A renamed record must leave the table and come back under its other key; one changed
        // under the same key is altered where it stands.
        bool Renamed() const { return kind == Kind::changed && !(beforeKey == afterKey); }
    };

    CTableRecord(CKorvexCADDoc& doc, DocTable table) : m_doc(doc), m_table(table) {}
    // What is owned depends on the side the step is on: removed records while it is done, added
    // ones while it is undone.
    ~CTableRecord() override {
        for (Entry& e : m_entries)
            if (e.owned)
                delete e.record;
    }
    std::vector<Entry>& Entries() { return m_entries; }

    void Undo(CUndoReplay&) override { Apply(true); }
    void Redo(CUndoReplay&) override { Apply(false); }
    // An added record counts as its entry alone, since the table holds it when the change is
    // recorded; the other kinds add the copy they keep.
    std::size_t Bytes() const override {
        std::size_t n = sizeof(*this);
        for (const Entry& e : m_entries) {
            n += sizeof(Entry);
            if (e.saved)
                n += Traits::Bytes(*e.saved);
            else if (e.kind == Kind::removed)
                n += Traits::Bytes(*e.record);
        }
        return n;
    }
    void Repoint(DocTable table, const void* gone, void* replacement) override {
        for (Entry& e : m_entries) {
            // An entry names its record as long as the record lives: one of an
            // earlier step may be the very record destroyed now.
            if (table == m_table)
                ReplaceIfEqual(e.record, gone, replacement);
            if (e.saved)
                Traits::Repoint(*e.saved, table, gone, replacement);
            // A record out of the table is reached only from here, so its pointers into other
            // tables must be followed up here.
            if (e.owned)
                Traits::Repoint(*e.record, table, gone, replacement);
        }
    }

private:
    // Undo takes the table from its state after the change to the one before.
    void Apply(bool undo) {
        // Works in three passes: keys out, contents swapped, keys in. Since all the old keys are
        // out before a new one goes in, two layers that traded names, A to B and B to A, do not
        // collide.
        auto& table = Traits::Of(m_doc);
        m_doc.ChangeTable(m_table, [&] {
            const Kind leaving = undo ? Kind::added : Kind::removed;
            for (Entry& e : m_entries) {
                // The key to take out is the one the table has now: the after key on undo, the
                // before key on redo.
                if (e.kind == leaving || e.Renamed())
                    table.RemoveKey(undo ? e.afterKey : e.beforeKey);
                if (e.kind == leaving)
                    e.owned = true;
            }
            // Swaps names along with the other fields, so a renamed record carries the right name
            // before it goes back in under that key.
            for (Entry& e : m_entries)
                if (e.kind == Kind::changed)
                    Traits::Exchange(*e.record, *e.saved);
            // Last in the order first, so that each one's follower is back.
            std::vector<Entry*> coming;
            const Kind arriving = undo ? Kind::removed : Kind::added;
            for (Entry& e : m_entries)
                if (e.kind == arriving || e.Renamed())
                    coming.push_back(&e);
            // If B and C were deleted from A B C D, undo puts C (order 2) before D first, and then
            // B (order 1) before C. The other way round, B would look for a C that is not there
            // yet.
            std::sort(coming.begin(), coming.end(), [undo](const Entry* a, const Entry* b) {
                return undo ? a->beforeOrder > b->beforeOrder : a->afterOrder > b->afterOrder;
            });
            for (Entry* e : coming) {
                table.InsertBefore(undo ? e->beforeKey : e->afterKey, e->record,
                                   undo ? e->beforeFollower : e->afterFollower);
                // The table holds the record again; left set, the flag would have the destructor
                // delete a live record.
                e->owned = false;
            }
        });
    }

    CKorvexCADDoc& m_doc;
    DocTable m_table;
    std::vector<Entry> m_entries;
};

template <class Traits> struct CTypedSnapshot : CTableSnapshot {
    using Record = typename Traits::Record;
    // The address identifies the record when the change ends. The copy is needed because by then
    // the original may be altered or destroyed.
    struct Before {
        CString key;
        Record* record;
        std::unique_ptr<Record> copy;
        std::optional<CString> follower;
    };

    // Copies the whole table, as it is not known yet which records the change will touch.
    CTypedSnapshot(CKorvexCADDoc& d, DocTable t) : doc(d) {
        table = t;
        const auto& map = Traits::Of(doc);
        for (auto it = map.begin(); it != map.end(); ++it)
            before.push_back(Before{it.key(), it.value(),
                                    std::unique_ptr<Record>(Traits::Copy(*it.value())),
                                    map.FollowerOf(it.key())});
    }

    // Matches records by address, not by key, so a rename is one changed entry and not a removal
    // with an addition. With L1 and L2 before, and L1 renamed to X, L2 deleted and L3 new after,
    // it yields one changed, one removed and one added entry. Null means no difference; gone pairs
    // each destroyed record with its copy.
    std::unique_ptr<CUndoRecord> Finish(std::vector<std::pair<const void*, void*>>& gone) override {
        using Rec = CTableRecord<Traits>;
        using Kind = typename Rec::Kind;
        auto record = std::make_unique<Rec>(doc, table);
        const auto& map = Traits::Of(doc);
        struct After {
            CString key;
            std::size_t order;
        };
        std::unordered_map<const Record*, After> after;
        std::size_t order = 0;
        for (auto it = map.begin(); it != map.end(); ++it)
            after.emplace(it.value(), After{it.key(), order++});
        std::size_t index = 0;
        for (Before& b : before) {
            const std::size_t beforeOrder = index++;
            auto found = after.find(b.record);
            typename Rec::Entry entry{};
            entry.beforeKey = b.key;
            entry.beforeFollower = b.follower;
            entry.beforeOrder = beforeOrder;
            if (found == after.end()) {
                // Gone from the table, and destroyed: the copy stands for it.
                entry.kind = Kind::removed;
                // The raw pointer takes over the copy, and owned must be set with it or the copy
                // would never be freed.
                entry.record = b.copy.release();
                entry.owned = true;
                // b.record is used as a bare address, since the object behind it no longer exists.
                // The history replaces that address wherever it still holds it.
                gone.emplace_back(b.record, entry.record);
                record->Entries().push_back(std::move(entry));
                continue;
            }
            // Copied out because the erase below ends the life of the element found points at.
            // Whatever is left in the map after this loop is new in the table.
            const After a = found->second;
            after.erase(found);
            if (a.key == b.key && Traits::Same(*b.copy, *b.record))
                continue;
            entry.kind = Kind::changed;
            entry.record = b.record;
            entry.saved = std::move(b.copy);
            entry.afterKey = a.key;
            entry.afterFollower = map.FollowerOf(a.key);
            entry.afterOrder = a.order;
            record->Entries().push_back(std::move(entry));
        }
        // The hash map yields these in no particular order, which does no harm: Apply sorts by
        // afterOrder before it inserts.
        for (auto& [r, a] : after) {
            typename Rec::Entry entry{};
            entry.kind = Kind::added;
            entry.record = const_cast<Record*>(r);
            entry.afterKey = a.key;
            entry.afterFollower = map.FollowerOf(a.key);
            entry.afterOrder = a.order;
            record->Entries().push_back(std::move(entry));
        }
        if (record->Entries().empty())
            return nullptr;
        return record;
    }

    // For a change still open on this table while a record of another is destroyed: the copied
    // layers, for example, may name a linetype that is now gone. The live records are left alone.
    void Repoint(DocTable other, const void* gone, void* replacement) override {
        for (Before& b : before)
            Traits::Repoint(*b.copy, other, gone, replacement);
    }

    CKorvexCADDoc& doc;
    std::vector<Before> before;
};

} // namespace

// Picks the traits by table. A new table needs a traits struct and a case here before its changes
// can be undone.
std::unique_ptr<CTableSnapshot> TakeTableSnapshot(CKorvexCADDoc& doc, DocTable table) {
    switch (table) {
    case DocTable::layers:
        return std::make_unique<CTypedSnapshot<LayerTraits>>(doc, table);
    case DocTable::linetypes:
        return std::make_unique<CTypedSnapshot<LinetypeTraits>>(doc, table);
    case DocTable::textStyles:
        return std::make_unique<CTypedSnapshot<TextStyleTraits>>(doc, table);
    case DocTable::blocks:
        return std::make_unique<CTypedSnapshot<BlockTraits>>(doc, table);
    }
    return nullptr;
}
