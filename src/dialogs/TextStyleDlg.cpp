/*
 * Edits text styles on copies and writes them into the drawing in one later step. The constructor
 * copies the table, and m_edited points at the copy being edited. Typing changes the fields and
 * enables the buttons; OnNew and OnApply check the fields through ReadBack before a copy is made
 * or changed. A copy keeps its key even when renamed, and MergeInto finds the drawing's style by
 * that key.
 */
#include "dialogs/TextStyleDlg.h"

#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/text/FontFolder.h"

#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

bool Warn(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CString InUse(const CString& name) {
    return CString("Style name \"" + name.ToUtf8() + "\" is already in use.");
}

} // namespace

CTextStyleDlg::CTextStyleDlg(const CTextStyleTable& table, const CTextStyle* current) {
    for (auto it = table.begin(); it != table.end(); ++it) {
        auto* copy = new CTextStyle(*it.value());
        m_working.SetAt(it.key(), copy);
        if (it.value() == current)
            m_edited = copy;
    }
    // The current style may not be an object of this table; its name is then tried as the key.
    if (!m_edited && current)
        m_edited = m_working.Find(current->name);
    // Stays on this copy whatever is selected later, so MergeInto can read its name after a
    // rename.
    m_editedOnOpening = m_edited;
    MapCommand(IDC_TS_NEW, [this] { OnNew(); });
    MapCommand(IDC_TS_APPLY, [this] { OnApply(); });
}

bool CTextStyleDlg::OnInitDialog() {
    FillControls();
    return true;
}

void CTextStyleDlg::FillControls() {
    fonts = ListFontNames();
    styles.clear();
    for (auto it = m_working.begin(); it != m_working.end(); ++it)
        styles.push_back({it.value()->name, it.value()});
    styleIndex = -1;
    if (m_edited) {
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i].style == m_edited)
                styleIndex = static_cast<int>(i);
        TakeFrom(*m_edited);
    } else {
        widthText = dlgx::FormatNumber(1.0);
        heightText = obliqueText = dlgx::FormatNumber(0.0);
    }
    applyEnabled = newEnabled = false;
    Changed();
}

// Fields show degrees, styles hold radians: an oblique angle of 0.2618 shows as about 15.
void CTextStyleDlg::TakeFrom(const CTextStyle& s) {
    styleName = s.name;
    fontName = s.fontName;
    heightText = dlgx::FormatNumber(s.height);
    widthText = dlgx::FormatNumber(s.widthFactor);
    obliqueText = dlgx::FormatNumber(s.obliqueAngle * kDegrees);
    upsideDown = s.upsideDown != 0;
    backwards = s.backwards != 0;
}

// A typed name can make a new style or rename the edited one, so both buttons are enabled; other
// edits enable Apply alone.
void CTextStyleDlg::OnStyleTyped(const CString& text) {
    styleName = text;
    newEnabled = applyEnabled = true;
    Changed();
}

void CTextStyleDlg::OnFontChanged(const CString& text) {
    fontName = text;
    applyEnabled = true;
    Changed();
}

void CTextStyleDlg::OnFieldEdited(UINT id, const CString& text) {
    if (id == IDC_TS_HEIGHT)
        heightText = text;
    else if (id == IDC_TS_WIDTH)
        widthText = text;
    else if (id == IDC_TS_OBLIQUE)
        obliqueText = text;
    applyEnabled = true;
    Changed();
}

void CTextStyleDlg::OnCheck(UINT id, bool on) {
    (id == IDC_TS_BACKWARDS ? backwards : upsideDown) = on;
    applyEnabled = true;
    Changed();
}

void CTextStyleDlg::OnStyleSelected(int index) {
    if (index < 0 || index >= static_cast<int>(styles.size()))
        return;
    styleIndex = index;
    m_edited = styles[index].style;
    TakeFrom(*m_edited);
    applyEnabled = newEnabled = false;
    Changed();
}

// Stops at the first failure, so one box is shown. Height has a lower limit of 0, the width factor
// limits of 0.01 and 100, the oblique angle -85 and 85 degrees. The numbers count only on true, as
// a failure can come after some were read.
bool CTextStyleDlg::ReadBack(double& height, double& width, double& oblique) {
    CString message;
    if (styleName.IsEmpty())
        return Warn("Please enter name of style.");
    if (fontName.IsEmpty())
        return Warn("Please enter name of font.");
    if (!dlgx::ReadDouble(heightText, 0, std::nullopt, height, message) ||
        !dlgx::ReadDouble(widthText, 0.01, 100.0, width, message) ||
        !dlgx::ReadDouble(obliqueText, -85, 85.0, oblique, message))
        return Warn(message);
    return true;
}

