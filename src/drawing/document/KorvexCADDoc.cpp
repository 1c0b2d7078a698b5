/*
 * Carries out edits of a drawing as steps that observers hear of, so that the spatial index,
 * cached bounds, undo history and view pictures follow the entity list. An insertion links the
 * entity, stores its node, gives it a drawing-order key and then tells the observers; a removal
 * tells them first, while the entity is still linked. Insertions and moves wait for a background
 * index build before touching list or keys. Picking takes candidates from the index and applies
 * the same rule as a full scan. Layer and block operations recurse through nested references,
 * changing the drawing's entities inside ChangeEntity and the definitions inside ChangeTable.
 */
#include "drawing/document/KorvexCADDoc.h"

#include "drawing/document/UndoRecords.h"
#include "drawing/document/index/DrawOrder.h"

#include "drawing/model/InsertEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Rotation2D.h"
#include "geometry/Transform2D.h"

#include <algorithm>
#include <cmath>

CKorvexCADDoc::~CKorvexCADDoc() {
    // Runs while the members still exist: the observers told by DeleteContents include members of
    // this object, which are destroyed only after this body.
    DeleteContents();
}

BOOL CKorvexCADDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;

    // The layer and the text style are entered in their tables before the settings are pointed at
    // them below.
    auto* zero = new CLayer("0", 0, LinetypeContinuous(), 7, kLineweightDefault);
    ChangeTable(DocTable::layers, [&] { m_layers.SetAt(zero->name, zero); });

    ChangeTable(DocTable::linetypes, [&] {
        for (CLinetype* lt : {LinetypeContinuous(), LinetypeByBlock(), LinetypeByLayer()})
            m_linetypes.SetAt(lt->name, lt);
    });

    auto* standard = new CTextStyle("STANDARD", "TXT", 0.0, 1.0, 0.0, false, false);
    ChangeTable(DocTable::textStyles, [&] { m_textStyles.SetAt(standard->name, standard); });
    ChangeSettings([&](CDrawingSettings& s) {
        s.currentLayer = zero;
        s.currentTextStyle = standard;
    });

    DropBackBuffers();
    // Nothing of the new drawing is to be taken back.
    m_history.Clear();
    // After Clear, so that the state known as clean is the empty history of the new drawing.
    m_history.MarkClean();
    return TRUE;
}

void CKorvexCADDoc::SetModifiedFlag(BOOL modified) {
    CDocument::SetModifiedFlag(modified);
    if (!modified)
        m_history.MarkClean();
}

// Goes from what points to what is pointed at: the selection lists entities, entities and settings
// point at layers and styles, and layers point at linetypes. Deleting the tables first would leave
// those pointers dangling while observers are being told.
void CKorvexCADDoc::DeleteContents() {
    m_selection.RemoveAll();
    BeginReplace();
    m_entities.DeleteAll();
    EndReplace();
    ChangeSettings([](CDrawingSettings& s) { s.Reset(); });
    ChangeTable(DocTable::layers, [&] { m_layers.DeleteAll(); });
    ChangeTable(DocTable::linetypes, [&] { m_linetypes.DeleteAll(); });
    ChangeTable(DocTable::textStyles, [&] { m_textStyles.DeleteAll(); });
    ChangeTable(DocTable::blocks, [&] { m_blocks.DeleteAll(); });
}

// GetNext advances the local copy of pos, so the caller's position stays as it was. pos must not
// be null; for the tail the result is null, which observers read as "nothing after it".
CEntity* CKorvexCADDoc::NextOf(POSITION pos) const {
    m_entities.GetNext(pos);
    return pos ? m_entities.GetAt(pos) : nullptr;
}

// The entity must already be linked at pos, because its key follows from its place in the list.
// Making room for that key can change the keys of other entities too, and the index is then told
// which run of them changed.
void CKorvexCADDoc::Renumbered(POSITION pos) {
    const CDrawOrder::Renumbered r = CDrawOrder::NumberInserted(m_entities, pos);
    // The index keeps each entity's key beside its box.
    if (r.count > 0)
        m_index.OnOrderRenumbered(m_entities, r.first, r.count, m_entities.GetAt(pos));
}

