/*
 * Maintains a path of straight and arc segments and shapes the outlines where neighbours meet. A
 * straight segment's four corners run left start, right start, right end, left end, with left and
 * right seen along the path. Changes to the path go through RebuildJoints, which squares the free
 * ends and calls Joint for each neighbouring pair in path order. Joint squares an end before it
 * tries to cut it, so giving up at any step leaves a usable square end.
 */
#include "drawing/model/PolylineEntity.h"

#include "core/Archive.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"

#include <cmath>

namespace {
const char* const kPolylineName = "#PLINE";

// One long side of a segment's outline, with a at the segment's start and b at its end.
struct Edge {
    CPoint2D a, b;
};

// Side +1 is the left edge, -1 the right one.
Edge EdgeOf(const CPolylineSegment& s, int side) {
    // Each end is moved by half its own width, so the edges of a taper are not parallel: widths 4
    // and 2 put the left edge at 2 and then 1 times the normal.
    const CPoint2D n = s.Normal();
    const double hs = side * s.startWidth / 2, he = side * s.endWidth / 2;
    return {s.start + hs * n, s.end + he * n};
}

// Unit direction from -> to; a collapsed edge runs along its segment.
CPoint2D Direction(const CPoint2D& from, const CPoint2D& to, const CPolylineSegment& s, int sign) {
    const double len = Distance(from, to);
    if (len != 0)
        return (to - from) / len;
    // With no length there is nothing to divide by, so the segment's own angle is used; a sign of
    // -1 gives the direction from end to start.
    const double a = AngleOf(s.start, s.end);
    return CPoint2D(sign * std::cos(a), sign * std::sin(a));
}

// How far x lies behind `from` when measured along dir.
double Behind(const CPoint2D& x, const CPoint2D& from, const CPoint2D& dir) {
    // Positive when x lies on the far side of from: with from (0,0), dir (1,0) and x (-3,5) the
    // result is 3.
    return -Dot(x - from, dir);
}

bool BeforeStart(const CPoint2D& x, const Edge& e, const CPolylineSegment& s) {
    // A cut here would use up the whole edge and turn the outline over. The small tolerance still
    // accepts a cut that falls on the corner itself.
    return Behind(x, e.a, Direction(e.a, e.b, s, 1)) > 1e-9;
}

bool BeyondEnd(const CPoint2D& x, const Edge& e, const CPolylineSegment& s) {
    // The same test seen from the far end, hence the swapped points and the sign of -1.
    return Behind(x, e.b, Direction(e.b, e.a, s, -1)) > 1e-9;
}

// Parallel or antiparallel, whatever range the two directions come in.
bool Parallel(double a, double b) {
    // The remainder can fall just above 0 or just below pi for nearly parallel lines, so both
    // sides are tested: angles 3.14159 apart leave a d about 0.0000027 short of pi.
    double d = std::fmod(std::fabs(a - b), kPi);
    return d < 1e-5 || kPi - d < 1e-5;
}

// Of the arc's two ends, the one where the path meets `at`.
CPoint2D NearerEnd(const CPolylineArcSegment& arc, const CPoint2D& at) {
    // An arc's angles do not tell which way the path runs through it, so the shared end is found
    // by distance.
    const CPoint2D s = arc.StartPoint(), e = arc.EndPoint();
    return Distance(s, at) < Distance(e, at) ? s : e;
}
} // namespace

void Joint(CEntity& prevEntity, CEntity& nextEntity) {
    CPolylineSegment* prev = prevEntity.AsLineSegment();
    CPolylineSegment* next = nextEntity.AsLineSegment();
    CPolylineArcSegment* prevArc = prevEntity.AsArcSegment();
    CPolylineArcSegment* nextArc = nextEntity.AsArcSegment();
    CPoint2D x1, x2;

    if (prev) {
        prev->SquareEnd();
        if (nextArc) {
            // Only constant widths are cut along the radius; a taper on either side keeps the
            // square end.
            if (prev->startWidth != prev->endWidth || nextArc->startWidth != nextArc->endWidth)
                return;
            // Cut the straight end along the arc's radius.
            const CPoint2D j = NearerEnd(*nextArc, prev->end);
            const Edge left = EdgeOf(*prev, 1), right = EdgeOf(*prev, -1);
            if (!IntersectSegments(left.a, left.b, nextArc->centre, j, x1, true) ||
                BeforeStart(x1, left, *prev))
                return;
            if (!IntersectSegments(right.a, right.b, nextArc->centre, j, x2, true) ||
                BeforeStart(x2, right, *prev))
                return;
            // Written only after both cuts have succeeded, so one side is never cut without the
            // other.
            prev->corners[3] = x1;
            prev->corners[2] = x2;
            return;
        }
    }
    if (!next)
        return; // two arcs meet as they are
    next->SquareStart();
    if (prevArc) {
        if (next->startWidth != next->endWidth || prevArc->startWidth != prevArc->endWidth)
            return;
        // The mirror image of the case above: here the start of the straight segment is cut, and a
        // cut may not pass its far end.
        const CPoint2D j = NearerEnd(*prevArc, next->start);
        const Edge left = EdgeOf(*next, 1), right = EdgeOf(*next, -1);
        if (!IntersectSegments(left.a, left.b, prevArc->centre, j, x1, true) ||
            BeyondEnd(x1, left, *next))
            return;
        if (!IntersectSegments(right.a, right.b, prevArc->centre, j, x2, true) ||
            BeyondEnd(x2, right, *next))
            return;
        next->corners[0] = x1;
        next->corners[1] = x2;
        return;
    }
    if (!prev)
        return;
    // Mitre two straight segments. A turn whose directions sum to about zero
    // is mitred like any other; only parallel segments keep square ends.
    if (next->startWidth == 0 || prev->endWidth == 0)
        return;
    // Parallel edges have no single crossing point to serve as the mitre.
    if (Parallel(AngleOf(prev->start, prev->end), AngleOf(next->start, next->end)))
        return;
    // The crossing must not lie before the start of prev or past the end of next. How far it
    // sticks out beyond the shared corner is not limited, so sharp turns get long points.
    const Edge pl = EdgeOf(*prev, 1), nl = EdgeOf(*next, 1);
    if (!IntersectSegments(pl.a, pl.b, nl.a, nl.b, x1, true) || BeforeStart(x1, pl, *prev) ||
        BeyondEnd(x1, nl, *next))
        return;
    const Edge pr = EdgeOf(*prev, -1), nr = EdgeOf(*next, -1);
    if (!IntersectSegments(pr.a, pr.b, nr.a, nr.b, x2, true) || BeforeStart(x2, pr, *prev) ||
        BeyondEnd(x2, nr, *next))
        return;
    // Both outlines receive the very same points, so they meet without a gap or an overlap.
    prev->corners[3] = next->corners[0] = x1;
    prev->corners[2] = next->corners[1] = x2;
}

