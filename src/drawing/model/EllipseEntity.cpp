/*
 * Holds the behaviour of a complete circle or ellipse described by centre, major radius, ratio and
 * rotation. Most geometric queries pack those four values into a frame with Frame(), work in its
 * circle space, where the ellipse is a plain circle, and map the result back. Intersect dispatches
 * on the other entity's kind, and the IntersectWith methods here are the receiving end of that
 * call. Drawing, snapping and intersecting treat the curve as the full parameter range 0 to two
 * pi. The snap box starts from the drawn extents and then grows to hold the points that snapping
 * can return.
 */
#include "drawing/model/EllipseEntity.h"

#include "core/Archive.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SnapSearch.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

CEllipseEntity::CEllipseEntity(const CDrawingSettings& s, const CPoint2D& c, double r, double q,
                               double rot)
    : CEntity(s), centre(c), radius(r), ratio(q), rotation(rot) {}

CEllipseEntity::CEllipseEntity(const CDrawingSettings& s, const CPoint2D& p, const CPoint2D& q,
                               bool diameter)
    : CEntity(s) {
    // The radius is measured from the final centre, so the centre has to be set first. With p
    // (0,0) and q (4,0) the flag gives centre (2,0) and radius 2; without it the centre is (0,0)
    // and the radius 4.
    centre = diameter ? (p + q) / 2 : p;
    radius = Distance(centre, q);
}

CEllipseEntity::CEllipseEntity(const CDrawingSettings& s, const CPoint2D& p1, const CPoint2D& p2,
                               const CPoint2D& p3)
    : CEntity(s) {
    // The middle argument goes in as the second point and comes back as the centre, while a still
    // serves afterwards as a point on the circle. On failure the radius stays 0 and the cleared
    // valid flag makes Render skip the entity.
    CPoint2D a = p1, c = p2, b = p3;
    if (!CircleFrom3Points(a, c, b)) {
        valid = false;
        return;
    }
    centre = c;
    radius = Distance(centre, a);
}

CEntity& CEllipseEntity::CopyFrom(const CEntity& other) {
    // When AsCircle gives null nothing is copied, not even the common fields.
    if (const CEllipseEntity* e = other.AsCircle()) {
        CopyCommonFields(*e);
        centre = e->centre;
        radius = e->radius;
        ratio = e->ratio;
        rotation = e->rotation;
    }
    return *this;
}

void TransformEllipse(CEllipseFrame& f, const CTransform2D& t) {
    // The centre and the end of the major axis are mapped, and their distance is the new radius;
    // the ratio is left alone. A distance has no sign, so factors of -2 turn radius 3 into 6 and
    // the reversal must go into the rotation. A zero radius also takes this path, because the
    // search for a new major axis would find no direction in a single point.
    if (t.sx == t.sy || f.radius == 0) {
        CPoint2D axis(f.centre.x + f.radius * std::cos(f.rotation),
                      f.centre.y + f.radius * std::sin(f.rotation));
        t.Apply(f.centre);
        t.Apply(axis);
        f.radius = Distance(f.centre, axis);
        // Scaling by a negative factor in both directions is a half turn.
        if (t.sx == t.sy && t.sx < 0)
            f.rotation += kPi;
        return;
    }
    // Unequal factors can change all four values, so a circle generally leaves here with a ratio
    // other than 1.
    f = ScaleEllipseFrame(f, t);
}

void CEllipseEntity::Transform(const CTransform2D& t) {
    CEllipseFrame f = Frame();
    TransformEllipse(f, t);
    centre = f.centre;
    radius = f.radius;
    ratio = f.ratio;
    rotation = f.rotation;
}

// The centre moves round the rotation's own centre while the major axis turns by the same angle.
// The sum is not wrapped to one turn.
void CEllipseEntity::Rotate(const CRotation2D& r) {
    r.Apply(centre);
    rotation += r.angle;
}

// Reads in the order Store writes: centre, radius, rotation, ratio. Rotation comes before ratio,
// unlike in the frame and the constructor, so both methods must change together.
int CEllipseEntity::Load(CArchive& ar) {
    centre = ReadPoint(ar);
    radius = ar.ReadF64();
    rotation = ar.ReadF64();
    ratio = ar.ReadF64();
    return 1;
}

int CEllipseEntity::Store(CArchive& ar) {
    WritePoint(ar, centre);
    ar << radius << rotation << ratio;
    return 1;
}

void CEllipseEntity::Draw(CRenderContext& rc) {
    // Dash lengths become parameter steps along the major radius; dashes
    // start at the end of the major axis.
    DrawDashedArc(rc, CArcShape{centre, radius, ratio, rotation}, 0.0, kTwoPi);
}

// Undoes the rotation and the flattening, and uses the resulting polar angle as the parameter. The
// result is where the ray from the centre through p meets the curve. With centre (0,0), radius 4,
// ratio 0.5 and no rotation, p (0,10) becomes (0,20), the angle is a quarter turn, and the result
// is (0,2) at distance 8.
double CEllipseEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    CPoint2D q = p;
    CRotation2D(centre, -rotation).Apply(q);
    out = PointAt(SafeAtan2((q.y - centre.y) / ratio, q.x - centre.x));
    return Distance(out, p);
}

