/*
 * Makes the shared arc writer emit an ELLIPSE, not an ARC.
 */
#include "model/EllipticalArcEntity.h"
#include "model/EntityDxf.h"

int CEllipticalArcEntity::WriteDxf(CArchive& ar) const {
    return WriteDxfArcOrEllipse(ar, *this, true);
}
