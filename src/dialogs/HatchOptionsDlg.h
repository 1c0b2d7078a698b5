#pragma once

#include "core/String.h"
#include "msg/Dialog.h"

#include <functional>
#include <vector>

class CHatchOptions;

enum : UINT {
    IDD_HATCH_OPTIONS = 1600,
    IDC_HO_PATTERN = 1601,
    IDC_HO_SCALE = 1602,
    IDC_HO_ANGLE = 1603,
};

// The Hatch command's small dialog: the pattern of the library, its scale
// and its angle in degrees. OK reads the fields back (a scale above 0, any
// angle) into the options; a field that does not read keeps it open.
class CHatchOptionsDlg : public CDialog {
public:
    explicit CHatchOptionsDlg(CHatchOptions& options);

    // The patterns as listed ("NAME - description") and the selection.
    std::vector<CString> items;
    int selected = 0;
    CString scaleText, angleText;

    std::function<void(UINT control)> focusControl;

protected:
    void OnOK() override;

private:
    CHatchOptions& m_options;
};
