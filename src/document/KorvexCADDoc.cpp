/*
 * Owns a drawing's entities, layers, linetypes, text styles and blocks, and keeps the pointers
 * between them valid. Entities point to layers, linetypes and styles, and the selection and the
 * settings point to objects held elsewhere in the document, so whatever is deleted must first be
 * taken out of everything that refers to it. Block references carry their own copies of entities,
 * which is why much of the work here recurses into them. Changes to the selection, and marking the
 * drawing modified, drop the views' back buffers.
 */
#include "document/KorvexCADDoc.h"

#include "model/InsertEntity.h"
#include "model/geometry/Rotation2D.h"
#include "model/geometry/Transform2D.h"
#include "text/TextEntity.h"

CKorvexCADDoc::~CKorvexCADDoc() {
    DeleteContents();
}

BOOL CKorvexCADDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;

    auto* zero = new CLayer("0", 0, LinetypeContinuous(), 7, kLineweightDefault);
    m_layers.SetAt(zero->name, zero);
    m_settings.currentLayer = zero;

    for (CLinetype* lt : {LinetypeContinuous(), LinetypeByBlock(), LinetypeByLayer()})
        m_linetypes.SetAt(lt->name, lt);

    auto* standard = new CTextStyle("STANDARD", "TXT", 0.0, 1.0, 0.0, false, false);
    m_settings.currentTextStyle = standard;
    m_textStyles.SetAt(standard->name, standard);

    DropBackBuffers();
    return TRUE;
}

void CKorvexCADDoc::DeleteContents() {
    // Pointers go before what they point to: the selection before the entities, and the entities
    // and the settings' current layer and text style before the tables.
    m_selection.RemoveAll();
    m_entities.DeleteAll();
    m_settings.Reset();
    m_layers.DeleteAll();
    m_linetypes.DeleteAll();
    m_textStyles.DeleteAll();
    m_blocks.DeleteAll();
}

void CKorvexCADDoc::MarkModified(BOOL modified) {
    SetModifiedFlag(modified);
    // Clearing the flag changes nothing on the screen, so the buffers stay.
    if (modified)
        DropBackBuffers();
}

void CKorvexCADDoc::DropBackBuffers() {
    for (CView* v : GetViews())
        v->DropBackBuffer();
}

// The list and the entity's flag have to change together: drawing and erasing can go by the flag,
// while the list gives the order of selection.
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
    // Read before the list is emptied; clearing an empty selection then costs no new rendering.
    bool any = !m_selection.IsEmpty();
    for (CEntity* e : m_selection)
        e->selected = false;
    m_selection.RemoveAll();
    if (any)
        DropBackBuffers();
}

// Returns the entity nearest to p within limit, with its nearest point in q; on null, q is
// untouched. Entities on locked layers are passed over, those without a layer are not.
CEntity* CKorvexCADDoc::PickEntity(const CPoint2D& p, CPoint2D& q, double limit) {
    double best = limit;
    CEntity* result = nullptr;
    for (CEntity* e : m_entities) {
        if (!e->IsDrawable() || (e->layer && e->layer->IsLocked()))
            continue;
        CPoint2D nearest = q;
        double d = e->NearestPoint(p, nearest);
        // Equal distances count, so a hit exactly at limit is accepted and the later of two
        // entities wins: with limit 5 and distances 4, 3, 3 the third is returned.
        if (d <= best) {
            best = d;
            result = e;
            q = nearest;
        }
    }
    return result;
}

// Frees the entity and its list position, so a caller in a loop must have moved on to the next
// position already.
void CKorvexCADDoc::RemoveEntityAt(POSITION pos) {
    CEntity* e = m_entities.GetAt(pos);
    m_entities.RemoveAt(pos);
    // A destroyed entity must never stay behind in the selection.
    while (POSITION s = m_selection.Find(e))
        m_selection.RemoveAt(s);
    delete e;
}

void CKorvexCADDoc::EraseSelected() {
    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CEntity* e = m_entities.GetNext(pos);
        if (e->selected)
            RemoveEntityAt(at);
    }
    m_selection.RemoveAll();
}

