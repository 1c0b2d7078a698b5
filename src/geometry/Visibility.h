#pragma once

#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

#include <vector>

// A stretch of a curve's parameter, from <= to.
struct CSpan {
    double from = 0;
    double to = 0;
};

// The part of segment a-b inside box, as distances from a along it; false
// when none of it is.
bool ClipSegmentToBox(const CPoint2D& a, const CPoint2D& b, const CBox2D& box, CSpan& out);

// The stretches of the elliptical arc centre + R(rotation) (radius cos t,
// ratio radius sin t), t running counter-clockwise from start to end (end >=
// start, at most a turn apart), that lie inside box, in order of t and as
// parameters relative to start. Replaces out.
void VisibleEllipseSpans(const CPoint2D& centre, double radius, double ratio, double rotation,
                         double start, double end, const CBox2D& box, std::vector<CSpan>& out);
