#pragma once

#include "core/String.h"
#include "dialogs/ColourPicker.h"
#include "drawing/tables/Linetype.h"
#include "msg/Dialog.h"

#include <cstdint>
#include <functional>
#include <vector>

class CKorvexCADDoc;

enum : UINT {
    IDD_LINE_PROPERTIES = 137,
    IDC_LP_PICKER = 1082,
    IDC_LP_LINEWEIGHT = 1083,
    IDC_LP_LINETYPE = 1084,
    IDC_LP_SCALE = 1086,
    IDC_LP_BY_LAYER = 1095,
    IDC_LP_BY_BLOCK = 1096,
    IDC_LP_COLOUR = 1114,
    IDC_LP_SCALE_LABEL = 1121
};

// Restrictions of the line properties for a layer.
constexpr std::uint8_t kLpNoByChecks = 0x01;
constexpr std::uint8_t kLpNoByLinetypes = 0x02;
constexpr std::uint8_t kLpNoByLineweights = 0x04;

// Linetype, lineweight, linetype scale and colour. The lists and fields are
// kept here as the controls show them; the window mirrors them and hands back
// what the user does. OK reads the fields back and stays open on a bad one.
class CLinePropertiesDlg : public CDialog {
public:
    // A scale of 0 hides the scale field. The library's linetypes are loaded
    // here and owned by the dialog: a chosen one must be copied into the
    // drawing (AdoptChosenLinetype) before the dialog goes.
    CLinePropertiesDlg(CLinetypeTable& table, CLinetype* chosen, std::int16_t colourIndex,
                       double lineweight, double scale, std::uint8_t flags,
                       bool highResolution = false);

    struct LinetypeItem {
        CString text;
        CLinetype* linetype;
    };
    // The lists and controls as shown (filled by OnInitDialog, or FillControls).
    std::vector<LinetypeItem> linetypes;
    int linetypeIndex = -1;
    std::vector<CString> lineweights;
    int lineweightIndex = -1; // -1: no item matches
    CString colourText;
    CString scaleText;
    bool showScale = true;
    bool byLayer = false, byBlock = false;
    bool checksEnabled = true;
    CColourPicker picker;

    void FillControls();

    // The user's actions.
    void OnByLayer();
    void OnByBlock();
    void OnPickerChanged();
    // The colour edit lost the focus: a bad number says so.
    void OnColourEditLeft();

    // The results after OK.
    std::int16_t ColourIndex() const { return m_colourIndex; }
    double Lineweight() const { return m_lineweight; }
    double Scale() const { return m_scale; }
    CLinetype* ChosenLinetype() const { return m_chosen; }
    // The chosen linetype as a record of the drawing's table: a library
    // linetype is copied in under its name.
    CLinetype* AdoptChosenLinetype(CKorvexCADDoc& doc) const;

    // Reads the fields back; false with the message.
    bool ReadBack(CString& message);
    // Writes the values into the fields.
    void WriteControls();

    // Told after the fields changed, so the window shows them.
    std::function<void()> controlsChanged;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Changed() {
        if (controlsChanged)
            controlsChanged();
    }

    double m_lineweight;
    double m_scale;
    std::int16_t m_colourIndex;
    CLinetypeArray m_library;
    CLinetypeTable& m_table;
    CLinetype* m_chosen;
    std::uint8_t m_flags;
    bool m_validateColour = true;
};

// The lineweight list's fixed items, in millimetres.
extern const char* const kLineweightItems[23];