POSITION CKorvexCADDoc::AppendEntity(CEntity* e) {
    return InsertEntityBefore(nullptr, e);
}

POSITION CKorvexCADDoc::InsertEntityBefore(POSITION next, CEntity* e) {
    // A build of the index on its own thread reads the list and the keys.
    m_index.Settle();
    const POSITION pos = next ? m_entities.InsertBefore(next, e) : m_entities.AddTail(e);
    // Node and key are set before the observers are told, so that FindEntity and drawOrder already
    // hold for the new entity when they look at it.
    e->listPlace.node = pos;
    Renumbered(pos);
    CEntity* after = NextOf(pos);
    Tell([&](CDocumentObserver& o) { o.OnEntityInserted(*e, after); });
    return pos;
}

// Unlike RemoveEntityAt, this tells the history that the entity has gone to a new owner, the
// caller, instead of asking it to keep the entity.
CEntity* CKorvexCADDoc::DetachEntity(POSITION pos) {
    CEntity* e = Unlink(pos);
    m_history.Detached(e);
    return e;
}

CEntity* CKorvexCADDoc::Unlink(POSITION pos) {
    CEntity* e = m_entities.GetAt(pos);
    CEntity* after = NextOf(pos);
    // Told before the removal: observers can still read the entity and the one after it, which
    // together describe where it stood.
    Tell([&](CDocumentObserver& o) { o.OnEntityRemoving(*e, after); });
    m_entities.RemoveAt(pos);
    // A null node is how FindEntity reports that an entity is in no drawing.
    e->listPlace.node = nullptr;
    // A detached entity must never stay behind in the selection.
    if (!m_selection.IsEmpty())
        while (POSITION s = m_selection.Find(e))
            m_selection.RemoveAt(s);
    return e;
}

// The move is told as one event, with the old and the new follower. In a list A, B, C, bringing A
// forward gives B, C, A and tells (A, B, null). An entity already at the tail returns early and
// nothing is told.
POSITION CKorvexCADDoc::BringToFront(POSITION pos) {
    m_index.Settle();
    CEntity* e = m_entities.GetAt(pos);
    CEntity* oldNext = NextOf(pos);
    if (!oldNext)
        return pos;
    m_entities.RemoveAt(pos);
    const POSITION moved = m_entities.AddTail(e);
    // The old position died with RemoveAt; without this FindEntity would hand out a dead node.
    e->listPlace.node = moved;
    Renumbered(moved);
    Tell([&](CDocumentObserver& o) { o.OnEntityMoved(*e, oldNext, nullptr); });
    return moved;
}

// The mirror of BringToFront: in A, B, C, sending C back gives C, A, B and tells (C, null, A).
// Being the head already ends it before anything is told.
POSITION CKorvexCADDoc::SendToBack(POSITION pos) {
    m_index.Settle();
    CEntity* e = m_entities.GetAt(pos);
    if (pos == m_entities.GetHeadPosition())
        return pos;
    CEntity* oldNext = NextOf(pos);
    // Read before the move, since afterwards the head is e itself and the former head is its new
    // follower.
    CEntity* head = m_entities.GetHead();
    m_entities.RemoveAt(pos);
    const POSITION moved = m_entities.AddHead(e);
    e->listPlace.node = moved;
    Renumbered(moved);
    Tell([&](CDocumentObserver& o) { o.OnEntityMoved(*e, oldNext, head); });
    return moved;
}

CEntity* CKorvexCADDoc::ReplaceEntityAt(POSITION pos, CEntity* replacement) {
    // The follower is looked up before the detach, which makes pos invalid. If the old entity was
    // the tail, next becomes null and the replacement is appended, so the place is kept there too.
    POSITION next = pos;
    m_entities.GetNext(next);
    CEntity* old = DetachEntity(pos);
    InsertEntityBefore(next, replacement);
    return old;
}

void CKorvexCADDoc::BeginEntityChange(CEntity* e) {
    Tell([&](CDocumentObserver& o) { o.OnEntityChanging(*e); });
}

void CKorvexCADDoc::EndEntityChange(CEntity* e) {
    Tell([&](CDocumentObserver& o) { o.OnEntityChanged(*e); });
}

