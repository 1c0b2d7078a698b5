/*
 * Builds rotations with the sine and cosine stored beside the angle. Whoever changes the angle
 * later must renew both, as Apply reads only them.
 */
#include "geometry/Rotation2D.h"

#include <cmath>

#include "geometry/Geometry.h"

CRotation2D::CRotation2D(double centreX, double centreY, double angleRad)
    : centre(centreX, centreY), angle(angleRad), cosA(std::cos(angleRad)),
      sinA(std::sin(angleRad)) {}

CRotation2D::CRotation2D(const CPoint2D& centrePoint, double angleRad)
    : centre(centrePoint), angle(angleRad), cosA(std::cos(angleRad)), sinA(std::sin(angleRad)) {}

CRotation2D::CRotation2D(const CPoint2D& centrePoint, const CPoint2D& through)
    : CRotation2D(centrePoint, AngleOf(centrePoint, through)) {}

CRotation2D CRotation2D::Inverse() const {
    // Goes through the constructor so that sine and cosine match the negated angle.
    return CRotation2D(centre, -angle);
}
