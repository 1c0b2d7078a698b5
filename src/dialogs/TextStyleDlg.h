#pragma once

#include "core/String.h"
#include "drawing/text/TextStyle.h"
#include "msg/Dialog.h"

#include <functional>
#include <vector>

class CKorvexCADDoc;

enum : UINT {
    IDD_TEXT_STYLES = 165,
    IDC_TS_HEIGHT = 1098,
    IDC_TS_STYLE = 1100,
    IDC_TS_NEW = 1101,
    IDC_TS_FONT = 1102,
    IDC_TS_APPLY = 1103,
    IDC_TS_WIDTH = 1104,
    IDC_TS_OBLIQUE = 1119,
    IDC_TS_BACKWARDS = 1120,
    IDC_TS_UPSIDE_DOWN = 1121
};

// The text style manager, on a working copy of the drawing's styles that OK
// merges back (MergeInto) and Cancel drops. The fields hold what the controls
// show; the window hands over every edit and is told of every refresh.
class CTextStyleDlg : public CDialog {
public:
    // Copies the drawing's styles; the current style's copy is the one edited.
    CTextStyleDlg(const CTextStyleTable& styles, const CTextStyle* current);

    struct StyleItem {
        CString name;
        CTextStyle* style;
    };
    std::vector<StyleItem> styles; // the style combo box
    int styleIndex = -1;
    std::vector<CString> fonts; // the font combo box, sorted
    CString styleName, fontName, heightText, widthText, obliqueText;
    bool upsideDown = false, backwards = false;
    bool applyEnabled = false, newEnabled = false;

    // Fills the lists and fields, as on opening.
    void FillControls();
    // The user's edits.
    void OnStyleTyped(const CString& text);
    void OnFontChanged(const CString& text);
    // A number field (1098, 1104, 1119) or a check box (1120, 1121).
    void OnFieldEdited(UINT id, const CString& text);
    void OnCheck(UINT id, bool on);
    void OnStyleSelected(int index);
    void OnNew();
    void OnApply();

    CTextStyle* Edited() const { return m_edited; }
    const CTextStyleTable& Working() const { return m_working; }
    // The working copy into the drawing; the current style follows the one
    // edited on opening, under its new name if it was renamed.
    void MergeInto(CKorvexCADDoc& doc);

    std::function<void()> controlsChanged;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool ReadBack(double& height, double& width, double& oblique);
    void TakeFrom(const CTextStyle& s);
    void Changed() {
        if (controlsChanged)
            controlsChanged();
    }
    // A style of the working table other than except with that name, compared
    // without regard to case.
    CTextStyle* NameTaken(const CString& name, const CTextStyle* except) const;

    CTextStyleTable m_working;
    CTextStyle* m_edited = nullptr;
    CTextStyle* m_editedOnOpening = nullptr;
};
