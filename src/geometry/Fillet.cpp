/*
 * Rounds or bevels the corner between two curves, where a pick on each curve says which part
 * stays. Two segments are solved directly from their corner: each becomes an arm with a direction
 * and a length, and the cuts are distances along the arms. If a circular arc is involved,
 * candidate fillet centres come from crossing the offset carriers of both curves, and the one
 * touching nearest the picks wins. Chamfers share the corner and arm steps, and a path is rounded
 * by running the segment case over its corners in turn. Refusals and misfits are reported as an
 * outcome in the result, not by throwing.
 */
#include "geometry/Fillet.h"

#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A zero vector stays zero instead of being divided by its length.
CPoint2D Unit(const CPoint2D& v) {
    const double len = std::sqrt(Dot(v, v));
    return len == 0 ? CPoint2D() : v / len;
}

CPoint2D Left(const CPoint2D& v) {
    return CPoint2D(-v.y, v.x);
}

// The projection is onto the infinite line, so the foot can lie beyond either end.
CPoint2D Foot(const CCurve2D& segment, const CPoint2D& p) {
    return Lerp(segment.a, segment.b, segment.ParameterOf(p));
}

// A circular arc counter-clockwise in world angles, whichever way and in
// whichever frame it was given.
struct CCircleArc {
    CPoint2D centre;
    double radius = 0;
    double start = 0;
    double end = 0;
    // It was walked clockwise.
    bool backwards = false;

    double Sweep() const { return end - start; }
    // How far angle lies counter-clockwise from start, in [0, 2 pi). The last test is needed
    // because a tiny negative remainder plus 2 pi can round to 2 pi itself.
    double Offset(double angle) const {
        double o = std::fmod(angle - start, kTwoPi);
        if (o < 0)
            o += kTwoPi;
        return o >= kTwoPi ? 0.0 : o;
    }
    // Gives the arc back in the direction it was walked, so trimming does not turn a path round.
    CCurve2D Curve() const {
        const CCurve2D c = CCurve2D::Arc(centre, radius, start, end);
        return backwards ? c.Reversed() : c;
    }
};

CCircleArc CircleArcOf(const CCurve2D& c) {
    CCircleArc a;
    a.centre = c.centre;
    a.radius = c.radius;
    // A mirrored frame (ratio -1) turns the other way.
    const double k = c.ratio < 0 ? -1.0 : 1.0;
    // With rotation 0 and ratio -1, parameters 0 to pi/2 are world angles 0 to -pi/2; they are
    // stored as -pi/2 to 0 with backwards set, so that start <= end holds.
    double s = c.rotation + k * c.t0, e = c.rotation + k * c.t1;
    a.backwards = e < s;
    if (a.backwards)
        std::swap(s, e);
    a.start = s;
    a.end = e;
    return a;
}

// The arc of the circle about c from p to q the short way round, walked
// from p.
CCurve2D MinorArc(const CPoint2D& c, double r, const CPoint2D& p, const CPoint2D& q) {
    const double from = AngleOf(c, p);
    double sweep = AngleOf(c, q) - from;
    // Brings the sweep into (-pi, pi]: from 170 to -170 degrees the difference of -340 becomes 20.
    // An exact half turn goes counter-clockwise.
    while (sweep <= -kPi)
        sweep += kTwoPi;
    while (sweep > kPi)
        sweep -= kTwoPi;
    return CCurve2D::Arc(c, r, from, from + sweep);
}

// One segment seen from the corner x: u runs from x along the part kept,
// and reach is how far its end kept lies from x along u.
struct CArm {
    CPoint2D u;
    bool farIsStart = false;
    double reach = 0;
};

CArm ArmOf(const CCurve2D& s, const CPoint2D& pick, const CPoint2D& x) {
    CArm arm;
    CPoint2D toward = Foot(s, pick) - x;
    // Picked right at the corner: the longer side stays.
    if (Dot(toward, toward) == 0)
        toward = Distance(s.a, x) >= Distance(s.b, x) ? s.a - x : s.b - x;
    arm.u = Unit(toward);
    // Both ends are measured along u and the farther one is kept. For a segment from 0 to 10 with
    // the corner at 4 and the pick at 7, they lie at -4 and 6, so the end stays with reach 6. With
    // the corner at 12, u points back, they lie at 12 and 2, and the start stays with reach 12.
    const double ds = Dot(s.a - x, arm.u), de = Dot(s.b - x, arm.u);
    arm.farIsStart = ds >= de;
    arm.reach = std::max(ds, de);
    return arm;
}

