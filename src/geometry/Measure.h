#pragma once

#include "geometry/CurveChain.h"
#include "geometry/Point2D.h"

#include <vector>

// Lengths and areas the inquiry commands tell.

// The closed polygon's area, positive when its points run counter-clockwise.
double SignedPolygonArea(const std::vector<CPoint2D>& points);
// Round the polygon and back to its first point.
double PolygonPerimeter(const std::vector<CPoint2D>& points);

// The area a chain bounds, positive counter-clockwise: the polygon of its
// pieces' ends, each arc adding or taking away what lies between it and its
// chord; an open chain is closed by a straight line from its end to its
// start.
double SignedChainArea(const CCurveChain& chain);
// The length along the pieces, an ellipse's to about 1e-9 of it.
double ChainLength(const CCurveChain& chain);

// What the distance command tells of two points: the angle in degrees from
// the X axis counter-clockwise, in [0, 360).
struct CPointDistance {
    double length = 0, angleDegrees = 0, dx = 0, dy = 0;
};
CPointDistance MeasureDistance(const CPoint2D& from, const CPoint2D& to);
