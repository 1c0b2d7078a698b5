#pragma once

#include "core/Object.h"
#include "geometry/Point2D.h"

// Rotation about a centre, the argument of an entity's Rotate. Cosine and sine are
// computed once so that rotating many points costs only multiplications.
class CRotation2D : public CObject {
public:
    CRotation2D() = default;
    CRotation2D(double centreX, double centreY, double angleRad);
    CRotation2D(const CPoint2D& centrePoint, double angleRad);
    CRotation2D(const CPoint2D& centrePoint, const CPoint2D& through);
    CRotation2D(const CRotation2D&) = default;
    CRotation2D& operator=(const CRotation2D&) = default;

    CRotation2D Inverse() const;
    void Apply(CPoint2D& p) const {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        p.x = cosA * dx - sinA * dy + centre.x;
        p.y = cosA * dy + sinA * dx + centre.y;
    }

    CPoint2D centre;
    double angle = 0.0;
    double cosA = 1.0;
    double sinA = 0.0;
};