CLayer* CKorvexCADDoc::LayerZero() {
    CLayer* zero = m_layers.Find("0");
    if (!zero) {
        // A drawing read from elsewhere may lack it; entities need a home.
        zero = new CLayer("0", 0, LinetypeContinuous(), 7, kLineweightDefault);
        m_layers.SetAt(zero->name, zero);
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
} // namespace

bool CKorvexCADDoc::DeleteLayer(CLayer* layer) {
    // The table must hold this very object; another layer that merely has the same name is
    // refused.
    if (!layer || m_layers.Find(layer->name) != layer)
        return false;
    if (layer->name == CString("0") || layer == m_settings.currentLayer)
        return false;

    // Top-level entities on the layer are deleted with it. What lies inside polylines, block
    // references and block definitions moves to layer "0" instead, so a reference on another layer
    // keeps its full content.
    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CEntity* e = m_entities.GetNext(pos);
        if (e->layer == layer)
            RemoveEntityAt(at);
    }
    CLayer* zero = LayerZero();
    MoveEntitiesOffLayer(m_entities, layer, zero);
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
        MoveEntitiesOffLayer(it.value()->entities, layer, zero);

    // The name belongs to the layer, so the key is removed while the layer still exists.
    m_layers.RemoveKey(layer->name);
    delete layer;
    return true;
}

// The counter ends one past the number used, so the next call goes on from there: with prefix "B",
// counter 3 and B3 taken, the result is B4 and the counter 5.
CString CKorvexCADDoc::MakeUniqueBlockName(const CString& prefix, int& counter) const {
    CString name;
    do {
        name = CString::Formatted("%s%d", prefix, counter);
        ++counter;
    } while (m_blocks.FindBlock(name));
    return name;
}

namespace {
// Expects oldKey in upper case, since names are compared without regard to case.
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

// Changes the references only, in the definitions as well as in the drawing; the key in the block
// table is not touched.
void CKorvexCADDoc::RenameBlockReferences(const CString& oldName, const CString& newName) {
    const CString oldKey = oldName.Upper();
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
        RenameIn(it.value()->entities, oldKey, newName);
    RenameIn(m_entities, oldKey, newName);
}

void CKorvexCADDoc::CollectReferencedBlocks(const CEntityList& list, std::set<CString>& names) {
    for (CEntity* e : list) {
        if (CInsertEntity* insert = BlockReference(e)) {
            // Upper case makes references that differ only in case count as one block.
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
        if (insert->blockName.Upper() != key) {
            RedefineReferences(insert->entities, def);
            continue;
        }
        const CPoint2D origin(0, 0);
        insert->entities.CopyAllFrom(def.entities);
        // The order matters: scale, then rotate, then move. With xScale 2, a rotation of 90
        // degrees and insertion at (10, 0), the point (1, 0) goes to (2, 0), (0, 2) and (10, 2);
        // rotating first would apply xScale to the wrong axis.
        insert->entities.TransformAll(CTransform2D(origin, insert->xScale, insert->yScale));
        insert->entities.RotateAll(CRotation2D(origin, insert->rotation));
        insert->entities.TranslateAll(insert->insertionPoint);
    }
}

namespace {
CLinetype* BindLinetype(CLinetype* lt, CLinetypeTable& table, bool adopt) {
    if (!lt)
        return nullptr;
    // A linetype already in the table wins by name, even if its pattern differs.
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
    // The copied layer still points to the linetype of its source, so that one is brought into the
    // target table too.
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

// Goes into polylines as well as block references, as their entities hold pointers of their own.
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

// A name not found in the tables leaves the entity's old pointer in place, so its target has to
// outlive the entity.
void CKorvexCADDoc::RebindEntityProperties(CEntityList& list, CLayerTable& layers,
                                           CLinetypeTable& linetypes, CTextStyleTable& styles) {
    BindProperties(list, layers, linetypes, styles, false);
}

// Afterwards each layer, linetype and text style pointer in the list, nested entities included, is
// null or leads into the given tables, so the list no longer depends on the tables it came from.
void CKorvexCADDoc::AdoptEntityProperties(CEntityList& list, CLayerTable& layers,
                                          CLinetypeTable& linetypes, CTextStyleTable& styles) {
    BindProperties(list, layers, linetypes, styles, true);
}
