#pragma once

#include "geometry/Point2D.h"

#include <cstddef>
#include <vector>

class CPolylineEntity;

// A vertex of a polyline's path, with the widths of the segment leaving it
// along the path (0 at the last vertex of an open path).
struct CPolylineVertex {
    CPoint2D point;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// The path's vertices in order: where each segment starts along the path and,
// for an open path, where the last one ends. An arc segment's own angles may
// run against the path; its neighbours tell. False when the segments do not
// join end to end, as a damaged file may leave them.
bool PolylineVertices(const CPolylineEntity& poly, std::vector<CPolylineVertex>& out);

// Moves vertex k; the segments meeting there follow it, arcs keeping their
// bulge, and the others stay as they are. False, and nothing changed, when a
// segment would shrink to a point or the path does not join.
bool MovePolylineVertex(CPolylineEntity& poly, std::size_t k, const CPoint2D& to);

// The width at the start (or with atEnd the end) of the segment leaving vertex
// k along the path. False when no segment leaves it.
bool SetPolylineWidth(CPolylineEntity& poly, std::size_t k, bool atEnd, double width);
