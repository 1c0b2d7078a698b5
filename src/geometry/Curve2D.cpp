/*
 * Builds and evaluates segments and elliptical arcs under one parameter u, which an arc maps
 * linearly to the frame angle t0 + (t1 - t0) * u. The sign of t1 - t0 carries the direction of
 * travel, so reversing a curve just swaps its ends. Arc points and feet pass through circle space:
 * ToCircle undoes rotation and ratio, FromCircle applies them again. As ToCircle divides by the
 * ratio, an arc's ratio must not be 0.
 */
#include "geometry/Curve2D.h"

#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

CCurve2D CCurve2D::Segment(const CPoint2D& a, const CPoint2D& b) {
    CCurve2D c;
    c.kind = kSegment;
    c.a = a;
    c.b = b;
    return c;
}

CCurve2D CCurve2D::Arc(const CPoint2D& centre, double radius, double t0, double t1) {
    return EllipticalArc(centre, radius, 1.0, 0.0, t0, t1);
}

CCurve2D CCurve2D::EllipticalArc(const CPoint2D& centre, double radius, double ratio,
                                 double rotation, double t0, double t1) {
    CCurve2D c;
    c.kind = kArc;
    c.centre = centre;
    c.radius = radius;
    c.ratio = ratio;
    c.rotation = rotation;
    c.t0 = t0;
    c.t1 = t1;
    return c;
}

CCurve2D CCurve2D::Circle(const CPoint2D& centre, double radius) {
    return Arc(centre, radius, 0.0, kTwoPi);
}

CCurve2D CCurve2D::ArcFromEnds(const CPoint2D& a, const CPoint2D& b, double sweep) {
    // The centre sits on the chord's bisector, half the chord over tan of
    // half the sweep away, to the left of a->b for a counter-clockwise arc.
    const CPoint2D mid = Lerp(a, b, 0.5);
    const CPoint2D chord = b - a;
    const double half = std::hypot(chord.x, chord.y) / 2;
    const CPoint2D left = half > 0 ? CPoint2D(-chord.y, chord.x) / (2 * half) : CPoint2D(0, 0);
    // From (0, 0) to (2, 0) with sweep pi/2, half and h are both 1, so the centre is (1, 1) and
    // the radius the root of 2. For sweeps between pi and a whole turn the tangent is negative,
    // which puts the centre to the right of the chord. A sweep of 0 has no centre.
    const double h = half / std::tan(sweep / 2);
    const CPoint2D c = mid + left * h;
    const double r = Distance(c, a);
    const double s = AngleOf(c, a);
    return Arc(c, r, s, s + sweep);
}

bool CCurve2D::IsClosed() const {
    return kind == kArc && std::fabs(t1 - t0) >= kTwoPi - kCurveParameterTolerance;
}

CPoint2D CCurve2D::FramePoint(double t) const {
    return FromCircle(CPoint2D(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)));
}

CPoint2D CCurve2D::PointAt(double u) const {
    // The end comes back exactly as stored, since interpolating at 1 could miss it by rounding.
    if (kind == kSegment)
        return u == 1.0 ? b : Lerp(a, b, u);
    return FramePoint(t0 + (t1 - t0) * u);
}

CPoint2D CCurve2D::TangentAt(double u) const {
    if (kind == kSegment)
        return b - a;
    const double t = t0 + (t1 - t0) * u;
    // The derivative by the frame angle, negated when the angle falls from t0 to t1. The size of
    // the sweep is left out, so for an arc only the direction is meaningful, not the speed in u.
    const double k = t1 >= t0 ? radius : -radius;
    CPoint2D d(-k * std::sin(t), k * ratio * std::cos(t));
    const double c = std::cos(rotation), s = std::sin(rotation);
    return CPoint2D(c * d.x - s * d.y, s * d.x + c * d.y);
}

CCurve2D CCurve2D::Reversed() const {
    CCurve2D r = *this;
    std::swap(r.a, r.b);
    std::swap(r.t0, r.t1);
    return r;
}

CCurve2D CCurve2D::Sub(double u0, double u1) const {
    CCurve2D c = *this;
    if (kind == kSegment) {
        c.a = PointAt(u0);
        c.b = PointAt(u1);
    } else {
        // The angles are not brought back into one turn, so u outside [0, 1] simply carries the
        // arc on along its ellipse.
        const double sweep = t1 - t0;
        c.t0 = t0 + sweep * u0;
        c.t1 = t0 + sweep * u1;
    }
    return c;
}

