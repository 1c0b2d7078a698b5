#pragma once

#include "core/String.h"
#include "dialogs/LayerList.h"
#include "msg/Dialog.h"

#include <functional>

class CKorvexCADDoc;
class CLayer;

// Control ids of the layer manager.
enum : UINT {
    IDD_LAYERS = 164,
    IDC_LAYER_NAME = 1087,
    IDC_LAYER_NEW = 1089,
    IDC_LAYER_RENAME = 1090,
    IDC_LAYER_LIST = 1125
};

// The layer manager: every tap and button changes the drawing's layer table at
// once, through the document, so there is nothing to apply on OK and closing
// keeps it all. The window shows the list, the name edit and the buttons, and
// is told when they change.
class CLayerDlg : public CDialog {
public:
    CLayerDlg(CKorvexCADDoc& doc, CLayer* currentLayer);

    CLayerList& List() { return m_list; }
    // A row for every layer in the table's order, as on opening.
    void FillRows();
    CLayer* CurrentLayer() const { return m_currentLayer; }

    // The name edit: the window hands over every edit of it.
    const CString& NameText() const { return m_name; }
    void SetNameText(const CString& text);
    bool NewEnabled() const { return m_newEnabled; }
    bool RenameEnabled() const { return m_renameEnabled; }

    // A completed tap on a cell (1 colour .. 5 delete) of the layer's row.
    void OnCellAction(int row, int column, CLayer* layer);
    // The buttons' commands, also reached as IDC_LAYER_NEW and IDC_LAYER_RENAME.
    void OnNew();
    void OnRename();

    // The line properties for a layer (its colour cell); true when the user
    // chose OK and the layer took the choice. Without it the cell does nothing.
    std::function<bool(CLayer& layer)> editLineProperties;
    // Told after the name edit's text or the buttons' enabling changed, and
    // after rows came or went.
    std::function<void()> controlsChanged;
    // Asked to give the name edit the focus with its whole text selected.
    std::function<void()> focusName;

protected:
    bool OnInitDialog() override;

private:
    void UpdateButtons();
    void Changed() {
        if (controlsChanged)
            controlsChanged();
    }

    CKorvexCADDoc& m_doc;
    CLayer* m_currentLayer;
    CLayerList m_list;
    CString m_name;
    bool m_newEnabled = false;
    bool m_renameEnabled = false;
};
