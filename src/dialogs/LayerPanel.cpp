/*
 * Keeps a sorted cache of the drawing's layers and turns the panel's actions into changes of the
 * document. An action finds its layer by row, gives up when Busy, and makes its change inside
 * Step. The document's notices come back through the observer methods, which mark the cache stale,
 * and the next Rows call rebuilds it. The document must outlive the panel, whose destructor still
 * unregisters from it.
 */
#include "dialogs/LayerPanel.h"

#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <string>

CLayerPanel::CLayerPanel(CKorvexCADDoc& doc) : m_doc(doc) {
    m_doc.AddObserver(this);
}

CLayerPanel::~CLayerPanel() {
    m_doc.RemoveObserver(this);
}

const std::vector<CLayer*>& CLayerPanel::Rows() {
    // Sorting waits for the next reader, so several notices in a row cost one rebuild. The
    // returned reference is to the cache itself, whose contents a later call may replace.
    if (!m_stale)
        return m_rows;
    m_rows.clear();
    for (auto it = m_doc.m_layers.begin(); it != m_doc.m_layers.end(); ++it)
        m_rows.push_back(it.value());
    // The exact comparison settles names equal but for case, so their rows do not swap places
    // between rebuilds.
    std::sort(m_rows.begin(), m_rows.end(), [](const CLayer* a, const CLayer* b) {
        const int order = a->name.CompareNoCase(b->name);
        return order != 0 ? order < 0 : a->name < b->name;
    });
    m_stale = false;
    return m_rows;
}

int CLayerPanel::FindRow(const CString& name) {
    const std::vector<CLayer*>& rows = Rows();
    // Matches the exact spelling, though the sorting ignores case.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

bool CLayerPanel::IsCurrent(const CLayer* layer) const {
    return layer && layer == m_doc.m_settings.currentLayer;
}

CLayer* CLayerPanel::LayerAt(int row) {
    const std::vector<CLayer*>& rows = Rows();
    // Callers may pass any row, -1 included, and have to check for null.
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)]
                                                           : nullptr;
}

template <class Change> void CLayerPanel::Step(Change&& change) {
    CUndoHistory& history = m_doc.GetHistory();
    history.BeginStep();
    // Makes Busy true while change runs, so an action that comes in meanwhile, say from the window
    // lookFor opens, is refused instead of nesting in this step.
    m_stepping = true;
    // A destructor ends the step even when change throws; otherwise the panel would stay busy and
    // the history's step open.
    struct End {
        CLayerPanel& panel;
        ~End() {
            panel.m_stepping = false;
            panel.m_doc.GetHistory().EndStep();
        }
    } end{*this};
    change();
}

bool CLayerPanel::Click(int row, Cell cell) {
    CLayer* layer = LayerAt(row);
    if (!layer || Busy())
        return false;
    switch (cell) {
    case kFrozen:
        // For the current layer the switch is dead both ways; making a layer current is what thaws
        // it.
        if (IsCurrent(layer))
            return false;
        [[fallthrough]];
    case kLocked: {
        const bool frozen = cell == kFrozen;
        // The new state is fixed before the change, because it also decides afterwards whether
        // entities leave the selection.
        const bool on = !(frozen ? layer->IsFrozen() : layer->IsLocked());
        Step([&] {
            m_doc.ChangeTable(DocTable::layers, [&] {
                if (frozen)
                    layer->SetFrozen(on);
                else
                    layer->SetLocked(on);
            });
        });
        // What can no longer be seen or changed leaves the selection, which
        // is no part of the step.
        if (on) {
            // Collected first, since deselecting alters the selection that the loop runs over.
            std::vector<CEntity*> held;
            for (CEntity* e : m_doc.m_selection)
                if (e->layer == layer)
                    held.push_back(e);
            for (CEntity* e : held)
                m_doc.DeselectEntity(e);
        }
        return true;
    }
    case kCurrent:
        if (IsCurrent(layer))
            return false;
        // Thawing and making current share one step, so a single undo takes back both.
        Step([&] {
            if (layer->IsFrozen())
                m_doc.ChangeTable(DocTable::layers, [&] { layer->SetFrozen(false); });
            m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = layer; });
        });
        return true;
    case kColour:
    case kLinetype:
    case kLineweight: {
        // The window that chooses may add a linetype of the library to the
        // drawing: that belongs to the step.
        bool done = false;
        Step([&] {
            // Starts from the layer's present look, so whatever lookFor leaves alone stays as it
            // is.
            CLayerLook look{layer->linetype, layer->colorIndex, layer->lineweight};
            if (lookFor && lookFor(*layer, cell, look))
                done = ApplyLook(*layer, look);
        });
        return done;
    }
    }
    return false;
}

