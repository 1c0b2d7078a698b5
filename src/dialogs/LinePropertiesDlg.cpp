/*
 * Keeps the state of a dialog for the colour, lineweight, linetype and linetype scale of lines,
 * apart from the window that shows it. FillControls turns the values given to the constructor into
 * lists, indexes and texts, and WriteControls refreshes the colour and lineweight part after a
 * button or the picker changes the colour. OnOK sends the fields through ReadBack into the members
 * and then takes the linetype from the list. That list holds plain pointers into the drawing's
 * table and the dialog's own library, so AdoptChosenLinetype has to run while the dialog still
 * lives.
 */
#include "dialogs/LinePropertiesDlg.h"

#include "core/Numbers.h"
#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "drawing/document/KorvexCADDoc.h"

// WriteControls finds an entry by its text, so each needs two decimals, as FormatDouble writes
// them there.
const char* const kLineweightItems[23] = {
    "0.00", "0.05", "0.09", "0.13", "0.15", "0.18", "0.20", "0.25", "0.30", "0.35", "0.40", "0.53",
    "0.60", "0.70", "0.80", "0.90", "1.00", "1.06", "1.20", "1.40", "1.58", "2.00", "2.11"};

namespace {

const CString kByLayer("By Layer"), kByBlock("By Block"), kDefault("Default");

CString Upper(const CString& s) {
    std::u16string u(s.view());
    for (char16_t& c : u)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return CString(u.c_str());
}

} // namespace

CLinePropertiesDlg::CLinePropertiesDlg(CLinetypeTable& table, CLinetype* chosen,
                                       std::int16_t colourIndex, double lineweight, double scale,
                                       std::uint8_t flags, bool highResolution)
    : picker(highResolution), m_lineweight(lineweight), m_scale(scale), m_colourIndex(colourIndex),
      m_table(table), m_chosen(chosen), m_flags(flags) {
    LoadLinetypeLibrary(m_library);
    MapCommand(IDC_LP_BY_LAYER, [this] { OnByLayer(); });
    MapCommand(IDC_LP_BY_BLOCK, [this] { OnByBlock(); });
}

bool CLinePropertiesDlg::OnInitDialog() {
    FillControls();
    return true;
}

void CLinePropertiesDlg::FillControls() {
    // Zero only asks for a hidden field. The value becomes 1, and since ReadBack skips a hidden
    // field, Scale() then returns 1.
    if (m_scale == 0) {
        showScale = false;
        m_scale = 1.0;
    }
    picker.SetColour(m_colourIndex);
    byBlock = m_colourIndex == -2;
    byLayer = m_colourIndex == -1;
    checksEnabled = !(m_flags & kLpNoByChecks);

    linetypes.clear();
    if (!(m_flags & kLpNoByLinetypes)) {
        linetypes.push_back({LinetypeByLayer()->description, LinetypeByLayer()});
        linetypes.push_back({LinetypeByBlock()->description, LinetypeByBlock()});
    }
    linetypes.push_back({LinetypeContinuous()->description, LinetypeContinuous()});
    for (auto it = m_table.begin(); it != m_table.end(); ++it) {
        CLinetype* lt = it.value();
        if (!lt->builtIn)
            linetypes.push_back({lt->description, lt});
    }
    // A library linetype is offered only while the drawing has none of that name, so the drawing's
    // own definition takes precedence.
    for (const auto& lt : m_library)
        if (!m_table.Find(lt->name))
            linetypes.push_back({lt->description, lt.get()});
    linetypeIndex = -1;
    // The same record wins wherever it stands in the list; an equal description counts only while
    // nothing has matched yet.
    for (size_t i = 0; i < linetypes.size(); ++i)
        if (linetypes[i].linetype == m_chosen ||
            (m_chosen && linetypes[i].text == m_chosen->description && linetypeIndex < 0))
            linetypeIndex = static_cast<int>(i);

    lineweights.clear();
    if (!(m_flags & kLpNoByLineweights)) {
        lineweights.push_back(kByLayer);
        lineweights.push_back(kByBlock);
    }
    lineweights.push_back(kDefault);
    for (const char* item : kLineweightItems)
        lineweights.push_back(CString(item));
    scaleText = dlgx::FormatNumber(m_scale);
    WriteControls();
}

