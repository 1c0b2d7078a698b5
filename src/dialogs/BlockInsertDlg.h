#pragma once

#include "commands/TextInsertCommands.h"
#include "core/String.h"
#include "msg/Dialog.h"

#include <functional>
#include <vector>

class CBlockTable;

enum : UINT { IDD_BLOCK_INSERT = 196, IDC_BI_BROWSE = 1115, IDC_BI_BLOCK = 1116 };

// The block to insert: a block of the drawing (free-line groups, whose names
// begin with "*", left out) or a drawing file found with "...". After OK the
// result is a block name or a full file path.
class CBlockInsertDlg : public CDialog, public CBlockInsertChoice {
public:
    explicit CBlockInsertDlg(const CBlockTable& blocks);

    int Run() override { return DoModal(); }

    // The sorted list as shown and its selection (-1: none).
    std::vector<CString> items;
    int selected = -1;

    void FillControls();
    // A file chosen with "...": added unless listed, and selected.
    void OnBrowsed(const CString& path);
    const CString& Result() const override { return m_result; }

    // Asked for a drawing file by "..."; empty when the user cancelled.
    std::function<CString()> browse;
    std::function<void()> controlsChanged;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void Insert(const CString& name);

    std::vector<CString> m_names;
    CString m_result;
};
