/*
 * Scales points about a base point, which stays fixed, with separate factors for x and y.
 */
#include "geometry/Transform2D.h"

CTransform2D::CTransform2D(double scaleX, double scaleY) : sx(scaleX), sy(scaleY) {}

CTransform2D::CTransform2D(const CPoint2D& basePoint, double scaleX, double scaleY)
    : base(basePoint), sx(scaleX), sy(scaleY) {}

CTransform2D::CTransform2D(double baseX, double baseY, double scaleX, double scaleY)
    : base(baseX, baseY), sx(scaleX), sy(scaleY) {}

CTransform2D::CTransform2D(double scale) : sx(scale), sy(scale) {}

void CTransform2D::Apply(CPoint2D& p) const {
    p.x = (p.x - base.x) * sx + base.x;
    p.y = (p.y - base.y) * sy + base.y;
}

void CTransform2D::ApplyInverse(CPoint2D& p) const {
    // Undoes Apply, so both factors must be nonzero: with base 2 and factor 3, Apply takes 5 to 11
    // and this returns 5.
    p.x = (p.x - base.x) / sx + base.x;
    p.y = (p.y - base.y) / sy + base.y;
}
