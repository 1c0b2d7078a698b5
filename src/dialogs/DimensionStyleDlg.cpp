/*
 * Edits a dimension style through text fields and a list of text style names. The constructor
 * fills them from the given style, and OK runs ReadBack, which parses them in order and stops at
 * the first refusal. The dialog closes only when the whole read-back succeeds.
 */
#include "dialogs/DimensionStyleDlg.h"

#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "drawing/text/TextStyle.h"

#include <algorithm>

CDimensionStyleDlg::CDimensionStyleDlg(const CDimensionStyle& s, const CTextStyleTable* styles)
    : arrowKind(s.arrowKind), style(s) {
    // ReadBack takes these by index, so the order here and there must match: four sizes, scale,
    // decimals, suffix.
    fields = {dlgx::FormatNumber(s.textHeight),
              dlgx::FormatNumber(s.arrowSize),
              dlgx::FormatNumber(s.extensionOffset),
              dlgx::FormatNumber(s.extensionOvershoot),
              dlgx::FormatNumber(s.scale),
              CString::Formatted(CString("%d"), s.decimals),
              s.suffix};
    textStyles.push_back(CString());
    if (styles)
        for (auto it = styles->begin(); it != styles->end(); ++it)
            textStyles.push_back(it.value()->name);
    // The empty name stays first, outside the sort, as the entry for no named style.
    std::sort(textStyles.begin() + 1, textStyles.end());
    // A style the drawing lacks stays chosen, by its name.
    const auto found = std::find(textStyles.begin(), textStyles.end(), s.textStyle);
    // Added after the sort, so a missing style stands last whatever its name.
    if (found == textStyles.end())
        textStyles.push_back(s.textStyle);
    // Searched afresh because push_back may have invalidated the earlier iterator.
    textStyle = static_cast<int>(std::find(textStyles.begin(), textStyles.end(), s.textStyle) -
                                 textStyles.begin());
}

bool CDimensionStyleDlg::ReadBack(UINT& failedId, CString& message) {
    // Works on a copy, so a refusal halfway leaves the stored style as it was.
    CDimensionStyle s = style;
    double* sizes[4] = {&s.textHeight, &s.arrowSize, &s.extensionOffset, &s.extensionOvershoot};
    for (int i = 0; i < 4; ++i)
        if (!dlgx::ReadDouble(fields[i], 0, std::nullopt, *sizes[i], message)) {
            // Relies on the four size controls having consecutive ids in the order of the fields.
            failedId = IDC_DS_TEXT_HEIGHT + i;
            return false;
        }
    // Everything is drawn at the scale: it must leave something to see.
    constexpr double kSmallestScale = 1e-6;
    if (!dlgx::ReadDouble(fields[4], kSmallestScale, std::nullopt, s.scale, message)) {
        failedId = IDC_DS_SCALE;
        return false;
    }
    if (!dlgx::ReadInt(fields[5], 0, 8, s.decimals, message)) {
        failedId = IDC_DS_DECIMALS;
        return false;
    }
    s.suffix = fields[6];
    // A selection outside the list, such as -1, gives an empty style name.
    s.textStyle = textStyle >= 0 && textStyle < static_cast<int>(textStyles.size())
                      ? textStyles[static_cast<size_t>(textStyle)]
                      : CString();
    // Every kind other than a tick is stored as a filled arrow.
    s.arrowKind = arrowKind == CDimensionStyle::kTick ? CDimensionStyle::kTick
                                                      : CDimensionStyle::kFilledArrow;
    style = s;
    return true;
}

void CDimensionStyleDlg::OnOK() {
    if (dlgx::ReadBackOrTell(
            [this](UINT& failed, CString& message) { return ReadBack(failed, message); },
            focusControl))
        CDialog::OnOK();
}
