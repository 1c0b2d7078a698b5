#pragma once

#include "geometry/BSpline.h"
#include "geometry/Point2D.h"

#include <vector>

// A closed polygon: its last point joins its first.
using CHatchLoop = std::vector<CPoint2D>;

// Gathers a hatch's boundary loops edge by edge, curves flattened into chords
// that stray from them by at most a fixed share of their radius. Edges follow
// each other: an edge's start is the previous edge's end, and a loop closes by
// itself.
class CHatchBoundary {
public:
    // The share of a curve's radius a chord may leave it: at the default a
    // circle's polygon holds all but 0.014 % of its area.
    static constexpr double kChordShare = 1e-4;
    static constexpr int kMaxChordsPerTurn = 4096;

    void BeginLoop();
    void AddPoint(const CPoint2D& p);
    void AddLine(const CPoint2D& a, const CPoint2D& b);
    // Angles in radians; the arc runs counter-clockwise from start to end
    // unless clockwise, a whole turn when they are a turn apart.
    void AddArc(const CPoint2D& centre, double radius, double start, double end, bool clockwise);
    // The ellipse centre + cos t * major + sin t * ratio * (major turned a
    // quarter) for parameters t from start to end.
    void AddEllipseArc(const CPoint2D& centre, const CPoint2D& major, double ratio, double start,
                       double end, bool clockwise);
    // A polyline segment from a to b whose bulge is the tangent of a quarter
    // of its included angle (positive counter-clockwise).
    void AddBulge(const CPoint2D& a, const CPoint2D& b, double bulge);
    void AddSpline(const CBSpline& spline);
    // Closes the loop; one of fewer than three distinct points is dropped.
    void EndLoop();

    std::vector<CHatchLoop> loops;

private:
    CHatchLoop m_loop;
};