// Opens a change of the whole list and must be paired with EndReplace. Observers are told while
// the old entities are still there to be read; single insertions and removals are not told in
// between.
void CKorvexCADDoc::BeginReplace() {
    Tell([](CDocumentObserver& o) { o.OnEntitiesReplacing(); });
    // What leaves the list now must not keep a node of it.
    for (CEntity* e : m_entities)
        e->listPlace.node = nullptr;
}

void CKorvexCADDoc::EndReplace() {
    // Each entity's node and its key (CDrawOrder::NumberAll's) in one walk.
    CDrawOrder::CEvenKeys keys(static_cast<std::size_t>(m_entities.GetCount()));
    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CEntity* e = m_entities.GetNext(pos);
        e->listPlace.node = at;
        e->drawOrder = keys.Next();
    }
    Tell([](CDocumentObserver& o) { o.OnEntitiesReplaced(); });
}

void CKorvexCADDoc::ReplaceEntities(CEntityList& fresh) {
    m_selection.RemoveAll();
    // The old entities are destroyed only after this call, so the observers have heard of the
    // replacement while those were still alive.
    BeginReplace();
    m_entities.DeleteAll();
    m_entities.MoveAllFrom(fresh);
    EndReplace();
}

// The entities leave alive, with their nodes cleared by BeginReplace. EndReplace then walks an
// empty list and just tells the observers.
void CKorvexCADDoc::ReleaseEntities(CEntityList& into) {
    m_selection.RemoveAll();
    BeginReplace();
    into.MoveAllFrom(m_entities);
    EndReplace();
}

void CKorvexCADDoc::BeginTableChange(DocTable table) {
    Tell([&](CDocumentObserver& o) { o.OnTableChanging(table); });
}

void CKorvexCADDoc::EndTableChange(DocTable table) {
    Tell([&](CDocumentObserver& o) { o.OnTableChanged(table); });
}

// Settings changes can nest, and only the outermost start takes the snapshot. With two nested
// changes the depth goes 1, 2, 1, 0, and the comparison is made once, at 0, against the state
// before the first.
void CKorvexCADDoc::CBackBufferObserver::OnSettingsChanging() {
    if (m_settingsDepth++ == 0)
        m_before = m_doc.m_settings;
}

void CKorvexCADDoc::CBackBufferObserver::OnSettingsChanged() {
    // A change told without its start drops the pictures, as any change may.
    if (m_settingsDepth > 0 && --m_settingsDepth > 0)
        return;
    // Starts from the old settings and takes over the three snap switches from the new ones. If
    // nothing else differs, the comparison below finds no difference and the pictures stay.
    // MakeSettingsRecord serves here only as a yes or no; its record is not kept.
    CDrawingSettings switched = m_before;
    const CDrawingSettings& now = m_doc.m_settings;
    switched.snapOn = now.snapOn;
    switched.objectSnapOn = now.objectSnapOn;
    switched.intersectionSnapOn = now.intersectionSnapOn;
    if (ViewMoved(switched, now) || MakeSettingsRecord(switched, now))
        m_doc.DropBackBuffers();
}

void CKorvexCADDoc::BeginSettingsChange() {
    Tell([](CDocumentObserver& o) { o.OnSettingsChanging(); });
}

void CKorvexCADDoc::EndSettingsChange() {
    Tell([](CDocumentObserver& o) { o.OnSettingsChanged(); });
}

