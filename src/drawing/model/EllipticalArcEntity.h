#pragma once

#include "drawing/model/ArcEntity.h"

// An arc made by the ellipse commands; it behaves as an arc and is always
// exported as an ellipse.
class CEllipticalArcEntity : public CArcEntity {
public:
    CEllipticalArcEntity() = default;
    // a0 and a1 are angles seen from the centre, measured from the major axis
    // towards axisPoint's counter-clockwise side.
    CEllipticalArcEntity(const CDrawingSettings& s, const CPoint2D& centre,
                         const CPoint2D& axisPoint, const CPoint2D& otherPoint, double a0,
                         double a1);

    int GetTypeCode() const override { return kEntityEllipticalArc; }
    int WriteDxf(CArchive& ar) const override;
};
