#include "drawing/model/PolylineVertices.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A segment as the path runs through it.
struct PathPiece {
    CEntity* segment = nullptr;
    CPoint2D from, to;
    // An arc whose own start is where the path leaves it.
    bool reversed = false;
};

double Gap(const CPoint2D& a, const CPoint2D& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Arc ends come from sines and cosines: equal within a few units in the last
// place of the coordinates.
bool Joins(const CPoint2D& a, const CPoint2D& b) {
    const double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
    return Gap(a, b) <= 1e-9 * scale;
}

void NaturalEnds(const CEntity& e, CPoint2D& a, CPoint2D& b) {
    if (const CPolylineSegment* line = e.AsLineSegment()) {
        a = line->start;
        b = line->end;
    } else if (const CPolylineArcSegment* arc = e.AsArcSegment()) {
        a = arc->StartPoint();
        b = arc->EndPoint();
    }
}

bool PathOf(const CPolylineEntity& poly, std::vector<PathPiece>& path) {
    path.clear();
    for (CEntity* e : poly.entities) {
        if (!e->AsLineSegment() && !e->AsArcSegment())
            return false;
        PathPiece piece;
        piece.segment = e;
        NaturalEnds(*e, piece.from, piece.to);
        path.push_back(piece);
    }
    if (path.empty())
        return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        PathPiece& p = path[i];
        if (!p.segment->AsArcSegment())
            continue;
        if (i > 0) {
            p.reversed = Gap(p.to, path[i - 1].to) < Gap(p.from, path[i - 1].to);
        } else if (path.size() > 1) {
            const PathPiece& next = path[1];
            auto nearest = [&](const CPoint2D& q) {
                return next.segment->AsArcSegment() ? std::min(Gap(q, next.from), Gap(q, next.to))
                                                    : Gap(q, next.from);
            };
            p.reversed = nearest(p.from) < nearest(p.to);
        }
        if (p.reversed)
            std::swap(p.from, p.to);
    }
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!Joins(path[i - 1].to, path[i].from))
            return false;
    return !poly.closed || Joins(path.back().to, path.front().from);
}

void PathWidths(const PathPiece& p, double& start, double& end) {
    if (const CPolylineSegment* line = p.segment->AsLineSegment()) {
        start = line->startWidth;
        end = line->endWidth;
    } else if (const CPolylineArcSegment* arc = p.segment->AsArcSegment()) {
        start = p.reversed ? arc->endWidth : arc->startWidth;
        end = p.reversed ? arc->startWidth : arc->endWidth;
    }
}

// The piece made to run from a to b; an arc keeps its bulge along the path.
bool Reshape(PathPiece& p, const CPoint2D& a, const CPoint2D& b) {
    if (a == b)
        return false;
    if (CPolylineSegment* line = p.segment->AsLineSegment()) {
        line->start = a;
        line->end = b;
        return true;
    }
    CPolylineArcSegment* arc = p.segment->AsArcSegment();
    double startWidth = 0, endWidth = 0;
    PathWidths(p, startWidth, endWidth);
    const double bulge = p.reversed ? -arc->Bulge() : arc->Bulge();
    // The point halfway along the arc, off the chord's middle by the bulge.
    const CPoint2D m((a.x + b.x) / 2, (a.y + b.y) / 2);
    const double k = bulge / 2;
    const CPoint2D mid(m.x + (b.y - a.y) * k, m.y - (b.x - a.x) * k);
    const CDrawingSettings blank;
    const CArcEntity shaped(blank, a, mid, b, CArcEntity::kThroughThreePoints);
    if (!shaped.valid)
        return false;
    arc->centre = shaped.centre;
    arc->radius = shaped.radius;
    arc->startAngle = shaped.startAngle;
    arc->endAngle = shaped.endAngle;
    p.reversed = Gap(arc->StartPoint(), b) < Gap(arc->StartPoint(), a);
    arc->startWidth = p.reversed ? endWidth : startWidth;
    arc->endWidth = p.reversed ? startWidth : endWidth;
    return true;
}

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
    std::vector<PathPiece> path;
    if (!PathOf(poly, path))
        return false;
    for (const PathPiece& p : path) {
        CPolylineVertex v;
        v.point = p.from;
        PathWidths(p, v.startWidth, v.endWidth);
        out.push_back(v);
    }
    if (!poly.closed)
        out.push_back(CPolylineVertex{path.back().to, 0.0, 0.0});
    return true;
}

bool MovePolylineVertex(CPolylineEntity& poly, std::size_t k, const CPoint2D& to) {
    std::vector<PathPiece> path;
    if (!PathOf(poly, path))
        return false;
    const std::size_t n = path.size();
    const std::size_t vertices = poly.closed ? n : n + 1;
    if (k >= vertices)
        return false;
    // The piece leaving the vertex and the one arriving at it.
    PathPiece* leaving = k < n ? &path[k] : nullptr;
    PathPiece* arriving = k > 0 ? &path[k - 1] : poly.closed ? &path[n - 1] : nullptr;
    if (leaving == arriving)
        return false;
    if ((leaving && leaving->to == to) || (arriving && arriving->from == to))
        return false;
    // Checked on copies first, so that a refusal leaves both as they were.
    auto check = [&](const PathPiece* p, const CPoint2D& a, const CPoint2D& b) {
        if (!p || !p->segment->AsArcSegment())
            return true;
        const CDrawingSettings blank;
        const double bulge = p->reversed ? -p->segment->AsArcSegment()->Bulge()
                                         : p->segment->AsArcSegment()->Bulge();
        const CPoint2D m((a.x + b.x) / 2, (a.y + b.y) / 2);
        const CPoint2D mid(m.x + (b.y - a.y) * bulge / 2, m.y - (b.x - a.x) * bulge / 2);
        return CArcEntity(blank, a, mid, b, CArcEntity::kThroughThreePoints).valid;
    };
    if (!check(leaving, to, leaving ? leaving->to : to) ||
        !check(arriving, arriving ? arriving->from : to, to))
        return false;
    if (leaving)
        Reshape(*leaving, to, leaving->to);
    if (arriving)
        Reshape(*arriving, arriving->from, to);
    Rejoin(poly);
    return true;
}

bool SetPolylineWidth(CPolylineEntity& poly, std::size_t k, bool atEnd, double width) {
    std::vector<PathPiece> path;
    if (!PathOf(poly, path) || k >= path.size())
        return false;
    const PathPiece& p = path[k];
    if (CPolylineSegment* line = p.segment->AsLineSegment()) {
        (atEnd ? line->endWidth : line->startWidth) = width;
    } else if (CPolylineArcSegment* arc = p.segment->AsArcSegment()) {
        const bool ownStart = atEnd == p.reversed;
        (ownStart ? arc->startWidth : arc->endWidth) = width;
    }
    poly.RebuildJoints();
    return true;
}
