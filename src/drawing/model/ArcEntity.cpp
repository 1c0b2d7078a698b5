/*
 * Arcs of circles and ellipses: building, changing, storing, snapping and intersecting them. The
 * angles are parameters on a plain circle, which the frame (centre, radius, ratio, rotation) maps
 * to the drawn curve. Queries rely on the sweep endAngle - startAngle, so code here that takes in
 * new angles ends with NormalizeArc.
 */
#include "drawing/model/ArcEntity.h"

#include "core/Archive.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SnapSearch.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <utility>

CArcEntity::CArcEntity(const CDrawingSettings& s, const CPoint2D& c, double r, double a0, double a1)
    : CEntity(s), centre(c), radius(r), startAngle(a0), endAngle(a1) {
    NormalizeArc();
}

CArcEntity::CArcEntity(const CDrawingSettings& s, const CPoint2D& c, double r, double q, double rot,
                       double a0, double a1)
    : CEntity(s), centre(c), radius(r), ratio(q), rotation(rot), startAngle(a0), endAngle(a1) {
    NormalizeArc();
}

// Any mode but the first two builds the tangent continuation. An early return leaves radius 0;
// ratio and rotation keep 1 and 0, so the arc is circular.
CArcEntity::CArcEntity(const CDrawingSettings& s, const CPoint2D& p1, const CPoint2D& p2,
                       const CPoint2D& p3, int mode)
    : CEntity(s) {
    CPoint2D c, from, to;
    if (mode == kCentreStartEnd) {
        c = p1;
        from = p2;
        to = p3;
    } else if (mode == kThroughThreePoints) {
        // CircleFrom3Points writes over its arguments, hence the copies; the centre comes back in
        // m.
        CPoint2D a = p1, m = p2, b = p3;
        if (!CircleFrom3Points(a, m, b)) {
            valid = false;
            return;
        }
        c = m;
        from = a;
        to = b;
    } else {
        // The centre lies where the normal to the path at p2 (n) meets the perpendicular bisector
        // of the chord p2-p3 (direction g). For (-1,0), (0,0), (1,1), half and across are both
        // 0.707 and the centre is (0,1).
        const double n = AngleOf(p2, p1) + kPi / 2;
        const double g = AngleOf(p2, p3);
        const double h = g - n;
        if (std::fabs(std::cos(h)) <= 1e-12) { // the end lies on the tangent
            valid = false;
            return;
        }
        const double half = Distance(p2, p3) * 0.5;
        const double across = -(half / std::cos(h)) * std::sin(h);
        c = CPoint2D(p2.x + half * std::cos(g) - across * std::sin(g),
                     p2.y + half * std::sin(g) + across * std::cos(g));
        // The path bends right here; arcs run counter-clockwise, so the ends change places.
        const bool clockwise = std::sin(AngleOf(p1, p2) - g) > 0;
        from = clockwise ? p3 : p2;
        to = clockwise ? p2 : p3;
    }
    centre = c;
    radius = Distance(from, c);
    startAngle = AngleOf(c, from);
    endAngle = AngleOf(c, to);
    valid = radius > 0;
    NormalizeArc();
}

// fmod keeps the sign: 350 and 10 degrees become -10 and 10, a sweep of 20. 0 and 360 both reduce
// to 0, and the <= makes them a full turn.
void CArcEntity::NormalizeArc() {
    double s = std::fmod(startAngle, kTwoPi);
    double e = std::fmod(endAngle, kTwoPi);
    if (s > kPi)
        s -= kTwoPi;
    if (e > kPi)
        e -= kTwoPi;
    if (e <= s)
        e += kTwoPi;
    startAngle = s;
    endAngle = e;
}

// Tangent of a quarter of the sweep: 1 for a half turn.
double CArcEntity::Bulge() const {
    return std::tan((endAngle - startAngle) / 4);
}

void CArcEntity::CopyArc(const CArcEntity& o) {
    CopyCommonFields(o);
    centre = o.centre;
    radius = o.radius;
    ratio = o.ratio;
    rotation = o.rotation;
    startAngle = o.startAngle;
    endAngle = o.endAngle;
}

// If other is not an arc nothing is copied, not even the common fields.
CEntity& CArcEntity::CopyFrom(const CEntity& other) {
    if (const CArcEntity* arc = other.AsArc())
        CopyArc(*arc);
    return *this;
}

void CArcEntity::SetFrame(const CEllipseFrame& f) {
    centre = f.centre;
    radius = f.radius;
    ratio = f.ratio;
    rotation = f.rotation;
}

bool CArcEntity::TransformArc(const CTransform2D& t) {
    const CEllipseFrame old = Frame();
    // Equal factors keep the shape, so the angles stand. With radius 0 both ends fall on the
    // centre and give no angle to read back.
    if (t.sx == t.sy || radius == 0) {
        CEllipseFrame f = old;
        TransformEllipse(f, t);
        SetFrame(f);
        return false;
    }
    // Unequal factors can change the axes, so the ends are taken as points before SetFrame
    // replaces the old frame, then read back as parameters of the new one.
    CPoint2D s = old.PointAt(startAngle), e = old.PointAt(endAngle);
    t.Apply(s);
    t.Apply(e);
    SetFrame(ScaleEllipseFrame(old, t));
    const CEllipseFrame now = Frame();
    startAngle = AngleOf(centre, now.ToCircle(s));
    endAngle = AngleOf(centre, now.ToCircle(e));
    // One negative factor reverses the direction of travel; swapping the angles keeps the arc
    // counter-clockwise. Two only turn it.
    const bool mirrored = (t.sx < 0) != (t.sy < 0);
    if (mirrored)
        std::swap(startAngle, endAngle);
    NormalizeArc();
    return mirrored;
}

