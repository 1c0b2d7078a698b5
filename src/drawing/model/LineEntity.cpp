/*
 * Implements a segment held as two end points, from which its drawing, snapping, intersections and
 * boxes are all derived. Intersections are dispatched on both shapes: the line passes itself to
 * the other entity, and only the line against line case is solved here. The snap box has to cover
 * the points that the snap queries can return, so the midpoint is computed the same way in both
 * places.
 */
#include "drawing/model/LineEntity.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/model/SnapSearch.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

CLineEntity::CLineEntity(const CDrawingSettings& s, const CPoint2D& a, const CPoint2D& b)
    : CEntity(s), start(a), end(b) {}

CLineEntity::CLineEntity(const CDrawingSettings& s, double x1, double y1, double x2, double y2)
    : CEntity(s), start(x1, y1), end(x2, y2) {}

void CLineEntity::CopyLine(const CLineEntity& o) {
    CopyCommonFields(o);
    start = o.start;
    end = o.end;
}

CEntity& CLineEntity::CopyFrom(const CEntity& other) {
    // A source that is not a line changes nothing.
    if (const CLineEntity* line = other.AsLine())
        CopyLine(*line);
    return *this;
}

void CLineEntity::Translate(const CPoint2D& v) {
    start += v;
    end += v;
}

void CLineEntity::Transform(const CTransform2D& t) {
    t.Apply(start);
    t.Apply(end);
}

void CLineEntity::Rotate(const CRotation2D& r) {
    r.Apply(start);
    r.Apply(end);
}

int CLineEntity::Load(CArchive& ar) {
    // Start comes before end, as Store writes them; swapping one side alone would reverse the
    // stored lines.
    start = ReadPoint(ar);
    end = ReadPoint(ar);
    return 1;
}

int CLineEntity::Store(CArchive& ar) {
    WritePoint(ar, start);
    WritePoint(ar, end);
    return 1;
}

void CLineEntity::Draw(CRenderContext& rc) {
    DrawDashedLine(rc, start, end);
}

double CLineEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    return NearestPointOnSegment(start, end, p, out);
}

double CLineEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    // The strict comparison lets the end win when both ends are equally far, and the midpoint must
    // be strictly nearer to replace it.
    out = Distance(p, start) < Distance(p, end) ? start : end;
    const CPoint2D mid = (start + end) / 2;
    if (Distance(p, mid) < Distance(p, out))
        out = mid;
    return Distance(p, out);
}

void CLineEntity::OfferSnapPoints(CSnapSearch& s) const {
    // The end first: of equal distances NearestSnapPoint keeps it.
    if (s.Wants(kSnapEnd)) {
        s.Offer(end, kSnapEnd);
        s.Offer(start, kSnapEnd);
    }
    if (s.Wants(kSnapMid))
        s.Offer((start + end) / 2, kSnapMid);
    if (s.WantsFromBase(kSnapPerpendicular)) {
        // The foot of the perpendicular from s.base lies at start + v * t. For a line from (0,0)
        // to (10,0) and base (3,4), t is 30 / 100 = 0.3 and the foot is (3,0). A base at x = 12
        // gives t = 1.2, which is off the segment, so nothing is offered. A line of no length is
        // skipped, as len2 would divide by zero.
        const CPoint2D v = end - start;
        const double len2 = v.x * v.x + v.y * v.y;
        if (len2 > 0) {
            const CPoint2D w = s.base - start;
            const double t = (w.x * v.x + w.y * v.y) / len2;
            if (t >= 0 && t <= 1)
                s.Offer(start + v * t, kSnapPerpendicular);
        }
    }
    if (s.Wants(kSnapNearest)) {
        CPoint2D q;
        // Measured from s.from, while the perpendicular above is dropped from s.base.
        NearestPoint(s.from, q);
        s.Offer(q, kSnapNearest);
    }
}

int CLineEntity::IntersectWithCircle(const CEntity& circle, CPointList& out) const {
    // The circle does the calculation, so the formula exists once for both orders of the pair.
    return circle.IntersectWithLine(*this, out);
}

int CLineEntity::IntersectWithArc(const CEntity& arc, CPointList& out) const {
    return arc.IntersectWithLine(*this, out);
}

int CLineEntity::IntersectWithLine(const CEntity& other, CPointList& out) const {
    const CLineEntity* line = other.AsLine();
    if (!line)
        return 0;
    const CPoint2D &a = line->start, &b = line->end;
    // Touching boxes still overlap.
    if (std::max(start.x, end.x) < std::min(a.x, b.x) ||
        std::min(start.x, end.x) > std::max(a.x, b.x) ||
        std::max(start.y, end.y) < std::min(a.y, b.y) ||
        std::min(start.y, end.y) > std::max(a.y, b.y))
        return 0;
    // Only boxes that meet get as far as this test. At most one point is added, so the result is 0
    // or 1.
    CPoint2D q;
    if (!IntersectSegments(start, end, a, b, q, false))
        return 0;
    out.AddTail(q);
    return 1;
}

int CLineEntity::Intersect(const CEntity& other, CPointList& out) const {
    // Called on the other entity, this selects its line case: another line runs its own
    // IntersectWithLine, and a block reference asks its list.
    return other.IntersectWithLine(*this, out);
}

CBox2D CLineEntity::GetExtents() const {
    // A broken end gives a default box, which GetBoxes then treats as empty.
    if (!IsFinite(start) || !IsFinite(end))
        return CBox2D();
    return CBox2D(start, end);
}

CBox2D CLineEntity::GetSnapExtents() const {
    CBox2D extents, snap;
    // Taken from GetBoxes so that both ways of asking give the same snap box.
    GetBoxes(extents, snap);
    return snap;
}

void CLineEntity::GetBoxes(CBox2D& extents, CBox2D& snap) const {
    extents = GetExtents();
    snap = extents;
    if (snap.IsEmpty())
        return;
    // The midpoint as the snap query computes it; it overflows for huge ends.
    snap.Extend((start + end) / 2);
    // Only the snap box is dropped here; extents keeps the two finite ends.
    if (!snap.IsFinite())
        snap = CBox2D();
}

bool CLineEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(start) && IsFinite(end);
}
