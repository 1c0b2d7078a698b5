#pragma once

#include "core/Object.h"
#include "geometry/Point2D.h"

// Scaling about a base point, the argument of an entity's Transform.
class CTransform2D : public CObject {
public:
    CTransform2D() = default;
    CTransform2D(double scaleX, double scaleY);
    CTransform2D(const CPoint2D& basePoint, double scaleX, double scaleY);
    CTransform2D(double baseX, double baseY, double scaleX, double scaleY);
    explicit CTransform2D(double scale);
    CTransform2D(const CTransform2D&) = default;
    CTransform2D& operator=(const CTransform2D&) = default;

    void Apply(CPoint2D& p) const;
    // Maps back to the unscaled position; an ellipse uses it to reach its circle.
    void ApplyInverse(CPoint2D& p) const;

    CPoint2D base;
    double sx = 0.0;
    double sy = 0.0;
};