void CArcEntity::Transform(const CTransform2D& t) {
    TransformArc(t);
}

// The angles count from the turned axis and so stay as they are; rotation is not reduced to one
// turn.
void CArcEntity::Rotate(const CRotation2D& r) {
    r.Apply(centre);
    rotation += r.angle;
}

// Must read in the order Store writes: rotation comes before ratio, unlike in the constructor.
int CArcEntity::Load(CArchive& ar) {
    centre = ReadPoint(ar);
    radius = ar.ReadF64();
    startAngle = ar.ReadF64();
    endAngle = ar.ReadF64();
    rotation = ar.ReadF64();
    ratio = ar.ReadF64();
    NormalizeArc();
    return 1;
}

int CArcEntity::Store(CArchive& ar) {
    WritePoint(ar, centre);
    ar << radius << startAngle << endAngle << rotation << ratio;
    return 1;
}

void CArcEntity::Draw(CRenderContext& rc) {
    DrawDashedArc(rc, CArcShape{centre, radius, ratio, rotation}, startAngle, endAngle);
}

double CArcEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    const CEllipseFrame f = Frame();
    const CPoint2D q = f.ToCircle(p);
    const double sweep = endAngle - startAngle;
    const double a = AngleOf(centre, q);
    double rel = a - startAngle;
    // On an arc from 170 to 190 degrees, a point at 0 gives -170, which would pass the test below.
    // Wrapped to 190 it exceeds the sweep of 20, and the nearer end is taken.
    if (rel < 0)
        rel += kTwoPi;
    CPoint2D o;
    if (rel <= sweep) {
        o = f.CirclePoint(a);
    } else {
        const CPoint2D s = f.CirclePoint(startAngle), e = f.CirclePoint(endAngle);
        o = Distance(q, s) < Distance(q, e) ? s : e;
    }
    out = f.FromCircle(o);
    return Distance(out, p);
}

// Middle and centre replace an end only when strictly nearer; between equally near ends the end
// point wins.
double CArcEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    const CPoint2D s = StartPoint(), e = EndPoint();
    out = Distance(p, s) < Distance(p, e) ? s : e;
    for (const CPoint2D& c : {Frame().PointAt((startAngle + endAngle) / 2), centre})
        if (Distance(p, c) < Distance(p, out))
            out = c;
    return Distance(p, out);
}

void CArcEntity::OfferSnapPoints(CSnapSearch& s) const {
    if (s.Wants(kSnapEnd)) {
        s.Offer(EndPoint(), kSnapEnd);
        s.Offer(StartPoint(), kSnapEnd);
    }
    const CEllipseFrame f = Frame();
    if (s.Wants(kSnapMid))
        s.Offer(f.PointAt((startAngle + endAngle) / 2), kSnapMid);
    if (s.Wants(kSnapCentre))
        s.Offer(centre, kSnapCentre);
    CPoint2D nearest;
    if (s.Wants(kSnapNearest))
        NearestPoint(s.from, nearest);
    OfferCurveSnaps(s, f, startAngle, endAngle, nearest);
}

int CArcEntity::IntersectWithLine(const CEntity& other, CPointList& out) const {
    const CLineEntity* line = other.AsLine();
    if (!line)
        return 0;
    return IntersectSegmentEllipse(line->start, line->end, Frame(), startAngle, endAngle, out);
}

int CArcEntity::IntersectWithArc(const CEntity& other, CPointList& out) const {
    const CArcEntity* arc = other.AsArc();
    if (!arc)
        return 0;
    // IntersectCurves is given angles with the rotation added, IntersectSegmentEllipse above the
    // bare parameters.
    return IntersectCurves(Frame(), startAngle + rotation, endAngle + rotation, arc->Frame(),
                           arc->startAngle + arc->rotation, arc->endAngle + arc->rotation, out);
}

int CArcEntity::IntersectWithCircle(const CEntity& circle, CPointList& out) const {
    return circle.IntersectWithArc(*this, out);
}

int CArcEntity::Intersect(const CEntity& other, CPointList& out) const {
    return other.IntersectWithArc(*this, out);
}

CBox2D CArcEntity::GetExtents() const {
    CBox2D box;
    ExtendByArc(box, Frame(), startAngle, endAngle);
    return box.IsFinite() ? box : CBox2D();
}

CBox2D CArcEntity::GetSnapExtents() const {
    CBox2D extents, snap;
    GetBoxes(extents, snap);
    return snap;
}

// GetExtents is virtual, so a subclass's wider box is picked up here. The centre is added because
// the drawn box can miss it, as with an arc from 30 to 60 degrees.
void CArcEntity::GetBoxes(CBox2D& extents, CBox2D& snap) const {
    // A kind drawn with more (a wide segment) widens GetExtents alone.
    extents = GetExtents();
    snap = extents;
    if (snap.IsEmpty())
        return;
    // The ends are in the extents as StartPoint and EndPoint give them.
    snap.Extend(centre);
    snap.Extend(Frame().PointAt((startAngle + endAngle) / 2));
    if (!snap.IsFinite())
        snap = CBox2D();
}

// NormalizeArc turns an infinite angle into NaN, which still fails here.
bool CArcEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(centre) && std::isfinite(radius) &&
           std::isfinite(ratio) && std::isfinite(rotation) && std::isfinite(startAngle) &&
           std::isfinite(endAngle);
}
