#pragma once

#include "geometry/Curve2D.h"

#include <vector>

// Where two curves meet: the point and its parameter on each.
struct CCurveCrossing {
    double ua = 0.0;
    double ub = 0.0;
    CPoint2D point;
};

// The crossings of a and b, each curve bounded or, when its extend flag is
// set, its whole carrier (a segment's infinite line, an arc's whole circle or
// ellipse; an extended arc's u then lies in [0, Period())). A tangent touch
// counts once; collinear segments and concentric circles do not meet.
// Circles and lines are solved exactly; where an ellipse meets a circle or
// another ellipse, the crossings are found along the first curve's carrier
// to the rounding of the parameter.
std::vector<CCurveCrossing> IntersectCurves(const CCurve2D& a, const CCurve2D& b,
                                            bool extendA = false, bool extendB = false);