// The choice among the centre and the four axis ends is made in circle space, but the distance
// returned is measured in the drawing. The strict comparison keeps the earlier candidate on a tie:
// for a circle of radius 2 at the origin, p (1,0) gives the centre, not (2,0).
double CEllipseEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    const CEllipseFrame f = Frame();
    const CPoint2D q = f.ToCircle(p);
    const CPoint2D candidates[] = {centre,
                                   {centre.x, centre.y + radius},
                                   {centre.x, centre.y - radius},
                                   {centre.x + radius, centre.y},
                                   {centre.x - radius, centre.y}};
    CPoint2D best = candidates[0];
    for (const CPoint2D& c : candidates)
        if (Distance(q, c) < Distance(q, best))
            best = c;
    out = f.FromCircle(best);
    return Distance(p, out);
}

void CEllipseEntity::OfferSnapPoints(CSnapSearch& s) const {
    const CEllipseFrame f = Frame();
    if (s.Wants(kSnapCentre))
        s.Offer(centre, kSnapCentre);
    // Top, bottom, right, left: the order NearestSnapPoint keeps of equals.
    if (s.Wants(kSnapQuadrant))
        for (const CPoint2D& q :
             {CPoint2D(centre.x, centre.y + radius), CPoint2D(centre.x, centre.y - radius),
              CPoint2D(centre.x + radius, centre.y), CPoint2D(centre.x - radius, centre.y)})
            s.Offer(f.FromCircle(q), kSnapQuadrant);
    CPoint2D nearest;
    if (s.Wants(kSnapNearest))
        NearestPoint(s.from, nearest);
    // The quadrants are offered above.
    const unsigned modes = s.modes;
    s.modes &= ~static_cast<unsigned>(kSnapQuadrant);
    OfferCurveSnaps(s, f, 0, kTwoPi, nearest);
    // The search belongs to the caller, so its modes must be restored or quadrants would stay
    // switched off for whatever uses it next.
    s.modes = modes;
}

int CEllipseEntity::IntersectWithLine(const CEntity& other, CPointList& out) const {
    const CLineEntity* line = other.AsLine();
    if (!line)
        return 0;
    // Unlike the arc and circle cases below, this one also works for ratios other than 1, since
    // the segment is taken into circle space.
    return IntersectSegmentEllipse(line->start, line->end, Frame(), 0, kTwoPi, out);
}

int CEllipseEntity::IntersectWithArc(const CEntity& other, CPointList& out) const {
    const CArcEntity* arc = other.AsArc();
    if (!arc)
        return 0;
    // The arc's angles are relative to its rotation, and IntersectCurves does not look at the
    // frames' rotation, so it is added here. A start of 0 with a rotation of a quarter turn begins
    // at a quarter turn. A ratio other than 1 on either side yields no points.
    return IntersectCurves(Frame(), 0, kTwoPi, arc->Frame(), arc->startAngle + arc->rotation,
                           arc->endAngle + arc->rotation, out);
}

int CEllipseEntity::IntersectWithCircle(const CEntity& other, CPointList& out) const {
    const CEllipseEntity* circle = other.AsCircle();
    if (!circle)
        return 0;
    return IntersectCurves(Frame(), 0, kTwoPi, circle->Frame(), 0, kTwoPi, out);
}

int CEllipseEntity::Intersect(const CEntity& other, CPointList& out) const {
    return other.IntersectWithCircle(*this, out);
}

// A value that is not finite adds nothing to the box, and a box that overflowed is replaced by a
// default one.
CBox2D CEllipseEntity::GetExtents() const {
    CBox2D box;
    ExtendByEllipse(box, Frame());
    return box.IsFinite() ? box : CBox2D();
}

CBox2D CEllipseEntity::GetSnapExtents() const {
    CBox2D extents, snap;
    GetBoxes(extents, snap);
    return snap;
}

void CEllipseEntity::GetBoxes(CBox2D& extents, CBox2D& snap) const {
    // A kind drawn with more (a wide segment) widens GetExtents alone.
    extents = GetExtents();
    snap = extents;
    if (snap.IsEmpty())
        return;
    // The centre and the axis ends exactly as the snap query maps them back.
    const CEllipseFrame f = Frame();
    // One turn serves all five points, which saves repeated sines and cosines and gives the same
    // coordinates as the one-point form. Crossings tests against this box, so it has to hold those
    // points as rounded.
    const CRotation2D turn = f.Turn();
    const CPoint2D inCircle[] = {centre,
                                 {centre.x, centre.y + radius},
                                 {centre.x, centre.y - radius},
                                 {centre.x + radius, centre.y},
                                 {centre.x - radius, centre.y}};
    for (const CPoint2D& q : inCircle)
        snap.Extend(f.FromCircle(q, turn));
    if (!snap.IsFinite())
        snap = CBox2D();
}

// Render draws nothing when this is false, which keeps infinities and NaNs out of the drawing
// code.
bool CEllipseEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(centre) && std::isfinite(radius) &&
           std::isfinite(ratio) && std::isfinite(rotation);
}
