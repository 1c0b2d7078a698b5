/*
 * Carries a text entry between stored values and the strings the fields show. Opening runs
 * FillControls, which builds the style list and writes the fields; typed edits touch only the
 * strings, while choosing a style loads its values into the members and rewrites the fields. OnOK
 * reads the strings back, and a refusal leaves the stored values as they were and the dialog open.
 */
#include "dialogs/TextEntryDlg.h"

#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "drawing/text/TextStyle.h"
#include "resources/StringTable.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Leaves a lone line feed as the line break, the form m_text is kept in: "a\r\nb" becomes "a\nb",
// and FillControls puts the return back.
CString WithoutReturns(const CString& s) {
    std::u16string out;
    for (char16_t c : s.view())
        if (c != u'\r')
            out.push_back(c);
    return CString(out.c_str());
}

} // namespace

CTextEntryDlg::CTextEntryDlg(CTextStyleTable& table, CTextStyle* style)
    : m_table(table), m_style(style) {
    if (style) {
        m_height = style->height;
        m_width = style->widthFactor;
        m_oblique = style->obliqueAngle;
    }
}

bool CTextEntryDlg::OnInitDialog() {
    FillControls();
    if (focusText)
        focusText();
    return true;
}

void CTextEntryDlg::FillControls() {
    std::u16string shown;
    // Named, so that it lives through the loop over its view.
    const CString plain = WithoutReturns(m_text);
    for (char16_t c : plain.view()) {
        if (c == u'\n')
            shown.push_back(u'\r');
        shown.push_back(c);
    }
    text = CString(shown.c_str());
    styles.clear();
    styleIndex = -1;
    for (auto it = m_table.begin(); it != m_table.end(); ++it) {
        // Matched by name, not by pointer; without a match the index stays -1, and OnOK then keeps
        // m_style.
        if (m_style && it.value()->name == m_style->name)
            styleIndex = static_cast<int>(styles.size());
        styles.push_back({it.value()->name, it.value()});
    }
    // The angles are degrees while the dialog is open.
    m_oblique *= kDegrees;
    m_rotation *= kDegrees;
    WriteFields();
}

void CTextEntryDlg::WriteFields() {
    heightText = dlgx::FormatNumber(m_height);
    rotationText = dlgx::FormatNumber(m_rotation);
    widthText = dlgx::FormatNumber(m_width);
    obliqueText = dlgx::FormatNumber(m_oblique);
    Changed();
}

void CTextEntryDlg::OnHeightEdited(const CString& t) {
    heightText = t;
    heightEdited = true;
}

void CTextEntryDlg::OnRotationEdited(const CString& t) {
    rotationText = t;
    rotationEdited = true;
}

void CTextEntryDlg::OnStyleChosen(int index) {
    if (index < 0 || index >= static_cast<int>(styles.size()))
        return;
    styleIndex = index;
    const CTextStyle* s = styles[index].style;
    m_height = s->height;
    m_oblique = s->obliqueAngle * kDegrees;
    m_width = s->widthFactor;
    // The rotation typed so far stays.
    if (auto r = dlgx::ReadNumber(rotationText); r && std::isfinite(*r))
        m_rotation = *r;
    WriteFields();
    // Cleared last, so an edit reported while controlsChanged runs doesn't count as the user's.
    heightEdited = rotationEdited = false;
}

void CTextEntryDlg::OnOK() {
    CString message;
    double height = 0, rotation = 0, width = 1, oblique = 0;
    auto warn = [&] { AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION); };
    // Read into locals in this order; the first failure ends the chain and supplies the message.
    // The oblique angle is held to -85 to 85 degrees.
    if (!dlgx::ReadDouble(heightText, -1e300, std::nullopt, height, message) ||
        !dlgx::ReadDouble(obliqueText, -85, 85.0, oblique, message) ||
        !dlgx::ReadDouble(rotationText, -1e300, std::nullopt, rotation, message) ||
        !dlgx::ReadDouble(widthText, -1e300, std::nullopt, width, message)) {
        warn();
        return;
    }
    CString typed = WithoutReturns(text);
    if (typed.IsEmpty()) {
        AfxMessageBox(LoadString(IDS_ENTER_A_TEXT), MB_OK | MB_ICONEXCLAMATION);
        if (focusText)
            focusText();
        return;
    }
    m_text = typed;
    m_height = height;
    m_width = width;
    if (styleIndex >= 0)
        m_style = styles[styleIndex].style;
    CDialog::OnOK();
    // Back to radians: 90 in the field is stored as about 1.5708.
    m_rotation = rotation / kDegrees;
    m_oblique = oblique / kDegrees;
    if (m_style)
        m_style->LoadFont();
}