// Adding an observer twice has no effect, so each hears a change once. Observers are told in the
// order they were added, after the document's own. Tell iterates over this vector, so neither this
// nor RemoveObserver may be called from inside a notification.
void CKorvexCADDoc::AddObserver(CDocumentObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CKorvexCADDoc::RemoveObserver(CDocumentObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

// Const although it may start a build: the index is a mutable cache over the entity list.
const CSpatialIndex& CKorvexCADDoc::GetSpatialIndex() const {
    if (!m_index.IsBuilt())
        m_index.Start(m_entities);
    return m_index;
}

void CKorvexCADDoc::SetIndexBackgroundFrom(std::size_t entities,
                                           std::function<void()> beforeBuild) {
    m_index.SetBackgroundFrom(entities, std::move(beforeBuild));
}

// Scans the list only when the last result has been dropped by one of the observer callbacks. The
// list is not remembered, so the cached answer is right only while callers pass the same one, as
// the getters below do with m_entities.
const CListBounds& CKorvexCADDoc::CScannedBounds::Of(const CEntityList& list) {
    if (!m_known) {
        m_bounds = ScanListBounds(list);
        m_known = true;
    }
    return m_bounds;
}

CBox2D CKorvexCADDoc::GetExtents() const {
    return m_index.IsBuilt() ? m_index.GetFiniteBounds() : m_scannedBounds.Of(m_entities).finite;
}

CBox2D CKorvexCADDoc::GetBounds() const {
    return m_index.IsBuilt() ? m_index.GetBounds() : m_scannedBounds.Of(m_entities).Bounds();
}

double CKorvexCADDoc::GetWidestLineweight() const {
    return m_index.IsBuilt() ? m_index.GetWidestLineweight()
                             : m_scannedBounds.Of(m_entities).widestLineweight;
}

CBox2D CKorvexCADDoc::GetWorkingArea() const {
    // The limits' own corners, even the wrong way round, while they hold the
    // drawing: everything then behaves as it did with the limits alone.
    CBox2D area;
    area.minX = m_settings.limitsMin.x;
    area.minY = m_settings.limitsMin.y;
    area.maxX = m_settings.limitsMax.x;
    area.maxY = m_settings.limitsMax.y;
    const CBox2D extents = m_entities.IsEmpty() ? CBox2D() : GetExtents();
    // Limits (0,0)-(100,50) with extents (20,10)-(120,40) give (0,0)-(120,50). With extents
    // (20,10)-(90,40) the sheet contains them and the limits are returned as they stand.
    const CBox2D sheet(m_settings.limitsMin, m_settings.limitsMax);
    if (extents.IsEmpty() || !extents.IsFinite() || sheet.Contains(extents))
        return area;
    return Union(sheet, extents);
}

void CKorvexCADDoc::MarkModified(BOOL modified) {
    SetModifiedFlag(modified);
    if (modified)
        DropBackBuffers();
}

void CKorvexCADDoc::DropBackBuffers() {
    for (CView* v : GetViews())
        v->DropBackBuffer();
}

// The flag and the list are set together because different code reads them: EraseSelected goes by
// the flag, Unlink by the list.
void CKorvexCADDoc::SelectEntity(CEntity* e) {
    m_selection.AddTail(e);
    e->selected = true;
    DropBackBuffers();
}

void CKorvexCADDoc::DeselectEntity(CEntity* e) {
    POSITION pos = m_selection.Find(e);
    if (!pos)
        return;
    e->selected = false;
    m_selection.RemoveAt(pos);
    DropBackBuffers();
}

void CKorvexCADDoc::ClearSelection() {
    // Read before the list is emptied, so that clearing an empty selection costs no redraw.
    bool any = !m_selection.IsEmpty();
    for (CEntity* e : m_selection)
        e->selected = false;
    m_selection.RemoveAll();
    if (any)
        DropBackBuffers();
}

namespace {
// An entity without a layer counts as unlocked.
bool IsPickable(const CEntity& e) {
    return e.IsDrawable() && !(e.layer && e.layer->IsLocked());
}

// Boxes are exact to a rounding or two of what the entities measure; the
// search reaches a little further so that no candidate is lost to that.
double SearchReach(const CPoint2D& p, double limit) {
    // The margin grows with the coordinates, as rounding errors do. For p = (2000000, 5) and limit
    // 3 the scale is 2000000 and the reach 3.002; the floor of 1.0 keeps a margin near the origin.
    // Candidates beyond limit are dropped later by NearestPickable.
    const double scale = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(limit), 1.0});
    return limit + scale * 1e-9;
}

// The pickable entity nearest p within limit, of candidates in drawing order;
// of equal distances the later one wins. q takes its nearest point.
template <class Candidates, class EntityOf>
CEntity* NearestPickable(const Candidates& candidates, EntityOf entityOf, const CPoint2D& p,
                         CPoint2D& q, double limit) {
    // Starting at limit makes an entity exactly at the limit count. With limit 5 and distances 3,
    // 2, 2 in drawing order, best goes 3, 2, 2 and the third entity is returned.
    double best = limit;
    CEntity* result = nullptr;
    for (const auto& candidate : candidates) {
        CEntity* e = entityOf(candidate);
        if (!IsPickable(*e))
            continue;
        // Measured into a copy, so q changes only when a candidate is accepted and is left alone
        // when nothing is found.
        CPoint2D nearest = q;
        double d = e->NearestPoint(p, nearest);
        if (d <= best) {
            best = d;
            result = e;
            q = nearest;
        }
    }
    return result;
}
} // namespace

