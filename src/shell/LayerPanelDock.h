#pragma once

#include "dialogs/LayerPanel.h"
#include "msg/MsgWnd.h"

#include <QDockWidget>

#include <functional>

class CFrameWnd;
class CKorvexCADDoc;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The layer panel docked beside the view: the panel's rows in a table whose
// switch cells change the layer with a click, a name field with New, Rename
// and Delete. Every click goes through our queue to the panel, which does the
// work; the table is filled again at idle once the panel says it changed.
class CLayerPanelDock : public QDockWidget, public CMsgWnd {
public:
    enum Column {
        kCurrentColumn,
        kNameColumn,
        kFrozenColumn,
        kLockedColumn,
        kColourColumn,
        kLinetypeColumn,
        kLineweightColumn,
        kColumns
    };

    CLayerPanelDock(CKorvexCADDoc& doc, CFrameWnd& frame, bool highResolution,
                    QWidget* parent = nullptr);
    ~CLayerPanelDock() override;

    CLayerPanel& Panel() { return m_panel; }
    QTableWidget* Table() const { return m_table; }
    QLineEdit* NameEdit() const { return m_name; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* RenameButton() const { return m_rename; }
    QPushButton* DeleteButton() const { return m_delete; }
    // Fills the table from the panel's rows now.
    void Refresh();

    // Asked to paint the drawing again after the panel changed it.
    std::function<void()> repaintDrawing;

private:
    void CellClicked(int row, int column);
    void ChooseLook(int row, CLayerPanel::Cell cell);
    int SelectedRow() const;
    void Done(bool changed) {
        if (changed && repaintDrawing)
            repaintDrawing();
    }

    CKorvexCADDoc& m_doc;
    CLayerPanel m_panel;
    bool m_large;
    QTableWidget* m_table;
    QLineEdit* m_name;
    QPushButton* m_new;
    QPushButton* m_rename;
    QPushButton* m_delete;
    bool m_stale = true;
    int m_idleId = 0;
    // The look a popup chose, for the message that applies it.
    CLayerLook m_chosenLook;
    CString m_chosenLayer;
};