// The segment from its far end to p, walked as before.
CCurve2D KeepTo(const CCurve2D& s, const CArm& arm, const CPoint2D& p) {
    return arm.farIsStart ? CCurve2D::Segment(s.a, p) : CCurve2D::Segment(p, s.b);
}

bool LinesCross(const CCurve2D& a, const CCurve2D& b, CPoint2D& x) {
    const CPoint2D da = a.b - a.a, db = b.b - b.a;
    const double den = Cross(da, db);
    // Dividing by both lengths would leave the sine of the angle, so the limit does not depend on
    // how long the segments are. A segment of zero length counts as parallel too.
    if (den == 0 || std::fabs(den) <= 1e-14 * std::sqrt(Dot(da, da) * Dot(db, db)))
        return false;
    x = Lerp(a.a, a.b, Cross(b.a - a.a, db) / den);
    return true;
}

struct CLineCorner {
    bool meets = false;
    CPoint2D x;
    CArm a, b;
    // Of the angle between the arms.
    double cosine = 0, sine = 0;
};

// Without a crossing the arms keep their defaults, so callers must test meets before using them.
CLineCorner CornerOf(const CCurve2D& a, const CPoint2D& pa, const CCurve2D& b, const CPoint2D& pb) {
    CLineCorner c;
    if (!LinesCross(a, b, c.x))
        return c;
    c.meets = true;
    c.a = ArmOf(a, pa, c.x);
    c.b = ArmOf(b, pb, c.x);
    c.cosine = Dot(c.a.u, c.b.u);
    // Signed: positive when b's arm lies counter-clockwise of a's. FilletLines takes the side of
    // the centre from it.
    c.sine = Cross(c.a.u, c.b.u);
    return c;
}

CFilletResult Outcome(CornerOutcome o) {
    CFilletResult r;
    r.outcome = o;
    return r;
}

CFilletResult FilletParallel(const CCurve2D& a, const CPoint2D& pa, const CCurve2D& b,
                             const CPoint2D& pb) {
    // The end of a nearest its pick fixes where the half circle starts; a itself is left
    // unchanged, and b is cut or grown to the point opposite.
    const CPoint2D e1 = Distance(a.a, pa) <= Distance(a.b, pa) ? a.a : a.b;
    const CPoint2D other = e1 == a.a ? a.b : a.a;
    const CPoint2D e2 = Foot(b, e1);
    const double gap = Distance(e1, e2);
    // Collinear segments leave no gap to span, and a segment without length gives no direction.
    if (gap == 0 || a.a == a.b || b.a == b.b)
        return Outcome(CornerOutcome::parallel);
    CFilletResult r;
    const bool moveStart = Distance(b.a, pb) <= Distance(b.b, pb);
    r.first = a;
    r.second = moveStart ? CCurve2D::Segment(e2, b.b) : CCurve2D::Segment(b.a, e2);
    const CPoint2D mid = (e1 + e2) / 2;
    // The half bulging away from the first segment's body, from e1 to e2.
    const CPoint2D out = Unit(e1 - other);
    const double from = AngleOf(mid, e1);
    // The direction of the half circle's middle if walked counter-clockwise. For a from (0,0) to
    // (10,0), b on y = 4 and picks at the right, from is -90 degrees and the middle points to 0,
    // which agrees with out; the arc runs to 90 about (10,2) with radius 2.
    const double middle = from + kHalfPi;
    const bool ccw = std::cos(middle) * out.x + std::sin(middle) * out.y >= 0;
    r.arc = CCurve2D::Arc(mid, gap / 2, from, ccw ? from + kPi : from - kPi);
    r.hasArc = true;
    r.outcome = CornerOutcome::ok;
    return r;
}