CEntity* CKorvexCADDoc::PickEntity(const CPoint2D& p, CPoint2D& q, double limit) {
    const double reach = SearchReach(p, limit);
    // Without a limit even entities without a point qualify: only a scan finds them.
    if (!(limit >= 0) || !std::isfinite(reach) || limit >= kNoDistance)
        return PickEntityByScan(p, q, limit);
    std::vector<CSpatialIndex::Hit> hits;
    GetSpatialIndex().FindNear(p, reach, hits);
    // The scan's own rule over the few candidates, in drawing order.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.entity->drawOrder < b.entity->drawOrder;
    });
    return NearestPickable(
        hits, [](const CSpatialIndex::Hit& hit) { return hit.entity; }, p, q, limit);
}

CEntity* CKorvexCADDoc::PickEntityByScan(const CPoint2D& p, CPoint2D& q, double limit) {
    return NearestPickable(
        m_entities, [](CEntity* e) { return e; }, p, q, limit);
}

// Afterwards the entity belongs either to the history or to nobody, in which case it is deleted
// here. The caller must not use it again.
void CKorvexCADDoc::RemoveEntityAt(POSITION pos) {
    CEntity* e = Unlink(pos);
    // The history keeps what it may bring back.
    if (!m_history.KeepRemoved(e))
        delete e;
}

void CKorvexCADDoc::EraseSelected() {
    // The selection is emptied below: no need to look for each entity in it.
    m_selection.RemoveAll();
    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        POSITION at = pos;
        // Steps on before the removal, which makes the position at invalid.
        CEntity* e = m_entities.GetNext(pos);
        if (e->selected)
            RemoveEntityAt(at);
    }
}

CLayer* CKorvexCADDoc::LayerZero() {
    CLayer* zero = m_layers.Find("0");
    if (!zero) {
        // A drawing read from elsewhere may lack it; entities need a home.
        zero = new CLayer("0", 0, LinetypeContinuous(), 7, kLineweightDefault);
        ChangeTable(DocTable::layers, [&] { m_layers.SetAt(zero->name, zero); });
    }
    return zero;
}

namespace {
// The block reference to walk into: polylines share the container but name no block.
CInsertEntity* BlockReference(CEntity* e) {
    CInsertEntity* insert = e->AsInsert();
    return insert && insert->GetTypeCode() != kEntityPolyline ? insert : nullptr;
}

void MoveEntitiesOffLayer(CEntityList& list, const CLayer* gone, CLayer* to) {
    for (CEntity* e : list) {
        if (e->layer == gone)
            e->layer = to;
        // Polyline segments and nested references alike.
        if (CInsertEntity* insert = e->AsInsert())
            MoveEntitiesOffLayer(insert->entities, gone, to);
    }
}

// True when a part of e, at any depth, is on the layer.
bool HoldsLayer(const CEntity& e, const CLayer* layer) {
    if (const CInsertEntity* insert = e.AsInsert())
        for (const CEntity* part : insert->entities)
            if (part->layer == layer || HoldsLayer(*part, layer))
                return true;
    return false;
}

// True when e is, or holds at any depth, a reference to the block (upper-cased name).
bool ReferencesBlock(CEntity* e, const CString& key) {
    CInsertEntity* insert = BlockReference(e);
    if (!insert)
        return false;
    if (insert->blockName.Upper() == key)
        return true;
    for (CEntity* part : insert->entities)
        if (ReferencesBlock(part, key))
            return true;
    return false;
}
} // namespace