bool CLayerPanel::SetLook(int row, const CLayerLook& look) {
    CLayer* layer = LayerAt(row);
    if (!layer || Busy())
        return false;
    // Stays false when the look equals the present one, although a step was opened for it.
    bool done = false;
    Step([&] { done = ApplyLook(*layer, look); });
    return done;
}

bool CLayerPanel::ApplyLook(CLayer& layer, const CLayerLook& look) {
    // A null linetype means keep the layer's own.
    CLinetype* linetype = look.linetype ? look.linetype : layer.linetype;
    // An equal look makes no table change, so observers are not told of one.
    if (linetype == layer.linetype && look.colourIndex == layer.colorIndex &&
        look.lineweight == layer.lineweight)
        return false;
    m_doc.ChangeTable(DocTable::layers, [&] {
        layer.linetype = linetype;
        layer.SetColor(look.colourIndex);
        layer.lineweight = look.lineweight;
    });
    return true;
}

bool CLayerPanel::New(const CString& name) {
    if (name.IsEmpty() || Busy())
        return false;
    if (m_doc.m_layers.Find(name)) {
        AfxMessageBox(CString::Formatted(LoadString(IDS_LAYER_NAME_TAKEN), name),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Created only after the name has passed, so a refusal leaves nothing to free; the table then
    // holds the pointer.
    auto* layer = new CLayer(name, 0, LinetypeContinuous(), 7, -3.0);
    Step([&] {
        m_doc.ChangeTable(DocTable::layers, [&] { m_doc.m_layers.SetAt(layer->name, layer); });
    });
    return true;
}

bool CLayerPanel::Rename(int row, const CString& name) {
    CLayer* layer = LayerAt(row);
    if (!layer || name.IsEmpty() || name == layer->name || Busy())
        return false;
    // Comes after the check for an unchanged name, so confirming "0" as it stands shows no box.
    if (layer->name == CString("0")) {
        AfxMessageBox(LoadString(IDS_LAYER_ZERO_NOT_RENAMED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_doc.m_layers.Find(name)) {
        AfxMessageBox(CString::Formatted(LoadString(IDS_LAYER_NAME_TAKEN), name),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    Step([&] {
        m_doc.ChangeTable(DocTable::layers, [&] {
            // The entry is removed under its old key before the name changes; afterwards
            // layer->name would no longer lead to it. The layer object stays the same, so pointers
            // to it remain good.
            m_doc.m_layers.RemoveKey(layer->name);
            layer->name = name;
            m_doc.m_layers.SetAt(name, layer);
        });
    });
    return true;
}

bool CLayerPanel::Delete(int row) {
    CLayer* layer = LayerAt(row);
    if (!layer || Busy())
        return false;
    if (layer->name == CString("0")) {
        AfxMessageBox(LoadString(IDS_LAYER_ZERO_NOT_DELETED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (IsCurrent(layer)) {
        AfxMessageBox(LoadString(IDS_LAYER_CURRENT_NOT_DELETED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    int held = 0;
    // Each comparison adds 0 or 1, giving the number of entities for the question; at 0 the layer
    // goes without asking.
    for (const CEntity* e : m_doc.GetEntities())
        held += e->layer == layer;
    if (held > 0) {
        const CString question =
            CString::Formatted(LoadString(IDS_LAYER_DELETE_ENTITIES), layer->name, held);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // The answer ran our loop: the layer may have gone meanwhile.
        if (LayerAt(row) != layer || Busy())
            return false;
    }
    bool deleted = false;
    // The document has the last word: its refusal comes back as false.
    Step([&] { deleted = m_doc.DeleteLayer(layer); });
    return deleted;
}

CString CLayerPanel::UnusedName() const {
    // Gaps are filled: with Layer1 and Layer3 present the result is Layer2. The loop ends because
    // the table is finite.
    for (int n = 1;; ++n) {
        CString name(std::string("Layer").append(std::to_string(n)).c_str());
        if (!m_doc.m_layers.Find(name))
            return name;
    }
}

void CLayerPanel::Stale() {
    // Set before the window is told, so a window that calls Rows from changed gets the new list.
    m_stale = true;
    if (changed)
        changed();
}

void CLayerPanel::OnTableChanged(DocTable table) {
    if (table == DocTable::layers)
        Stale();
}

void CLayerPanel::OnSettingsChanged() {
    // The current layer is one of the settings, so the row marked as current may be another now.
    Stale();
}

void CLayerPanel::OnEntitiesReplaced() {
    // The cached pointers may belong to layers of the drawing before, so they must not be used
    // again.
    Stale();
}