CPoint2D CCurve2D::ToCircle(const CPoint2D& p) const {
    if (kind == kSegment)
        return p;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return CPoint2D(centre.x + c * dx + s * dy, centre.y + (-s * dx + c * dy) / ratio);
}

CPoint2D CCurve2D::FromCircle(const CPoint2D& q) const {
    if (kind == kSegment)
        return q;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double dx = q.x - centre.x, dy = (q.y - centre.y) * ratio;
    return CPoint2D(centre.x + c * dx - s * dy, centre.y + s * dx + c * dy);
}

// A half circle has period 2 and a whole one period 1, whichever way they run.
double CCurve2D::Period() const {
    if (kind == kSegment || t1 == t0)
        return 0.0;
    return kTwoPi / std::fabs(t1 - t0);
}

double CCurve2D::ParameterOf(const CPoint2D& p) const {
    if (kind == kSegment) {
        const CPoint2D d = b - a;
        const double len2 = Dot(d, d);
        // A segment without length puts every point at its start.
        return len2 > 0 ? Dot(p - a, d) / len2 : 0.0;
    }
    const CPoint2D q = ToCircle(p);
    const double t = std::atan2(q.y - centre.y, q.x - centre.x);
    // The turn is measured in the direction of travel: for an arc from 0 to -pi/2, a point at
    // -pi/4 has turned pi/4, which gives u = 0.5.
    double turn = t1 >= t0 ? t - t0 : t0 - t;
    turn = std::fmod(turn, kTwoPi);
    if (turn < 0)
        turn += kTwoPi;
    // A point at the start, rounded to just below a whole turn, is the start.
    if (kTwoPi - turn < kCurveParameterTolerance)
        turn = 0;
    return turn / std::fabs(t1 - t0);
}

double CCurve2D::NearestParameter(const CPoint2D& p) const {
    if (kind == kSegment)
        return std::clamp(ParameterOf(p), 0.0, 1.0);
    auto dist2 = [&](double u) {
        const CPoint2D d = PointAt(u) - p;
        return Dot(d, d);
    };
    // Both ends are candidates from the outset, because the foot on the carrier may lie in the
    // arc's gap.
    double best = 0.0, bestD = dist2(0.0);
    if (dist2(1.0) < bestD) {
        best = 1.0;
        bestD = dist2(1.0);
    }
    if (IsCircular()) {
        const double u = ParameterOf(p);
        // A foot with u above 1 is off the arc, and the nearer end already held in best stands.
        if (u <= 1.0 && dist2(u) < bestD)
            best = u;
        return best;
    }
    // An ellipse: the nearest of samples, then narrowed by halving steps.
    constexpr int kSamples = 64;
    // The distance to an ellipse can have more than one local minimum; sampling the whole arc
    // first keeps the narrowing from starting in the wrong dip.
    for (int i = 1; i < kSamples; ++i) {
        const double u = static_cast<double>(i) / kSamples;
        const double d = dist2(u);
        if (d < bestD) {
            bestD = d;
            best = u;
        }
    }
    for (double step = 1.0 / kSamples; step > 1e-13; step /= 2) {
        // Both candidates are computed before either is tried, so an improvement on the left does
        // not shift the one on the right.
        for (double u : {best - step, best + step}) {
            if (u < 0 || u > 1)
                continue;
            const double d = dist2(u);
            if (d < bestD) {
                bestD = d;
                best = u;
            }
        }
    }
    return best;
}

CBox2D CCurve2D::Extents() const {
    CBox2D box;
    if (kind == kSegment) {
        box.Extend(a);
        box.Extend(b);
        return box;
    }
    box.Extend(Start());
    box.Extend(End());
    const double c = std::cos(rotation), s = std::sin(rotation);
    // The frame's x is extreme where its derivative is 0, and so is its y.
    const double tx = std::atan2(-ratio * s, c), ty = std::atan2(ratio * c, s);
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    // Each extreme has its opposite half a turn on, which gives four angles; those outside the
    // sweep must not widen the box.
    for (double t : {tx, tx + kPi, ty, ty + kPi}) {
        // k moves the angle to its first occurrence at or after lo: with lo = 3 pi/2 and t = 0, k
        // is 1 and the angle 2 pi, which then counts only if hi reaches it.
        double k = std::ceil((lo - t) / kTwoPi);
        for (double v = t + k * kTwoPi; v <= hi; v += kTwoPi)
            box.Extend(FramePoint(v));
    }
    return box;
}