bool CKorvexCADDoc::DeleteLayer(CLayer* layer) {
    // Compares the address as well as the name, so a copy that merely shares a registered layer's
    // name is refused and never deleted.
    if (!layer || m_layers.Find(layer->name) != layer)
        return false;
    if (layer->name == CString("0") || layer == m_settings.currentLayer)
        return false;

    // The drawing's own entities on the layer go first. Those left can hold it only in their
    // parts, which is why the next loop may rely on HoldsLayer alone.
    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CEntity* e = m_entities.GetNext(pos);
        if (e->layer == layer)
            RemoveEntityAt(at);
    }
    CLayer* zero = LayerZero();
    for (CEntity* e : m_entities) {
        if (!HoldsLayer(*e, layer))
            continue;
        ChangeEntity(e, [&](CEntity& held) {
            MoveEntitiesOffLayer(held.AsInsert()->entities, layer, zero);
        });
    }
    ChangeTable(DocTable::blocks, [&] {
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            MoveEntitiesOffLayer(it.value()->entities, layer, zero);
    });

    // Comes last, when the drawing's entities and the block definitions no longer point at the
    // layer. The key is removed before the delete because the name is read from the layer itself.
    ChangeTable(DocTable::layers, [&] {
        m_layers.RemoveKey(layer->name);
        delete layer;
    });
    return true;
}

// With prefix "B", counter 3 and blocks B3 and B4 present, the result is "B5" and the counter ends
// at 6, so a following call goes on from there.
CString CKorvexCADDoc::MakeUniqueBlockName(const CString& prefix, int& counter) const {
    CString name;
    do {
        name = CString::Formatted("%s%d", prefix, counter);
        ++counter;
    } while (m_blocks.FindBlock(name));
    return name;
}

namespace {
void RenameIn(CEntityList& list, const CString& oldKey, const CString& newName) {
    for (CEntity* e : list) {
        if (CInsertEntity* insert = BlockReference(e)) {
            if (insert->blockName.Upper() == oldKey)
                insert->blockName = newName;
            RenameIn(insert->entities, oldKey, newName);
        }
    }
}
} // namespace

// Changes only the names held by references; the entry of the block in m_blocks keeps its key.
// Definitions are told as one table change, the drawing's entities one by one, and entities
// without such a reference are not told at all.
void CKorvexCADDoc::RenameBlockReferences(const CString& oldName, const CString& newName) {
    const CString oldKey = oldName.Upper();
    ChangeTable(DocTable::blocks, [&] {
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            RenameIn(it.value()->entities, oldKey, newName);
    });
    for (CEntity* e : m_entities) {
        if (!ReferencesBlock(e, oldKey))
            continue;
        ChangeEntity(e, [&](CEntity& held) {
            // A list that does not own its entities lets the list-walking helper work on this
            // single one; an owning list would destroy it at the end of the scope.
            CEntityList one(false);
            one.AddTail(&held);
            RenameIn(one, oldKey, newName);
        });
    }
}

// Touches the drawing's entities only. References inside other block definitions are not rebuilt
// here.
void CKorvexCADDoc::RedefineBlockReferences(const CBlockDef& def) {
    const CString key = def.name.Upper();
    for (CEntity* e : m_entities) {
        if (!ReferencesBlock(e, key))
            continue;
        ChangeEntity(e, [&](CEntity& held) {
            CEntityList one(false);
            one.AddTail(&held);
            RedefineReferences(one, def);
        });
    }
}

// Walks the parts held by the references themselves and does not consult the block table. The set
// folds repeated references into one name.
void CKorvexCADDoc::CollectReferencedBlocks(const CEntityList& list, std::set<CString>& names) {
    for (CEntity* e : list) {
        if (CInsertEntity* insert = BlockReference(e)) {
            names.insert(insert->blockName.Upper());
            CollectReferencedBlocks(insert->entities, names);
        }
    }
}

