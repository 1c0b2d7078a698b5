#include "drawing/model/PolylineVertices.h"

#include "drawing/model/EntityCurves.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/CurveChain.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The polyline's path (as the editing commands walk it: pieces in path
// order, arcs with the sweep of the way the path runs, widths along it) beside
// the segments it came from.
struct Path {
    CCurveChain chain;
    std::vector<CEntity*> segments;
};

// Arc ends come from sines and cosines: equal within a few units in the last
// place of the coordinates.
bool Joins(const CPoint2D& a, const CPoint2D& b) {
    const double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
    return Distance(a, b) <= 1e-9 * scale;
}

bool PathOf(const CPolylineEntity& poly, Path& path) {
    if (!EntityChain(poly, path.chain))
        return false;
    path.segments.clear();
    for (CEntity* e : poly.entities)
        path.segments.push_back(e);
    const std::vector<CChainPiece>& pieces = path.chain.pieces;
    if (pieces.size() != path.segments.size())
        return false;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (!Joins(pieces[i - 1].curve.End(), pieces[i].curve.Start()))
            return false;
    return !poly.closed || Joins(pieces.back().curve.End(), pieces.front().curve.Start());
}

bool Forward(const CChainPiece& piece) {
    return piece.curve.t1 >= piece.curve.t0;
}

// The arc the piece becomes from a to b, turning as it did.
bool ArcBetween(const CChainPiece& piece, const CPoint2D& a, const CPoint2D& b, CCurve2D& out) {
    if (a == b || !piece.curve.IsCircular())
        return false;
    out = CCurve2D::ArcFromEnds(a, b, piece.curve.Sweep());
    return std::isfinite(out.radius) && out.radius > 0 && std::isfinite(out.centre.x) &&
           std::isfinite(out.centre.y);
}

// The segment made to run from a to b along the path.
void Reshape(CEntity& segment, const CChainPiece& piece, const CPoint2D& a, const CPoint2D& b) {
    if (CPolylineSegment* line = segment.AsLineSegment()) {
        line->start = a;
        line->end = b;
        return;
    }
    CPolylineArcSegment* arc = segment.AsArcSegment();
    CCurve2D c;
    ArcBetween(piece, a, b, c);
    arc->centre = c.centre;
    arc->radius = c.radius;
    arc->startAngle = std::min(c.t0, c.t1);
    arc->endAngle = std::max(c.t0, c.t1);
    arc->NormalizeArc();
    // The widths belong to the arc's own angles.
    const bool forward = c.t1 >= c.t0;
    arc->startWidth = forward ? piece.startWidth : piece.endWidth;
    arc->endWidth = forward ? piece.endWidth : piece.startWidth;
}

bool CanReshape(const CEntity& segment, const CChainPiece& piece, const CPoint2D& a,
                const CPoint2D& b) {
    if (a == b)
        return false;
    CCurve2D c;
    return !segment.AsArcSegment() || ArcBetween(piece, a, b, c);
}

// Where AppendSegment puts it.
void Rejoin(CPolylineEntity& poly) {
    const CEntity* first = poly.entities.GetHead();
    if (const CPolylineSegment* line = first->AsLineSegment())
        poly.insertionPoint = line->start;
    else if (const CPolylineArcSegment* arc = first->AsArcSegment())
        poly.insertionPoint = arc->centre;
    poly.RebuildJoints();
}

} // namespace

bool PolylineVertices(const CPolylineEntity& poly, std::vector<CPolylineVertex>& out) {
    out.clear();
    Path path;
    if (!PathOf(poly, path))
        return false;
    for (const CChainPiece& p : path.chain.pieces)
        out.push_back(CPolylineVertex{p.curve.Start(), p.startWidth, p.endWidth});
    if (!poly.closed)
        out.push_back(CPolylineVertex{path.chain.End(), 0.0, 0.0});
    return true;
}

bool MovePolylineVertex(CPolylineEntity& poly, std::size_t k, const CPoint2D& to) {
    Path path;
    if (!PathOf(poly, path))
        return false;
    const std::size_t n = path.segments.size();
    if (k >= (poly.closed ? n : n + 1))
        return false;
    // The piece leaving the vertex and the one arriving at it.
    const std::size_t none = n;
    const std::size_t leaving = k < n ? k : none;
    const std::size_t arriving = k > 0 ? k - 1 : poly.closed ? n - 1 : none;
    if (leaving == arriving)
        return false;
    const std::vector<CChainPiece>& pieces = path.chain.pieces;
    if (leaving != none &&
        !CanReshape(*path.segments[leaving], pieces[leaving], to, pieces[leaving].curve.End()))
        return false;
    if (arriving != none &&
        !CanReshape(*path.segments[arriving], pieces[arriving], pieces[arriving].curve.Start(), to))
        return false;
    if (leaving != none)
        Reshape(*path.segments[leaving], pieces[leaving], to, pieces[leaving].curve.End());
    if (arriving != none)
        Reshape(*path.segments[arriving], pieces[arriving], pieces[arriving].curve.Start(), to);
    Rejoin(poly);
    return true;
}

bool SetPolylineWidth(CPolylineEntity& poly, std::size_t k, bool atEnd, double width) {
    Path path;
    if (!PathOf(poly, path) || k >= path.segments.size())
        return false;
    CEntity& segment = *path.segments[k];
    if (CPolylineSegment* line = segment.AsLineSegment()) {
        (atEnd ? line->endWidth : line->startWidth) = width;
    } else if (CPolylineArcSegment* arc = segment.AsArcSegment()) {
        const bool ownStart = atEnd != Forward(path.chain.pieces[k]);
        (ownStart ? arc->startWidth : arc->endWidth) = width;
    }
    poly.RebuildJoints();
    return true;
}