CPolylineEntity::CPolylineEntity() {
    blockName = kPolylineName;
}

CPolylineEntity::CPolylineEntity(const CDrawingSettings& s)
    : CInsertEntity(s, kPolylineName, CPoint2D(0, 0), 1.0, 1.0, 0.0) {}

void CPolylineEntity::AppendSegment(CEntity* segment) {
    // Done before the segment is linked, while the list holds only the older segments; these and
    // the polyline take over the newcomer's properties.
    CopyProperties(*segment);
    entities.AddTail(segment);
    // The opening segment alone sets the insertion point: a line gives its start, an arc its
    // centre.
    if (entities.GetCount() == 1) {
        if (const CPolylineSegment* line = segment->AsLineSegment())
            insertionPoint = line->start;
        else if (const CPolylineArcSegment* arc = segment->AsArcSegment())
            insertionPoint = arc->centre;
    }
    RebuildJoints();
}

CEntity* CPolylineEntity::RemoveLastSegment() {
    CEntity* last = entities.RemoveTail();
    // The segment that is now last may still carry a mitre towards the removed one; rebuilding
    // squares its end again.
    RebuildJoints();
    return last;
}

void CPolylineEntity::RebuildJoints() {
    if (entities.IsEmpty())
        return;
    // No joint of an open path reaches the start of the head or the end of the tail, so they are
    // squared separately.
    if (CPolylineSegment* first = entities.GetHead()->AsLineSegment())
        first->SquareStart();
    CEntity* prev = nullptr;
    for (CEntity* e : entities) {
        if (prev)
            Joint(*prev, *e);
        prev = e;
    }
    if (CPolylineSegment* last = entities.GetTail()->AsLineSegment())
        last->SquareEnd();
    // Comes last because it replaces the two square ends set above. A single closed segment is
    // joined to itself, and being parallel to itself it stays square.
    if (closed)
        Joint(*entities.GetTail(), *entities.GetHead());
}

int CPolylineEntity::ApplyCurrentProperties(const CDrawingSettings& settings) {
    CEntity::ApplyCurrentProperties(settings);
    // The segments keep their own properties for drawing, so a change to the polyline has to reach
    // each of them.
    for (CEntity* e : entities)
        e->ApplyCurrentProperties(settings);
    return 1;
}

void CPolylineEntity::CopyProperties(const CEntity& other) {
    CEntity::CopyProperties(other);
    for (CEntity* e : entities)
        e->CopyProperties(other);
}

CEntity& CPolylineEntity::CopyFrom(const CEntity& other) {
    const CInsertEntity* insert = other.AsInsert();
    // Any insert is accepted as a source, but only a polyline has a closed flag to give; after
    // another kind the flag keeps its old value.
    if (!insert || insert == this)
        return *this;
    CopyInsert(*insert);
    if (other.GetTypeCode() == kEntityPolyline)
        closed = static_cast<const CPolylineEntity&>(other).closed;
    return *this;
}

int CPolylineEntity::Load(CArchive& ar) {
    CInsertEntity::Load(ar);
    // Has to be read before RebuildJoints, which needs the flag to decide on the closing joint.
    closed = ar.ReadU8() != 0;
    RebuildJoints();
    return 1;
}

int CPolylineEntity::Store(CArchive& ar) {
    CInsertEntity::Store(ar);
    // Kept as one byte after the insert's data; Load takes any value but 0 as closed.
    ar << static_cast<std::uint8_t>(closed ? 1 : 0);
    return 1;
}

// The segments are what a polyline writes: one broken segment breaks it.
bool CPolylineEntity::HasFiniteValues() const {
    if (!CInsertEntity::HasFiniteValues())
        return false;
    for (const CEntity* e : entities)
        if (!e->HasFiniteValues())
            return false;
    return true;
}