// Walks the styles, as a lookup by key would miss a renamed one, still keyed by its old name.
CTextStyle* CTextStyleDlg::NameTaken(const CString& name, const CTextStyle* except) const {
    for (auto it = m_working.begin(); it != m_working.end(); ++it)
        if (it.value() != except && it.value()->name.CompareNoCase(name) == 0)
            return it.value();
    return nullptr;
}

void CTextStyleDlg::OnNew() {
    double height = 0, width = 1, oblique = 0;
    if (!ReadBack(height, width, oblique))
        return;
    if (NameTaken(styleName, nullptr)) {
        Warn(InUse(styleName));
        return;
    }
    auto* style = new CTextStyle(styleName, fontName, height, width, oblique / kDegrees, upsideDown,
                                 backwards);
    // A renamed style keeps its old name as its key until the merge; a new
    // style taking that name is keyed apart from it.
    CString key = style->name;
    // With A renamed to B, a new A finds the key "A" held and is stored under "A" plus \x01; its
    // name stays A.
    while (m_working.Find(key))
        key = CString((key.ToUtf8() + "\x01").c_str());
    m_working.SetAt(key, style);
    m_edited = style;
    styles.push_back({style->name, style});
    styleIndex = static_cast<int>(styles.size()) - 1;
    applyEnabled = newEnabled = false;
    Changed();
}

void CTextStyleDlg::OnApply() {
    if (!m_edited)
        return;
    double height = 0, width = 1, oblique = 0;
    if (!ReadBack(height, width, oblique))
        return;
    // A change of case alone is no rename here: Roman to ROMAN skips the name check, yet the exact
    // comparison below still stores it.
    bool renamed = styleName.CompareNoCase(m_edited->name) != 0;
    if (renamed && NameTaken(styleName, m_edited)) {
        Warn(InUse(styleName));
        return;
    }
    m_edited->SetFontName(fontName);
    m_edited->height = height;
    m_edited->widthFactor = width;
    m_edited->obliqueAngle = oblique / kDegrees;
    m_edited->upsideDown = upsideDown;
    m_edited->backwards = backwards;
    if (!(styleName == m_edited->name)) {
        m_edited->name = styleName;
        for (size_t i = 0; i < styles.size(); ++i) {
            if (styles[i].style == m_edited) {
                styles.erase(styles.begin() + static_cast<long>(i));
                break;
            }
        }
        styles.push_back({styleName, m_edited});
    }
    // The entry may have moved to the end: of three styles, renaming the first changes its index
    // from 0 to 2.
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].style == m_edited)
            styleIndex = static_cast<int>(i);
    applyEnabled = newEnabled = false;
    Changed();
}

void CTextStyleDlg::OnOK() {
    if (m_edited && applyEnabled) {
        switch (AfxMessageBox("Do you want to apply style changes?",
                              MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return;
        case IDYES:
            OnApply();
            break;
        default:
            applyEnabled = false;
            Changed();
            break;
        }
    }
    // OnApply clears the flag when it succeeds; still set after Yes, it means the fields were
    // refused, and the dialog stays open.
    if (applyEnabled)
        return;
    CDialog::OnOK();
}

void CTextStyleDlg::MergeInto(CKorvexCADDoc& doc) {
    // A separate list, since the last loop takes entries out of m_working.
    std::vector<std::pair<CString, CTextStyle*>> entries;
    for (auto it = m_working.begin(); it != m_working.end(); ++it)
        entries.emplace_back(it.key(), it.value());
    // The drawing's own styles first, so renamed ones have left their old
    // names before new styles take them.
    std::vector<std::pair<CString, CTextStyle*>> fresh;
    doc.ChangeTable(DocTable::textStyles, [&] {
        std::vector<CTextStyle*> renamed;
        for (auto& [key, style] : entries) {
            CTextStyle* mine = doc.m_textStyles.Find(key);
            if (!mine) {
                fresh.emplace_back(key, style);
                continue;
            }
            *mine = *style;
            mine->name = style->name;
            if (!(mine->name == key)) {
                doc.m_textStyles.RemoveKey(key);
                renamed.push_back(mine);
            }
        }
        // Set only after every renamed style has left its old key. If A and B swapped names,
        // setting A under "B" at once would displace the B still to be looked up.
        for (CTextStyle* mine : renamed)
            doc.m_textStyles.SetAt(mine->name, mine);
        // A new style is handed over itself, not copied, so it leaves the working table first and
        // is not held by both.
        for (auto& [key, style] : fresh) {
            m_working.RemoveKey(key);
            doc.m_textStyles.SetAt(style->name, style);
        }
    });
    // Has to follow the merge, as the drawing's table knows a renamed style by its new name only
    // then; with no current style on opening the setting stays.
    if (m_editedOnOpening) {
        CTextStyle* current = doc.m_textStyles.Find(m_editedOnOpening->name);
        if (current)
            doc.ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = current; });
    }
    // OK marks the drawing even when nothing changed, as it always has.
    doc.MarkModified(TRUE);
}
