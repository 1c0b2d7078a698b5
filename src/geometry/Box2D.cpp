/*
 * Measures a point's distance to a box from its overshoot on each axis: (5, 6) against a box from
 * (0, 0) to (2, 2) overshoots by 3 and 4, giving 5.
 */
#include "geometry/Box2D.h"

#include <cmath>

double CBox2D::DistanceTo(const CPoint2D& p) const {
    if (IsEmpty())
        return std::numeric_limits<double>::infinity();
    double dx = p.x < minX ? minX - p.x : (p.x > maxX ? p.x - maxX : 0.0);
    double dy = p.y < minY ? minY - p.y : (p.y > maxY ? p.y - maxY : 0.0);
    return std::sqrt(dx * dx + dy * dy);
}
