/*
 * Writes the arc as an ellipse, even at ratio 1.
 */
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/EntityDxf.h"

int CEllipticalArcEntity::WriteDxf(CArchive& ar) const {
    return WriteDxfArcOrEllipse(ar, *this, true);
}
