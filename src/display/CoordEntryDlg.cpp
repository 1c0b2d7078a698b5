/*
 * Connects the panel's controls to m_entry, which holds the state and computes the point;
 * OnEntryChanged follows the first fill and each check box click, so that a derived window can
 * show the new state.
 */
#include "display/CoordEntryDlg.h"

#include "core/UserMessages.h"

CCoordEntryDlg::CCoordEntryDlg(const CPoint2D& base, const CPoint2D& def, unsigned help, int flags)
    : m_entry(base, def, help, flags) {
    MapCommand(kNoInputButton, [this] {
        if (m_entry.NoInput() == CCoordEntry::kNoInput)
            EndDialog(CCoordEntry::kNoInput);
    });
    MapCommand(kPolarCheck, [this] {
        m_entry.ClickPolar(!m_entry.polar);
        OnEntryChanged();
    });
    MapCommand(kRelativeCheck, [this] {
        m_entry.ClickRelative(!m_entry.relative);
        OnEntryChanged();
    });
}

bool CCoordEntryDlg::OnInitDialog() {
    m_entry.Init();
    OnEntryChanged();
    return true;
}

void CCoordEntryDlg::OnOK() {
    if (m_entry.Ok(m_value)) {
        EndDialog(CCoordEntry::kTyped);
        return;
    }
    // A badField of -1 means the embedded panel refused its data, so no number is asked for.
    if (m_entry.badField >= 0)
        AfxMessageBox(CString("Please enter a number."), MB_OK | MB_ICONEXCLAMATION);
}
