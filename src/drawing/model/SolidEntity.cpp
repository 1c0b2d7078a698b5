/*
 * Implements a filled quadrilateral held as four corners, whose stored order decides the shape.
 * Moving, loading and storing treat the corners alike, while distance and intersection queries
 * look at the four edges, so a point inside the fill is not at distance 0. Snapping offers the
 * corners and, if asked for, the nearest edge point. A triangle's repeated corner makes an edge of
 * no length, which the edge loops have to cope with.
 */
#include "drawing/model/SolidEntity.h"

#include "drawing/model/EntityArchive.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SnapSearch.h"
#include "drawing/render/RenderContext.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

// The parameter is a plain pointer in spite of its bound, so the caller must supply four points.
CSolidEntity::CSolidEntity(const CDrawingSettings& s, const CPoint2D points[4]) : CEntity(s) {
    for (int i = 0; i < 4; ++i)
        corners[i] = points[i];
}

CSolidEntity::CSolidEntity(const CDrawingSettings& s, double x, double y, double w, double h)
    : CEntity(s) {
    // Neighbouring corners share a side, else the outline would cross itself: x = 1, y = 2, w = 3,
    // h = 4 gives (1,2), (1,6), (4,6), (4,2).
    corners[0] = CPoint2D(x, y);
    corners[1] = CPoint2D(x, y + h);
    corners[2] = CPoint2D(x + w, y + h);
    corners[3] = CPoint2D(x + w, y);
}

CEntity& CSolidEntity::CopyFrom(const CEntity& other) {
    if (const CSolidEntity* solid = other.AsSolid()) {
        CopyCommonFields(*solid);
        for (int i = 0; i < 4; ++i)
            corners[i] = solid->corners[i];
    }
    return *this;
}

void CSolidEntity::Translate(const CPoint2D& v) {
    for (CPoint2D& c : corners)
        c += v;
}

void CSolidEntity::Transform(const CTransform2D& t) {
    for (CPoint2D& c : corners)
        t.Apply(c);
}

void CSolidEntity::Rotate(const CRotation2D& r) {
    for (CPoint2D& c : corners)
        r.Apply(c);
}

int CSolidEntity::Load(CArchive& ar) {
    // Corners 0 to 3, in the order Store writes them.
    for (CPoint2D& c : corners)
        c = ReadPoint(ar);
    return 1;
}

int CSolidEntity::Store(CArchive& ar) {
    for (const CPoint2D& c : corners)
        WritePoint(ar, c);
    return 1;
}

void CSolidEntity::Draw(CRenderContext& rc) {
    rc.Sink().FillPolygon(corners, 4);
}

double CSolidEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    // Probed, not solved: both ends of every edge and at most a unit apart.
    // The probes' distances fall and then rise along an edge, so the nearest
    // is next to where p projects onto it; of equal distances the first wins.
    const int edges[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
    double best = kNoDistance;
    auto probe = [&](const CPoint2D& q) {
        const double d = Distance(q, p);
        if (d < best) {
            best = d;
            out = q;
        }
    };
    for (const auto& e : edges) {
        const CPoint2D& a = corners[e[0]];
        const CPoint2D& b = corners[e[1]];
        // Rounded up so that no step exceeds one unit. An edge from (0,0) to (2.5,0) gets 3 steps
        // of about 0.833. For p = (1,1), t is 0.4 and t * n is 1.2, so probes 0 to 2 are tried and
        // probe 1 wins at about 1.014, slightly more than the exact distance of 1.
        const double n = std::ceil(Distance(a, b));
        if (!std::isfinite(n)) {
            // No unit steps along an edge that long: its ends stand for it.
            probe(a);
            probe(b);
            continue;
        }
        // Coinciding ends give n = 0; the step is then zero and the loop below probes a once.
        const CPoint2D step = n != 0 ? (b - a) / n : b - a;
        const CPoint2D ab = b - a;
        const double length2 = ab.x * ab.x + ab.y * ab.y;
        const double t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0;
        // A t that is not a number would pass through clamp and spoil the loop bounds, so it is
        // replaced by 0.
        const double nearest = std::isfinite(t) ? std::clamp(std::round(t * n), 0.0, n) : 0;
        for (double k = std::max(nearest - 1, 0.0); k <= std::min(nearest + 1, n); ++k)
            probe(a + k * step);
    }
    // If no probe came below kNoDistance, out is still as the caller left it.
    return best;
}

double CSolidEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    // Corner 1 wins a tie with corner 0, and later corners must be strictly nearer, so equals are
    // preferred in the order 1, 0, 2, 3.
    out = Distance(p, corners[0]) < Distance(p, corners[1]) ? corners[0] : corners[1];
    for (int i = 2; i < 4; ++i)
        if (Distance(p, corners[i]) < Distance(p, out))
            out = corners[i];
    return Distance(p, out);
}

void CSolidEntity::OfferSnapPoints(CSnapSearch& s) const {
    if (s.Wants(kSnapEnd)) {
        // The order NearestSnapPoint keeps of equals.
        s.Offer(corners[1], kSnapEnd);
        s.Offer(corners[0], kSnapEnd);
        s.Offer(corners[2], kSnapEnd);
        s.Offer(corners[3], kSnapEnd);
    }
    // Offered after the corners: Offer wants a strictly smaller distance, so a corner just as near
    // stays an end snap.
    if (s.Wants(kSnapNearest)) {
        CPoint2D q;
        NearestPoint(s.from, q);
        s.Offer(q, kSnapNearest);
    }
}

int CSolidEntity::IntersectEdges(const CEntity& other, CPointList& out) const {
    const int edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    int sum = 0;
    for (const auto& e : edges) {
        CLineEntity edge;
        edge.start = corners[e[0]];
        edge.end = corners[e[1]];
        // Hits are added up edge by edge without merging, so a point reported for two edges that
        // share a corner counts twice.
        sum += other.IntersectWithLine(edge, out);
    }
    return sum;
}

// The roles are swapped: the other entity intersects itself with each edge, so one routine serves
// all kinds.
int CSolidEntity::IntersectWithCircle(const CEntity& circle, CPointList& out) const {
    return IntersectEdges(circle, out);
}

int CSolidEntity::IntersectWithArc(const CEntity& arc, CPointList& out) const {
    return IntersectEdges(arc, out);
}

int CSolidEntity::IntersectWithLine(const CEntity& line, CPointList& out) const {
    return IntersectEdges(line, out);
}

int CSolidEntity::Intersect(const CEntity& other, CPointList& out) const {
    return IntersectEdges(other, out);
}

CBox2D CSolidEntity::GetExtents() const {
    CBox2D box;
    for (const CPoint2D& c : corners) {
        // One corner that is not finite empties the whole box instead of leaving a partial one.
        if (!IsFinite(c))
            return CBox2D();
        box.Extend(c);
    }
    return box;
}

bool CSolidEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(corners[0]) && IsFinite(corners[1]) &&
           IsFinite(corners[2]) && IsFinite(corners[3]);
}
