/*
 * Works out what the layer box shows and what a choice in it does, from the document's selection,
 * current layer and layer table. Choose first makes sure that something would change, and only
 * then opens an undo step.
 */
#include "dialogs/LayerBox.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"

#include <algorithm>

std::vector<CString> CLayerBox::Items() const {
    std::vector<CString> names;
    for (auto it = m_doc.m_layers.begin(); it != m_doc.m_layers.end(); ++it)
        names.push_back(it.key());
    // Names that differ only in case compare equal at first; the exact comparison then gives them
    // a fixed order.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        const int order = a.CompareNoCase(b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

CString CLayerBox::Shown() const {
    if (m_doc.m_selection.IsEmpty()) {
        const CLayer* current = m_doc.m_settings.currentLayer;
        return current ? current->name : CString();
    }
    // The first entity's layer is the measure; a single entity on another one blanks the box.
    const CLayer* shared = m_doc.m_selection.GetHead()->layer;
    for (const CEntity* e : m_doc.m_selection)
        if (e->layer != shared)
            return CString();
    return shared ? shared->name : CString();
}

bool CLayerBox::Choose(const CString& name) {
    CLayer* layer = m_doc.m_layers.Find(name);
    if (!layer || (busy && busy()))
        return false;
    // Gathered before BeginStep, so a choice that moves nothing leaves no empty undo step.
    std::vector<CEntity*> moving;
    for (CEntity* e : m_doc.m_selection)
        if (e->layer != layer)
            moving.push_back(e);
    if (m_doc.m_selection.IsEmpty() && layer == m_doc.m_settings.currentLayer)
        return false;
    if (!m_doc.m_selection.IsEmpty() && moving.empty())
        return false;
    CUndoHistory& history = m_doc.GetHistory();
    history.BeginStep();
    // Closes the step on both returns below, and also if a change throws.
    struct End {
        CUndoHistory& history;
        ~End() { history.EndStep(); }
    } end{history};
    if (m_doc.m_selection.IsEmpty()) {
        // As the layer manager makes a layer current: thawed.
        if (layer->IsFrozen())
            m_doc.ChangeTable(DocTable::layers, [&] { layer->SetFrozen(false); });
        m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = layer; });
        return true;
    }
    for (CEntity* e : moving)
        m_doc.ChangeEntity(e, [&](CEntity& held) { held.layer = layer; });
    return true;
}