CFilletResult FilletLines(const CCurve2D& a, const CPoint2D& pa, const CCurve2D& b,
                          const CPoint2D& pb, double radius) {
    const CLineCorner c = CornerOf(a, pa, b, pb);
    // Parallel segments take a half circle whose size follows from their gap, so a non-zero radius
    // is not used there.
    if (!c.meets)
        return radius == 0 ? Outcome(CornerOutcome::parallel) : FilletParallel(a, pa, b, pb);
    CFilletResult r;
    // Radius 0 makes a sharp corner: both segments are cut or extended to the crossing and no arc
    // is set.
    if (radius == 0) {
        r.first = KeepTo(a, c.a, c.x);
        r.second = KeepTo(b, c.b, c.x);
        r.outcome = CornerOutcome::ok;
        return r;
    }
    // The tangent points lie r / tan(half the angle) from the corner.
    const double d = radius * (1 + c.cosine) / std::fabs(c.sine);
    if (d > c.a.reach || d > c.b.reach)
        return Outcome(CornerOutcome::tooLarge);
    const CPoint2D t1 = c.x + c.a.u * d;
    const CPoint2D t2 = c.x + c.b.u * d;
    // The normal of the first arm on the side where the second arm lies, so the centre falls
    // between them.
    const CPoint2D n = Left(c.a.u) * (c.sine > 0 ? 1.0 : -1.0);
    const CPoint2D centre = t1 + n * radius;
    r.first = KeepTo(a, c.a, t1);
    r.second = KeepTo(b, c.b, t2);
    r.hasArc = true;
    // The arc sweeps pi less the corner's angle, which is below a half turn, so the short way
    // round is the right one.
    r.arc = MinorArc(centre, radius, t1, t2);
    r.outcome = CornerOutcome::ok;
    return r;
}

// The carriers a circle of the radius has its centre on: lines moved
// either way, circles grown and shrunk.
std::vector<CCurve2D> OffsetCarriers(const CCurve2D& c, double radius) {
    std::vector<CCurve2D> out;
    if (c.IsSegment()) {
        const CPoint2D n = Left(Unit(c.b - c.a)) * radius;
        out.push_back(CCurve2D::Segment(c.a + n, c.b + n));
        // At radius 0 both sides coincide, and a second copy would just repeat the same
        // candidates.
        if (radius != 0)
            out.push_back(CCurve2D::Segment(c.a - n, c.b - n));
        return out;
    }
    out.push_back(CCurve2D::Circle(c.centre, c.radius + radius));
    // The absolute value covers a fillet circle larger than this one and enclosing it: radii 2 and
    // 5 put the centre 3 away, or 7 away when touching from outside. Equal radii would leave a
    // circle of radius 0, so that case is dropped.
    if (radius != 0 && c.radius != radius)
        out.push_back(CCurve2D::Circle(c.centre, std::fabs(c.radius - radius)));
    return out;
}

// Where a circle about c of the radius touches the curve's carrier.
CPoint2D TouchPoint(const CCurve2D& curve, const CPoint2D& c, double radius) {
    if (curve.IsSegment())
        return Foot(curve, c);
    // Touching circles meet on the line through their centres, on either side. For a circle of
    // radius 2 and a fillet of radius 5 centred 3 away, the near point is 1 from the fillet's
    // centre and the far one 5, so the far one is the touch.
    const CPoint2D u = Unit(c - curve.centre);
    const CPoint2D near = curve.centre + u * curve.radius, far = curve.centre - u * curve.radius;
    return std::fabs(Distance(near, c) - radius) <= std::fabs(Distance(far, c) - radius) ? near
                                                                                         : far;
}

// The curve cut back or grown to t, keeping the part the pick is on.
CCurve2D TrimTo(const CCurve2D& curve, const CPoint2D& pick, const CPoint2D& t) {
    if (curve.IsSegment()) {
        const double tt = curve.ParameterOf(t), tp = curve.ParameterOf(pick);
        // With t inside the segment the pick's side stays. Otherwise the segment grows to t from
        // its nearer end: t at -0.3 moves the start, t at 1.3 moves the end.
        const bool keepEnd = tt > 0 && tt < 1 ? tp >= tt : tt <= 0;
        return keepEnd ? CCurve2D::Segment(t, curve.b) : CCurve2D::Segment(curve.a, t);
    }
    CCircleArc a = CircleArcOf(curve);
    const double ot = a.Offset(AngleOf(a.centre, t)), op = a.Offset(AngleOf(a.centre, pick));
    const double sweep = a.Sweep();
    // A cut inside the arc moves the end on the side away from the pick.
    if (ot < sweep && ot > 0) {
        if (op >= ot)
            a.start += ot;
        else
            a.end = a.start + ot;
    } else if (ot - sweep < kTwoPi - ot) {
        // Off the arc, the end with the smaller gap grows. On a sweep of 90 degrees, t at 120 is
        // 30 past the end and 240 before the start, so the end moves.
        a.end = a.start + ot;
    } else {
        // The other way, t at 330 degrees from the start moves the start back by 30, and the end
        // stays put.
        a.start = a.end - sweep - (kTwoPi - ot);
    }
    return a.Curve();
}

