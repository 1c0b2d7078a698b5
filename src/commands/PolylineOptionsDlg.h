#pragma once

#include "display/CoordEntry.h"

#include <functional>
#include <string>

class CPolylineEntity;

// The polyline's options (dialog 195), shown inside the coordinate-entry
// panel: the widths and the kind of the next segment, and "Close polyline".
// One panel serves the whole run of the program, so what the user typed
// stays for the next polyline and the next run of the command. Without a
// window it is answered through its fields and ClickClose, as a script does.
class CPolylineOptionsDlg : public CEmbeddedPanel {
public:
    enum Mode { kLine = 0, kTangentArc = 1, kCenterArc = 2 };
    // The controls' ids.
    static constexpr unsigned kStartWidthEdit = 1106;
    static constexpr unsigned kEndWidthEdit = 1107;
    static constexpr unsigned kLineRadio = 1108;
    static constexpr unsigned kTangentArcRadio = 1109;
    static constexpr unsigned kCenterArcRadio = 1110;
    static constexpr unsigned kCloseButton = 1113;

    static CPolylineOptionsDlg& Instance();

    // The panel opens: the close request is cleared, the fields show the
    // values and "Close polyline" is enabled unless the polyline has no
    // segment or only one straight one.
    void OnOpen() override;
    void Attach(void* parentWindow, const RECT& where) override;
    // Reads the width fields and the mode back; false when a width is not a
    // number, which keeps the panel open.
    bool SaveData() override;
    // "Close polyline": asks for the close and ends the coordinate-entry
    // panel with "No input".
    void ClickClose();

    double startWidth = 0.0;
    double endWidth = 0.0;
    int mode = kLine;
    bool closeRequest = false;
    CPolylineEntity* polyline = nullptr;

    // As the controls show them.
    std::u16string startWidthText, endWidthText;
    int modeChoice = kLine;
    bool closeEnabled = true;

    // The window side makes the panel's window on the placeholder.
    std::function<void(CPolylineOptionsDlg&, void* parentWindow, const RECT& where)> makeWindow;
};
