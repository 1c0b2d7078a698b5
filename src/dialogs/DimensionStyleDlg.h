#pragma once

#include "core/String.h"
#include "drawing/dimension/DimensionStyle.h"
#include "msg/Dialog.h"

#include <array>
#include <functional>
#include <vector>

class CTextStyleTable;

enum : UINT {
    IDD_DIMENSION_STYLE = 1550,
    IDC_DS_TEXT_HEIGHT = 1551,
    IDC_DS_ARROW_SIZE = 1552,
    IDC_DS_OFFSET = 1553,
    IDC_DS_OVERSHOOT = 1554,
    IDC_DS_SCALE = 1555,
    IDC_DS_DECIMALS = 1556,
    IDC_DS_SUFFIX = 1557,
    IDC_DS_TEXT_STYLE = 1558,
    IDC_DS_ARROW_KIND = 1559,
};

// The dimension style of the program's settings: the sizes, decimal places
// and suffix as typed, the text style chosen from the drawing's (or the
// current one) and the kind of arrow. OK reads the fields back in the order
// of the controls and stays open on the first one out of range.
class CDimensionStyleDlg : public CDialog {
public:
    CDimensionStyleDlg(const CDimensionStyle& style, const CTextStyleTable* styles);

    // IDC_DS_TEXT_HEIGHT to IDC_DS_SUFFIX.
    std::array<CString, 7> fields;
    // "" (the current style) first, then the drawing's styles by name.
    std::vector<CString> textStyles;
    int textStyle = 0;
    int arrowKind = CDimensionStyle::kFilledArrow;

    // The style after a successful read-back.
    CDimensionStyle style;

    // False with the failing control and the message.
    bool ReadBack(UINT& failedId, CString& message);

    // Asked to put the focus on a refused field.
    std::function<void(UINT id)> focusControl;

protected:
    void OnOK() override;
};