// Whether t lies within the part of segment s kept from its corner with
// the other curve (the crossing of the carriers nearest the pick).
bool SegmentReaches(const CCurve2D& s, const CPoint2D& pick, const CCurve2D& other,
                    const CPoint2D& t) {
    const std::vector<CCurveCrossing> xs = IntersectCurves(s, other, true, true);
    // Carriers that do not cross have no corner to measure from, so there is no limit to apply.
    if (xs.empty())
        return true;
    const CPoint2D foot = Foot(s, pick);
    CPoint2D x = xs.front().point;
    for (const CCurveCrossing& c : xs)
        if (Distance(c.point, foot) < Distance(x, foot))
            x = c.point;
    const CArm arm = ArmOf(s, pick, x);
    return Dot(t - x, arm.u) <= arm.reach;
}

CFilletResult FilletGeneral(const CCurve2D& a, const CPoint2D& pa, const CCurve2D& b,
                            const CPoint2D& pb, double radius) {
    double best = std::numeric_limits<double>::infinity();
    CPoint2D centre, t1, t2;
    // Up to two carriers per curve and two crossings per pair give at most eight candidate
    // centres.
    for (const CCurve2D& oa : OffsetCarriers(a, radius))
        for (const CCurve2D& ob : OffsetCarriers(b, radius))
            for (const CCurveCrossing& x : IntersectCurves(oa, ob, true, true)) {
                const CPoint2D ta = TouchPoint(a, x.point, radius);
                const CPoint2D tb = TouchPoint(b, x.point, radius);
                // The centre whose touch points lie nearest the picks.
                const double score = Distance(ta, pa) + Distance(tb, pb);
                // On equal scores the first candidate found stays.
                if (score < best) {
                    best = score;
                    centre = x.point;
                    t1 = ta;
                    t2 = tb;
                }
            }
    // No candidate at all: at radius 0 the carriers themselves do not meet, otherwise no circle of
    // this radius touches both.
    if (best == std::numeric_limits<double>::infinity())
        return Outcome(radius == 0 ? CornerOutcome::noCorner : CornerOutcome::tooLarge);
    // Segments may not be used up past their kept end. Arcs have no such test, as TrimTo can grow
    // them round their circle.
    if ((a.IsSegment() && !SegmentReaches(a, pa, b, t1)) ||
        (b.IsSegment() && !SegmentReaches(b, pb, a, t2)))
        return Outcome(CornerOutcome::tooLarge);
    CFilletResult r;
    r.first = TrimTo(a, pa, t1);
    r.second = TrimTo(b, pb, t2);
    if (radius != 0) {
        r.hasArc = true;
        r.arc = MinorArc(centre, radius, t1, t2);
    }
    r.outcome = CornerOutcome::ok;
    return r;
}

CChamferResult Bevel(const CCurve2D& a, const CCurve2D& b, const CLineCorner& c, double d1,
                     double d2) {
    CChamferResult r;
    // A cut exactly at the far end still passes and leaves a segment of zero length.
    if (d1 > c.a.reach || d2 > c.b.reach) {
        r.outcome = CornerOutcome::tooLarge;
        return r;
    }
    const CPoint2D t1 = c.x + c.a.u * d1;
    const CPoint2D t2 = c.x + c.b.u * d2;
    r.first = KeepTo(a, c.a, t1);
    r.second = KeepTo(b, c.b, t2);
    // Two zero distances put both cuts on the corner, which gives a sharp corner without a bevel.
    r.hasBevel = t1 != t2;
    r.bevel = CCurve2D::Segment(t1, t2);
    r.outcome = CornerOutcome::ok;
    return r;
}

} // namespace

