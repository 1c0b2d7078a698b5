#pragma once

#include "core/String.h"
#include "geometry/Point2D.h"
#include "msg/Dialog.h"

#include <array>
#include <functional>

class CDrawingSettings;

enum : UINT {
    IDD_DRAWING_SETTINGS = 161,
    IDC_LIMITS_LEFT_X = 1050,
    IDC_LIMITS_LEFT_Y = 1051,
    IDC_LIMITS_RIGHT_X = 1052,
    IDC_LIMITS_RIGHT_Y = 1053,
    IDC_GRID_SPACING = 1054,
    IDC_SNAP_SPACING = 1055,
    IDC_GRID_ON = 1056,
    IDC_SNAP_ON = 1057,
    IDC_OBJECT_SNAP_ON = 1059
};

// The drawing limits, the grid and snap spacings and the three switches. The
// fields hold the text the user typed; OK reads them back in the order of the
// controls and stays open on the first one out of range.
class CDrawingSettingsDlg : public CDialog {
public:
    explicit CDrawingSettingsDlg(const CDrawingSettings& s);

    // The six edits, 1050 to 1055.
    std::array<CString, 6> fields;
    bool gridOn, snapOn, objectSnapOn;

    // The values after a successful read-back.
    CPoint2D lowerLeft, upperRight;
    double gridSpacing, snapSpacing;

    // False with the failing control and the message.
    bool ReadBack(UINT& failedId, CString& message);
    // The values, and the switches, into the drawing's settings.
    void CopyTo(CDrawingSettings& s) const;

    // Asked to put the focus on a refused field.
    std::function<void(UINT id)> focusControl;

protected:
    void OnOK() override;
};
