#include "document/KorvexCADDoc.h"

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
    if (modified)
        DropBackBuffers();
}

void CKorvexCADDoc::DropBackBuffers() {
    for (CView* v : GetViews())
        v->DropBackBuffer();
}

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
    bool any = !m_selection.IsEmpty();
    for (CEntity* e : m_selection)
        e->selected = false;
    m_selection.RemoveAll();
    if (any)
        DropBackBuffers();
}

CEntity* CKorvexCADDoc::PickEntity(const CPoint2D& p, CPoint2D& q, double limit) {
    double best = limit;
    CEntity* result = nullptr;
    for (CEntity* e : m_entities) {
        if (!e->IsDrawable() || (e->layer && e->layer->IsLocked()))
            continue;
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
void MoveEntitiesOffLayer(CEntityList& list, const CLayer* gone, CLayer* to) {
    for (CEntity* e : list)
        if (e->layer == gone)
            e->layer = to;
}
} // namespace

bool CKorvexCADDoc::DeleteLayer(CLayer* layer) {
    if (!layer || m_layers.Find(layer->name) != layer)
        return false;
    if (layer->name == CString("0") || layer == m_settings.currentLayer)
        return false;

    for (POSITION pos = m_entities.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CEntity* e = m_entities.GetNext(pos);
        if (e->layer == layer)
            RemoveEntityAt(at);
    }
    CLayer* zero = LayerZero();
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
        MoveEntitiesOffLayer(it.value()->entities, layer, zero);

    m_layers.RemoveKey(layer->name);
    delete layer;
    return true;
}
