#pragma once

#include "commands/TextInsertCommands.h"
#include "core/String.h"
#include "msg/Dialog.h"

#include <functional>
#include <vector>

class CTextStyle;
class CTextStyleTable;

enum : UINT {
    IDD_TEXT_ENTRY = 160,
    IDC_TE_TEXT = 1049,
    IDC_TE_STYLE = 1097,
    IDC_TE_HEIGHT = 1098,
    IDC_TE_ROTATION = 1099,
    IDC_TE_OBLIQUE = 1100,
    IDC_TE_WIDTH = 1104
};

// The text and its style, height, rotation, width factor and oblique angle,
// for the Text command. Angles are degrees in the fields and radians in the
// results. The object lives for the whole command, so a reopened dialog
// shows what was typed before.
class CTextEntryDlg : public CDialog, public CTextEntryChoice {
public:
    CTextEntryDlg(CTextStyleTable& styles, CTextStyle* style);

    int Run() override { return DoModal(); }
    // The height the fields show when the dialog opens next.
    void SetHeight(double height) override { m_height = height; }

    struct StyleItem {
        CString name;
        CTextStyle* style;
    };
    std::vector<StyleItem> styles;
    int styleIndex = -1;
    // The fields as shown; the text with the edit's CR LF line breaks.
    CString text, heightText, rotationText, widthText, obliqueText;

    void FillControls();
    // The user's edits of the height and rotation fields mark them edited.
    void OnHeightEdited(const CString& t);
    void OnRotationEdited(const CString& t);
    // A style chosen in the list: its values replace the fields.
    void OnStyleChosen(int index);

    // After OK.
    CString Text() const override { return m_text; }
    CTextStyle* Style() const override { return m_style; }
    double Height() const override { return m_height; }
    double Rotation() const override { return m_rotation; }
    double WidthFactor() const override { return m_width; }
    double Oblique() const override { return m_oblique; }
    bool HeightEdited() const override { return heightEdited; }
    bool RotationEdited() const override { return rotationEdited; }
    bool heightEdited = false;
    bool rotationEdited = false;

    std::function<void()> controlsChanged;
    std::function<void()> focusText;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void Changed() {
        if (controlsChanged)
            controlsChanged();
    }
    void WriteFields();

    CTextStyleTable& m_table;
    CTextStyle* m_style;
    CString m_text;
    double m_height = 0, m_rotation = 0, m_width = 1, m_oblique = 0;
};
