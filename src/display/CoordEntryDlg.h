#pragma once

#include "display/CoordEntry.h"
#include "msg/Dialog.h"

// The coordinate-entry panel (dialog 163) as a modal dialog on our loop: a
// point, an angle or a distance typed instead of tapped. Its results: 1 with
// a point (Value), 2 cancelled, 7 "No input". Its buttons are commands, so a
// script answers it as a user would; a window side shows it (OnEntryChanged
// tells it to show the labels and fields anew).
class CCoordEntryDlg : public CDialog {
public:
    // The controls' ids.
    static constexpr UINT kNoInputButton = 1074;
    static constexpr UINT kPolarCheck = 1075;
    static constexpr UINT kRelativeCheck = 1081;

    CCoordEntryDlg(const CPoint2D& basePoint, const CPoint2D& defaultPoint, unsigned helpId,
                   int flags);

    CCoordEntry& Entry() { return m_entry; }
    const CCoordEntry& Entry() const { return m_entry; }
    CPoint2D Value() const { return m_value; }

protected:
    bool OnInitDialog() override;
    // A number that cannot be read keeps the panel open with the usual message.
    void OnOK() override;
    void OnCancel() override { EndDialog(CCoordEntry::kCancelled); }
    virtual void OnEntryChanged() {}

private:
    CCoordEntry m_entry;
    CPoint2D m_value;
};
