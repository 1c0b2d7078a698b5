/*
 * Edits the layer table directly from the list's cells and the two buttons. A selection in the
 * list puts that layer's name in the edit, and each edit of the name decides through UpdateButtons
 * whether New and Rename are enabled. Table changes go through the document's ChangeTable, after
 * which the rows are repainted or rebuilt to match.
 */
#include "dialogs/LayerDlg.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

CLayerDlg::CLayerDlg(CKorvexCADDoc& doc, CLayer* currentLayer)
    : m_doc(doc), m_currentLayer(currentLayer) {
    m_list.currentLayer = currentLayer;
    // The handler below captures nothing and gets the dialog back from this pointer, while the
    // other callbacks capture it, so the dialog must stay at one address.
    m_list.handlerData = this;
    m_list.cellHandler = [](int row, int column, void* data, CLayer* layer) {
        static_cast<CLayerDlg*>(data)->OnCellAction(row, column, layer);
    };
    // The name put in the edit is already in the table, so both buttons go off until the user
    // types an unused one.
    m_list.selectionChanged = [this] {
        if (CLayer* layer = m_list.SelectedLayer())
            SetNameText(layer->name);
    };
    MapCommand(IDC_LAYER_NEW, [this] { OnNew(); });
    MapCommand(IDC_LAYER_RENAME, [this] { OnRename(); });
}

bool CLayerDlg::OnInitDialog() {
    FillRows();
    return true;
}

void CLayerDlg::FillRows() {
    for (auto it = m_doc.m_layers.begin(); it != m_doc.m_layers.end(); ++it)
        m_list.AddLayer(it.value());
    m_newEnabled = m_renameEnabled = false;
    Changed();
}

void CLayerDlg::SetNameText(const CString& text) {
    m_name = text;
    UpdateButtons();
    Changed();
}

void CLayerDlg::UpdateButtons() {
    if (m_name.IsEmpty() || m_doc.m_layers.Find(m_name)) {
        m_newEnabled = m_renameEnabled = false;
        return;
    }
    m_newEnabled = true;
    CLayer* selected = m_list.SelectedLayer();
    // Besides an unused name, Rename needs a selected row, and layer "0" keeps its name.
    m_renameEnabled = selected && selected->name != CString("0");
}

void CLayerDlg::OnCellAction(int row, int column, CLayer* layer) {
    auto repaint = [this](const CLayer* l) {
        if (m_list.invalidateRow)
            m_list.invalidateRow(m_list.FindRow(l));
    };
    switch (column) {
    case CLayerList::kColour:
        if (editLineProperties && editLineProperties(*layer))
            repaint(layer);
        break;
    case CLayerList::kFrozen:
        // The current layer is never frozen.
        if (layer == m_currentLayer)
            return;
        m_doc.ChangeTable(DocTable::layers, [&] { layer->SetFrozen(!layer->IsFrozen()); });
        repaint(layer);
        break;
    case CLayerList::kLocked:
        m_doc.ChangeTable(DocTable::layers, [&] { layer->SetLocked(!layer->IsLocked()); });
        repaint(layer);
        break;
    case CLayerList::kCurrent: {
        if (layer == m_currentLayer)
            return;
        CLayer* old = m_currentLayer;
        m_list.currentLayer = m_currentLayer = layer;
        // Thawed before it becomes current, which keeps the rule that the current layer is not
        // frozen.
        m_doc.ChangeTable(DocTable::layers, [&] { layer->SetFrozen(false); });
        // The drawing follows at once, so the old current layer may be deleted
        // while the dialog is still open.
        m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = layer; });
        repaint(old);
        repaint(layer);
        break;
    }
    case CLayerList::kDelete:
        // The document may refuse; the row goes only after the layer has gone.
        if (!m_doc.DeleteLayer(layer))
            return;
        m_list.RemoveRow(row);
        UpdateButtons();
        Changed();
        break;
    default:
        break;
    }
}

void CLayerDlg::OnNew() {
    if (!m_newEnabled)
        return;
    auto* layer = new CLayer(m_name, 0, LinetypeContinuous(), 7, -3.0);
    m_doc.ChangeTable(DocTable::layers, [&] { m_doc.m_layers.SetAt(layer->name, layer); });
    m_newEnabled = m_renameEnabled = false;
    // The layer is in the table by now, so selecting it and UpdateButtons leave both buttons off,
    // and a second New with the same text does nothing.
    m_list.AddLayer(layer);
    m_list.SelectLayer(layer);
    m_name = layer->name;
    UpdateButtons();
    Changed();
    if (focusName)
        focusName();
}

void CLayerDlg::OnRename() {
    if (!m_renameEnabled)
        return;
    CString name = m_name;
    m_newEnabled = m_renameEnabled = false;
    CLayer* layer = m_list.SelectedLayer();
    if (layer) {
        m_doc.ChangeTable(DocTable::layers, [&] {
            // The table is keyed by name: the old key has to go while layer->name still holds it,
            // or the entry would stay behind under the old name.
            m_doc.m_layers.RemoveKey(layer->name);
            layer->name = name;
            m_doc.m_layers.SetAt(name, layer);
        });
        // Removing and adding again moves the renamed layer to the last row, so it has to be
        // selected anew.
        m_list.RemoveRow(m_list.Selected());
        m_list.AddLayer(layer);
        m_list.SelectLayer(layer);
    }
    UpdateButtons();
    Changed();
}
