/*
 * Sets the defaults of a drawing's settings, takes over an entity's properties as the current ones
 * and tests points against the limits.
 */
#include "drawing/document/DrawingSettings.h"

#include "drawing/model/Entity.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"

void CDrawingSettings::Reset() {
    limitsMin = CPoint2D(0, 0);
    limitsMax = CPoint2D(210, 297);
    viewOrigin = CPoint2D(0, 0);
    viewSize = CPoint2D(210, 297);
    gridSpacing = 5.0;
    snapSpacing = 2.5;
    reserved1 = 1.0;
    reserved2 = 1.0;
    gridOn = false;
    snapOn = true;
    objectSnapOn = false;
    intersectionSnapOn = false;
    linetypeScale = 1.0;
    currentColor = -1;
    currentLinetype = LinetypeByLayer();
    // Layer and text style start as null, unlike the linetype, which gets the by-layer record.
    currentLayer = nullptr;
    currentLineweight = -1.0;
    currentTextStyle = nullptr;
}

void CDrawingSettings::TakeCurrentProperties(const CEntity& e) {
    currentColor = e.colorIndex;
    currentLinetype = e.linetype;
    currentLineweight = e.lineweight;
    currentLayer = e.layer;
    // Other kinds of entity leave the current text style as it was.
    if (const CTextEntity* text = e.AsText())
        currentTextStyle = text->style;
}

bool CDrawingSettings::IsInsideLimits(const CPoint2D& p) const {
    // Points on the border count as inside.
    return p.x >= limitsMin.x && p.x <= limitsMax.x && p.y >= limitsMin.y && p.y <= limitsMax.y;
}
