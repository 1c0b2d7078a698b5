/*
 * Carries the drawing's limits and spacings to text fields and back. The constructor formats them,
 * OnOK runs ReadBack, and CopyTo hands the values to a settings object, which nothing else here
 * writes to.
 */
#include "dialogs/DrawingSettingsDlg.h"

#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "drawing/document/DrawingSettings.h"

CDrawingSettingsDlg::CDrawingSettingsDlg(const CDrawingSettings& s)
    : gridOn(s.gridOn), snapOn(s.snapOn), objectSnapOn(s.objectSnapOn), lowerLeft(s.limitsMin),
      upperRight(s.limitsMax), gridSpacing(s.gridSpacing), snapSpacing(s.snapSpacing) {
    fields = {dlgx::FormatNumber(lowerLeft.x),  dlgx::FormatNumber(lowerLeft.y),
              dlgx::FormatNumber(upperRight.x), dlgx::FormatNumber(upperRight.y),
              dlgx::FormatNumber(gridSpacing),  dlgx::FormatNumber(snapSpacing)};
}

bool CDrawingSettingsDlg::ReadBack(UINT& failedId, CString& message) {
    constexpr double kFar = 1e300, kSmallest = 1e-16;
    double v[6];
    double low[6] = {-kFar, -kFar, 0, 0, kSmallest, kSmallest};
    // With a lower-left x of 10 just read, low[2] becomes 10, so an upper-right x of 9.5 is
    // refused.
    for (int i = 0; i < 6; ++i) {
        // The upper-right corner lies at least at the lower-left one just read.
        if (i == 2 || i == 3)
            low[i] = v[i - 2];
        if (!dlgx::ReadDouble(fields[i], low[i], std::nullopt, v[i], message)) {
            if (i < 2) // any number will do there
                message = CString("Please enter a number.");
            // The ids run on in the order of fields: i = 4 gives 1054, the grid spacing.
            failedId = IDC_LIMITS_LEFT_X + i;
            return false;
        }
    }
    // Reached only when all six fields have read, so a refused field leaves the earlier values
    // whole.
    lowerLeft = CPoint2D(v[0], v[1]);
    upperRight = CPoint2D(v[2], v[3]);
    gridSpacing = v[4];
    snapSpacing = v[5];
    return true;
}

void CDrawingSettingsDlg::CopyTo(CDrawingSettings& s) const {
    s.limitsMin = lowerLeft;
    s.limitsMax = upperRight;
    s.gridSpacing = gridSpacing;
    s.snapSpacing = snapSpacing;
    s.gridOn = gridOn;
    s.snapOn = snapOn;
    s.objectSnapOn = objectSnapOn;
}

void CDrawingSettingsDlg::OnOK() {
    if (dlgx::ReadBackOrTell(
            [this](UINT& failed, CString& message) { return ReadBack(failed, message); },
            focusControl))
        CDialog::OnOK();
}
