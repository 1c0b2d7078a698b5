#pragma once

#include "core/Object.h"
#include "geometry/Point2D.h"

#include <cstdint>

class CEntity;
class CLayer;
class CLinetype;
class CTextStyle;

// The drawing's settings: limits, the visible window, grid and snap, and the
// properties new entities receive. They travel with the drawing file.
class CDrawingSettings : public CObject {
public:
    CDrawingSettings() { Reset(); }

    void Reset();
    void TakeCurrentProperties(const CEntity& entity);
    bool IsInsideLimits(const CPoint2D& p) const;

    CPoint2D limitsMin;
    CPoint2D limitsMax;
    CPoint2D viewOrigin;
    CPoint2D viewSize;
    double gridSpacing;
    double snapSpacing;
    double reserved1;
    double reserved2;
    bool gridOn;
    bool snapOn;
    bool objectSnapOn;
    bool intersectionSnapOn;
    double linetypeScale;
    std::int16_t currentColor;
    CLinetype* currentLinetype;
    CLayer* currentLayer;
    double currentLineweight;
    CTextStyle* currentTextStyle;
};