void CLinePropertiesDlg::WriteControls() {
    // A colour below 1 leaves the field empty, which ReadBack takes as no change.
    colourText = m_colourIndex < 1 ? CString() : CString(std::to_string(m_colourIndex));
    CString wanted = m_lineweight == -1.0   ? kByLayer
                     : m_lineweight == -2.0 ? kByBlock
                     : m_lineweight == -3.0 ? kDefault
                                            : CString(kvx::FormatDouble(m_lineweight, 'f', 2));
    // The value is compared as text: 0.25 finds "0.25", while 0.5 becomes "0.50", finds nothing
    // and leaves the index at -1.
    lineweightIndex = -1;
    for (size_t i = 0; i < lineweights.size(); ++i) {
        if (lineweights[i].view().substr(0, wanted.view().size()) == wanted.view()) {
            lineweightIndex = static_cast<int>(i);
            break;
        }
    }
    Changed();
}

bool CLinePropertiesDlg::ReadBack(CString& message) {
    // The fields are read into locals and stored together at the end, so a refusal at any of them
    // leaves the members as they were.
    double scale = m_scale;
    if (showScale && !dlgx::ReadDouble(scaleText, 1e-15, std::nullopt, scale, message))
        return false;
    int colour = m_colourIndex;
    if (!colourText.IsEmpty() && !dlgx::ReadInt(colourText, 1, 255, colour, message))
        return false;
    double lineweight = m_lineweight;
    // A lineweight no item shows (0.5) keeps its value rather than refusing OK.
    if (lineweightIndex >= 0) {
        CString text = Upper(lineweights[lineweightIndex]);
        if (text == Upper(kByLayer))
            lineweight = -1.0;
        else if (text == Upper(kByBlock))
            lineweight = -2.0;
        else if (text == Upper(kDefault))
            lineweight = -3.0;
        else if (!dlgx::ReadDouble(lineweights[lineweightIndex], 0, std::nullopt, lineweight,
                                   message))
            return false;
    }
    m_scale = scale;
    m_colourIndex = static_cast<std::int16_t>(colour);
    m_lineweight = lineweight;
    return true;
}

void CLinePropertiesDlg::OnByLayer() {
    m_colourIndex = -1;
    picker.SetColour(-1);
    byLayer = true;
    byBlock = false;
    WriteControls();
}

void CLinePropertiesDlg::OnByBlock() {
    m_colourIndex = -2;
    picker.SetColour(-2);
    byBlock = true;
    byLayer = false;
    WriteControls();
}

void CLinePropertiesDlg::OnPickerChanged() {
    m_colourIndex = picker.Selected();
    byLayer = byBlock = false;
    WriteControls();
}

void CLinePropertiesDlg::OnColourEditLeft() {
    // OnCancel clears the flag, so an edit that loses the focus while the dialog closes brings up
    // no message.
    if (!m_validateColour || colourText.IsEmpty())
        return;
    int colour = 0;
    CString message;
    if (!dlgx::ReadInt(colourText, 1, 255, colour, message)) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    picker.SetColour(colour);
    Changed();
}

void CLinePropertiesDlg::OnOK() {
    CString message;
    if (!ReadBack(message)) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // With nothing selected in the list, the linetype given to the constructor stays.
    if (linetypeIndex >= 0)
        m_chosen = linetypes[linetypeIndex].linetype;
    CDialog::OnOK();
}

void CLinePropertiesDlg::OnCancel() {
    m_validateColour = false;
    CDialog::OnCancel();
}

CLinetype* CLinePropertiesDlg::AdoptChosenLinetype(CKorvexCADDoc& doc) const {
    if (!m_chosen)
        return nullptr;
    // The drawing's own record of that name is preferred, even when the chosen one came from the
    // library.
    if (CLinetype* known = doc.m_linetypes.Find(m_chosen->name))
        return known;
    auto* copy = new CLinetype(*m_chosen);
    doc.ChangeTable(DocTable::linetypes, [&] { doc.m_linetypes.SetAt(copy->name, copy); });
    return copy;
}