CFilletResult FilletCurves(const CCurve2D& first, const CPoint2D& pick1, const CCurve2D& second,
                           const CPoint2D& pick2, double radius) {
    // Written as a negation so that a NaN radius is refused along with a negative one.
    if (!(radius >= 0) || (first.IsArc() && !first.IsCircular()) ||
        (second.IsArc() && !second.IsCircular()))
        return Outcome(CornerOutcome::refused);
    if (first.IsSegment() && second.IsSegment())
        return FilletLines(first, pick1, second, pick2, radius);
    return FilletGeneral(first, pick1, second, pick2, radius);
}

CChamferResult ChamferLines(const CCurve2D& first, const CPoint2D& pick1, const CCurve2D& second,
                            const CPoint2D& pick2, double d1, double d2) {
    CChamferResult r;
    if (!(d1 >= 0) || !(d2 >= 0) || !first.IsSegment() || !second.IsSegment())
        return r;
    const CLineCorner c = CornerOf(first, pick1, second, pick2);
    if (!c.meets) {
        r.outcome = CornerOutcome::parallel;
        return r;
    }
    return Bevel(first, second, c, d1, d2);
}

CChamferResult ChamferLinesByAngle(const CCurve2D& first, const CPoint2D& pick1,
                                   const CCurve2D& second, const CPoint2D& pick2, double d,
                                   double angle) {
    CChamferResult r;
    if (!(d >= 0) || !(angle > 0) || !(angle < kPi) || !first.IsSegment() || !second.IsSegment())
        return r;
    const CLineCorner c = CornerOf(first, pick1, second, pick2);
    if (!c.meets) {
        r.outcome = CornerOutcome::parallel;
        return r;
    }
    // In the triangle corner, first cut, second cut the angle at the second
    // cut is what the corner's and the bevel's angles leave of pi.
    const double corner = std::atan2(std::fabs(c.sine), c.cosine);
    // The sine of the third angle, since sin(pi - x) = sin(x).
    const double across = std::sin(corner + angle);
    // If the two angles reach pi, the bevel line runs parallel to the second arm or away from it
    // and does not cut it.
    if (!(across > 0)) {
        r.outcome = CornerOutcome::tooLarge;
        return r;
    }
    // By the law of sines: a right-angled corner with d = 3 and an angle of 30 degrees gives 3 *
    // 0.5 / 0.866, about 1.73, on the second segment.
    return Bevel(first, second, c, d, d * std::sin(angle) / across);
}

CPathFillet FilletPathCorners(const std::vector<CCurve2D>& pieces, bool closed, double radius) {
    CPathFillet out;
    out.pieces = pieces;
    const int n = static_cast<int>(pieces.size());
    // Entry i of rounded and arcs belongs to the corner between piece i and the next one, the
    // first following the last on a closed path.
    out.rounded.assign(pieces.size(), false);
    out.arcs.resize(pieces.size());
    // Two pieces have one corner here even when closed. The signed n makes an empty path give -1,
    // so the loop does not run.
    const int corners = closed && n > 2 ? n : n - 1;
    for (int i = 0; i < corners; ++i) {
        const int j = (i + 1) % n;
        CCurve2D& a = out.pieces[static_cast<std::size_t>(i)];
        CCurve2D& b = out.pieces[static_cast<std::size_t>(j)];
        if (!a.IsSegment() || !b.IsSegment() || a.a == a.b || b.a == b.b)
            continue;
        CPoint2D x;
        // A straight run has no corner to round.
        if (!LinesCross(a, b, x))
            continue;
        // The picks are the ends away from the corner, so the full remaining pieces stay. Corners
        // are done in order on pieces already cut: on a side of length 10 between right angles,
        // radius 6 leaves 4 after the first corner, and the second counts as too short.
        const CFilletResult r = FilletLines(a, a.a, b, b.b, radius);
        if (r.outcome == CornerOutcome::tooLarge) {
            ++out.tooShort;
            continue;
        }
        // Radius 0 succeeds without an arc, and such a corner is left as it was and not counted as
        // rounded.
        if (r.outcome != CornerOutcome::ok || !r.hasArc)
            continue;
        // a and b refer into out.pieces, so this shortens the path in place for the next corner;
        // the vector must not be resized within the loop.
        a = r.first;
        b = r.second;
        out.rounded[static_cast<std::size_t>(i)] = true;
        out.arcs[static_cast<std::size_t>(i)] = r.arc;
        ++out.roundedCount;
    }
    return out;
}
