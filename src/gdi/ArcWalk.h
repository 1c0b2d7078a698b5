#pragma once

#include "gdi/GdiTypes.h"
#include "gdi/ViewMapping.h"
#include "geometry/Point2D.h"
#include "geometry/Visibility.h"

#include <vector>

class CDC;

// How an arc is cut into pieces at a scale: about an eighth of the angle a
// pixel subtends, at most 512 pieces to the full circle.
struct CArcSteps {
    int count; // pieces between startAngle and endAngle
    double step;
};
CArcSteps ArcStepsFor(double radius, double startAngle, double endAngle, double unitsPerPixel);

// The screen points of a thin elliptical arc (ratio = minor / major radius),
// counter-clockwise from startAngle to endAngle, a point that repeats the one
// before it dropped and a lone pixel widened to two; out holds just them.
void WalkThinArc(const CViewMapping& map, const CPoint2D& center, double radius, double startAngle,
                 double endAngle, double rotation, double ratio, std::vector<POINT>& out);

// Draws the thin arc WalkThinArc gives as a polyline on dc, walking only the
// stretches the surface can show, with the pixels the whole would set; false
// (nothing drawn) when the surface cannot take stretches or the whole may
// show. Keeps its buffers from one arc to the next.
class CArcStretches {
public:
    bool Draw(const CViewMapping& map, CDC& dc, const CPoint2D& center, double radius,
              double startAngle, double endAngle, double rotation, double ratio);

private:
    std::vector<CSpan> m_spans;
    std::vector<int> m_ranges, m_counts;
    std::vector<POINT> m_points;
};
