#pragma once

#include <cstdint>

class CKorvexCADDoc;
class CLinetype;
class QWidget;

// The line properties in their window, run modally on our loop. On OK the
// chosen linetype is already a record of the drawing's table (a library
// linetype copied in).
struct LinePropertiesChoice {
    bool ok = false;
    std::int16_t colourIndex = 7;
    double lineweight = -3.0;
    double linetypeScale = 1.0;
    CLinetype* linetype = nullptr;
};
LinePropertiesChoice RunLinePropertiesDialog(QWidget* parent, CKorvexCADDoc& doc,
                                             CLinetype* linetype, std::int16_t colourIndex,
                                             double lineweight, double linetypeScale,
                                             std::uint8_t flags, bool highResolution);

// The drawing settings in their window; on OK copied into the drawing.
bool RunDrawingSettingsDialog(QWidget* parent, CKorvexCADDoc& doc);