void CKorvexCADDoc::RedefineReferences(CEntityList& list, const CBlockDef& def) {
    const CString key = def.name.Upper();
    for (CEntity* e : list) {
        CInsertEntity* insert = BlockReference(e);
        if (!insert)
            continue;
        // A reference to another block keeps its own parts and is searched for nested references
        // to def. A matching one is not searched, since its parts are taken from def.
        if (insert->blockName.Upper() != key) {
            RedefineReferences(insert->entities, def);
            continue;
        }
        const CPoint2D origin(0, 0);
        insert->entities.CopyAllFrom(def.entities);
        // The order matters: scale and rotation are about the definition's origin, so the move to
        // the insertion point must come last. A point (1,0) with xScale 2, a counter-clockwise
        // quarter turn and insertion point (10,5) goes to (2,0), then (0,2), then (10,7).
        insert->entities.TransformAll(CTransform2D(origin, insert->xScale, insert->yScale));
        insert->entities.RotateAll(CRotation2D(origin, insert->rotation));
        insert->entities.TranslateAll(insert->insertionPoint);
    }
}

namespace {
// A record of the same name in the table wins, even if its properties differ from those of lt.
// Without one, lt is returned unchanged unless adopt asks for it to be entered.
CLinetype* BindLinetype(CLinetype* lt, CLinetypeTable& table, bool adopt) {
    if (!lt)
        return nullptr;
    if (CLinetype* found = table.Find(lt->name))
        return found;
    if (!adopt)
        return lt;
    // Built-ins are program-wide objects that code compares by address: enter
    // them as they are, never as copies.
    CLinetype* entered = lt->builtIn ? lt : new CLinetype(*lt);
    table.SetAt(entered->name, entered);
    return entered;
}

CLayer* BindLayer(CLayer* layer, CLayerTable& layers, CLinetypeTable& linetypes, bool adopt) {
    if (!layer)
        return nullptr;
    if (CLayer* found = layers.Find(layer->name))
        return found;
    if (!adopt)
        return layer;
    auto* copy = new CLayer(*layer);
    // The copied layer still points at the source's linetype, so that is brought into the target
    // table too. Otherwise the layer would depend on a record of another drawing.
    copy->linetype = BindLinetype(layer->linetype, linetypes, true);
    layers.SetAt(copy->name, copy);
    return copy;
}

// A text's style is bound by name like a layer; an adopted style arrives
// without glyphs and loads its own font.
void BindTextStyle(CTextEntity& text, CTextStyleTable& styles, bool adopt) {
    CTextStyle* style = text.style;
    if (!style)
        return;
    if (CTextStyle* found = styles.Find(style->name)) {
        text.style = found;
        return;
    }
    if (!adopt)
        return;
    auto* copy = new CTextStyle(*style);
    styles.SetAt(copy->name, copy);
    text.style = copy;
}

// One walk serves both rebinding and adopting. It uses AsInsert rather than BlockReference, so the
// segments of polylines are bound along with the parts of block references.
void BindProperties(CEntityList& list, CLayerTable& layers, CLinetypeTable& linetypes,
                    CTextStyleTable& styles, bool adopt) {
    for (CEntity* e : list) {
        e->layer = BindLayer(e->layer, layers, linetypes, adopt);
        e->linetype = BindLinetype(e->linetype, linetypes, adopt);
        if (CTextEntity* text = e->AsText())
            BindTextStyle(*text, styles, adopt);
        if (CInsertEntity* insert = e->AsInsert())
            BindProperties(insert->entities, layers, linetypes, styles, adopt);
    }
}
} // namespace

void CKorvexCADDoc::RebindEntityProperties(CEntityList& list, CLayerTable& layers,
                                           CLinetypeTable& linetypes, CTextStyleTable& styles) {
    BindProperties(list, layers, linetypes, styles, false);
}

void CKorvexCADDoc::AdoptEntityProperties(CEntityList& list, CLayerTable& layers,
                                          CLinetypeTable& linetypes, CTextStyleTable& styles) {
    BindProperties(list, layers, linetypes, styles, true);
}

void CKorvexCADDoc::AdoptIntoTables(CEntityList& list) {
    // The three tables are opened together because a single walk may add to any of them, a layer
    // bringing its linetype along. Only table changes are told; the rebinding of the list's
    // entities is not.
    const DocTable tables[] = {DocTable::layers, DocTable::linetypes, DocTable::textStyles};
    for (DocTable t : tables)
        BeginTableChange(t);
    AdoptEntityProperties(list, m_layers, m_linetypes, m_textStyles);
    for (DocTable t : tables)
        EndTableChange(t);
}
