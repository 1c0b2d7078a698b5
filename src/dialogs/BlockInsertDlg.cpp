#include "dialogs/BlockInsertDlg.h"

#include "drawing/tables/BlockDef.h"

#include <algorithm>

namespace {

// The list sorts as a sorted combo box does: without regard to case.
bool Before(const CString& a, const CString& b) {
    return a.CompareNoCase(b) < 0;
}

} // namespace

CBlockInsertDlg::CBlockInsertDlg(const CBlockTable& blocks) {
    // The names as defined, not the table's upper-cased keys: the command
    // defines the block again under the name it gets.
    for (auto it = blocks.begin(); it != blocks.end(); ++it)
        if (!it.value()->name.view().starts_with(u"*"))
            m_names.push_back(it.value()->name);
    MapCommand(IDC_BI_BROWSE, [this] {
        if (!browse)
            return;
        CString path = browse();
        if (!path.IsEmpty())
            OnBrowsed(path);
    });
}

bool CBlockInsertDlg::OnInitDialog() {
    FillControls();
    return true;
}

void CBlockInsertDlg::Insert(const CString& name) {
    items.insert(std::upper_bound(items.begin(), items.end(), name, Before), name);
}

void CBlockInsertDlg::FillControls() {
    items.clear();
    for (const CString& name : m_names)
        Insert(name);
    // The first name: a user expects the list to start at its top.
    selected = items.empty() ? -1 : 0;
    if (controlsChanged)
        controlsChanged();
}

void CBlockInsertDlg::OnBrowsed(const CString& path) {
    auto it = std::find(items.begin(), items.end(), path);
    if (it == items.end()) {
        Insert(path);
        it = std::find(items.begin(), items.end(), path);
    }
    selected = static_cast<int>(it - items.begin());
    if (controlsChanged)
        controlsChanged();
}

void CBlockInsertDlg::OnOK() {
    m_result = selected >= 0 ? items[selected] : CString();
    CDialog::OnOK();
}
