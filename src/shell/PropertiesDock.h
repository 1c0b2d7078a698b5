#pragma once

#include "dialogs/PropertySheet.h"

#include <QDockWidget>

#include <memory>
#include <vector>

class CKorvexCADView;
class QLabel;
class QTableWidget;

// The properties panel docked beside the view. It only shows the sheet's rows
// and hands the user's edits to it, telling a refusal in a message box; it
// catches up with the selection and the drawing when the program is idle.
class CPropertiesDock : public QDockWidget {
public:
    CPropertiesDock(CKorvexCADView& view, QWidget* parent = nullptr);
    ~CPropertiesDock() override;

    CPropertySheet& Sheet() { return m_sheet; }
    QLabel* HeadingLabel() const { return m_heading; }
    QTableWidget* Table() const { return m_table; }
    // The sheet's rows into the table when they changed.
    void Update();
    // The field or list showing the row, or null.
    QWidget* Editor(PropertyKind kind) const;

private:
    void Rebuild();
    void MakeEditor(int at, const CPropertyRow& row);
    static void ShowValue(QWidget* editor, const CPropertyRow& row);
    void Commit(PropertyKind kind, const QString& text);

    CPropertySheet m_sheet;
    QLabel* m_heading;
    QTableWidget* m_table;
    std::vector<PropertyKind> m_shownKinds;
    int m_idleId = 0;
    bool m_committing = false;
    bool m_rebuilding = false;
};
