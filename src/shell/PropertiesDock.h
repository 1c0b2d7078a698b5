#pragma once

#include "dialogs/PropertySheet.h"

#include <QDockWidget>

#include <vector>

class CKorvexCADView;
class QGridLayout;
class QLabel;

// The properties panel docked beside the view. It only shows the sheet's rows
// and hands the user's edits to it, telling a refusal in a message box; it
// catches up with the selection and the drawing when the program is idle.
class CPropertiesDock : public QDockWidget {
public:
    CPropertiesDock(CKorvexCADView& view, QWidget* parent = nullptr);
    ~CPropertiesDock() override;

    CPropertySheet& Sheet() { return m_sheet; }
    QLabel* HeadingLabel() const { return m_heading; }
    // The sheet's rows into the panel when they changed.
    void Update();
    // The field or list showing the row, or null.
    QWidget* Editor(PropertyKind kind) const;

private:
    void Rebuild();
    void MakeRow(int at, const CPropertyRow& row);
    static void ShowValue(QWidget* editor, const CPropertyRow& row);
    void Commit(PropertyKind kind, const QString& text);

    CPropertySheet m_sheet;
    QLabel* m_heading;
    QWidget* m_rowsHolder;
    QGridLayout* m_grid;
    // Deleted at once when the rows change: a deferred deletion asked for
    // outside Qt's event delivery would wait for a loop we never run.
    std::vector<QWidget*> m_labels;
    std::vector<QWidget*> m_editors;
    std::vector<PropertyKind> m_shownKinds;
    int m_idleId = 0;
    bool m_committing = false;
    bool m_rebuilding = false;
};
