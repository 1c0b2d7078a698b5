/*
 * Builds an elliptical arc from its centre, two axis points and two viewing angles.
 */
#include "drawing/model/EllipticalArcEntity.h"

#include "geometry/Geometry.h"

#include <cmath>

CEllipticalArcEntity::CEllipticalArcEntity(const CDrawingSettings& s, const CPoint2D& c,
                                           const CPoint2D& axisPoint, const CPoint2D& otherPoint,
                                           double a0, double a1)
    : CArcEntity(s) {
    centre = c;
    radius = Distance(c, axisPoint);
    ratio = Distance(c, otherPoint) / radius;
    rotation = AngleOf(c, axisPoint);
    // The parameters of the points seen at those angles.
    startAngle = SafeAtan2(std::sin(a0) / ratio, std::cos(a0));
    // With ratio 0.5, a viewing angle of 45 degrees becomes atan2(1.414, 0.707), about 63.4
    // degrees.
    endAngle = SafeAtan2(std::sin(a1) / ratio, std::cos(a1));
    NormalizeArc();
}
