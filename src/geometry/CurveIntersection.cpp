#include "geometry/CurveIntersection.h"

#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTol = kCurveParameterTolerance;
// Relative rounding below which a line touches a circle, or two circles touch.
constexpr double kTouch = 1e-12;

// u on the curve when p lies within it (or on its carrier when extended).
bool WithinCurve(const CCurve2D& c, const CPoint2D& p, bool extended, double& u) {
    u = c.ParameterOf(p);
    if (extended)
        return true;
    if (c.IsSegment()) {
        if (u < -kTol || u > 1 + kTol)
            return false;
        u = std::clamp(u, 0.0, 1.0);
        return true;
    }
    if (c.IsClosed())
        return true;
    if (u <= 1 + kTol) {
        u = std::min(u, 1.0);
        return true;
    }
    // Just short of a whole turn is just before the start.
    if (c.Period() - u <= kTol) {
        u = 0;
        return true;
    }
    return false;
}

void Keep(const CCurve2D& a, const CCurve2D& b, bool extendA, bool extendB, const CPoint2D& p,
          std::vector<CCurveCrossing>& out) {
    CCurveCrossing x;
    x.point = p;
    if (!WithinCurve(a, p, extendA, x.ua) || !WithinCurve(b, p, extendB, x.ub))
        return;
    for (const CCurveCrossing& y : out)
        if (Distance(y.point, p) <= 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y)))
            return;
    out.push_back(x);
}

void SegmentSegment(const CCurve2D& a, const CCurve2D& b, bool extendA, bool extendB,
                    std::vector<CCurveCrossing>& out) {
    const CPoint2D d1 = a.b - a.a, d2 = b.b - b.a;
    const double den = Cross(d1, d2);
    if (den == 0)
        return;
    const double s = Cross(b.a - a.a, d2) / den;
    Keep(a, b, extendA, extendB, a.PointAt(s), out);
}

// The segment's carrier against the arc's, in the arc's circle space (an
// affine map, so the segment's parameter holds there too).
void SegmentArc(const CCurve2D& seg, const CCurve2D& arc, bool extendSeg, bool extendArc,
                std::vector<CCurveCrossing>& out) {
    const CPoint2D p = arc.ToCircle(seg.a), q = arc.ToCircle(seg.b);
    const CPoint2D d = q - p;
    const double len = std::hypot(d.x, d.y);
    if (len == 0)
        return;
    const double r = std::fabs(arc.radius);
    // Foot of the centre on the line, and the line's distance from it.
    const double s0 = Dot(arc.centre - p, d) / (len * len);
    const double h = Cross(d, arc.centre - p) / len;
    const double ah = std::fabs(h);
    std::vector<double> params;
    if (ah > r * (1 + kTouch))
        return;
    if (std::fabs(ah - r) <= r * kTouch) {
        params.push_back(s0);
    } else {
        const double half = std::sqrt(r * r - h * h) / len;
        params.push_back(s0 - half);
        params.push_back(s0 + half);
    }
    for (double s : params)
        Keep(seg, arc, extendSeg, extendArc, seg.PointAt(s), out);
}

void CircleCircle(const CCurve2D& a, const CCurve2D& b, bool extendA, bool extendB,
                  std::vector<CCurveCrossing>& out) {
    const CPoint2D c1 = a.centre, c2 = b.centre;
    const double r1 = std::fabs(a.radius), r2 = std::fabs(b.radius);
    const double d = Distance(c1, c2);
    if (d == 0)
        return;
    const CPoint2D dir = (c2 - c1) / d;
    const double scale = r1 + r2;
    if (d > scale * (1 + kTouch) || d < std::fabs(r1 - r2) - scale * kTouch)
        return;
    if (std::fabs(d - scale) <= scale * kTouch) {
        Keep(a, b, extendA, extendB, c1 + dir * r1, out);
        return;
    }
    if (std::fabs(d - std::fabs(r1 - r2)) <= scale * kTouch) {
        Keep(a, b, extendA, extendB, r1 >= r2 ? c1 + dir * r1 : c1 - dir * r1, out);
        return;
    }
    const double along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const CPoint2D base = c1 + dir * along, perp(-dir.y, dir.x);
    Keep(a, b, extendA, extendB, base + perp * h, out);
    Keep(a, b, extendA, extendB, base - perp * h, out);
}

// Along a's whole carrier, the sign of how far outside b's carrier it runs
// (in b's circle space) changes at each crossing; a touch is a minimum of
// that distance at 0.
void ArcArcNumeric(const CCurve2D& a, const CCurve2D& b, bool extendA, bool extendB,
                   std::vector<CCurveCrossing>& out) {
    const double rb = std::fabs(b.radius);
    auto f = [&](double t) {
        const CPoint2D q = b.ToCircle(a.FramePoint(t)) - b.centre;
        return std::hypot(q.x, q.y) - rb;
    };
    // Half the derivative of the squared distance in b's circle space.
    const double ca = std::cos(a.rotation), sa = std::sin(a.rotation);
    const double cb = std::cos(b.rotation), sb = std::sin(b.rotation);
    auto slope = [&](double t) {
        const CPoint2D q = b.ToCircle(a.FramePoint(t)) - b.centre;
        const double dx = -a.radius * std::sin(t), dy = a.radius * a.ratio * std::cos(t);
        const double wx = ca * dx - sa * dy, wy = sa * dx + ca * dy;
        const CPoint2D dq(cb * wx + sb * wy, (-sb * wx + cb * wy) / b.ratio);
        return Dot(q, dq);
    };
    constexpr int kSamples = 720;
    const double step = kTwoPi / kSamples;
    double values[kSamples + 2];
    for (int i = 0; i <= kSamples + 1; ++i)
        values[i] = f(i * step);
    const double touch = 1e-9 * (rb + std::fabs(a.radius));
    auto keepAt = [&](double t) { Keep(a, b, extendA, extendB, a.FramePoint(t), out); };
    for (int i = 0; i < kSamples; ++i) {
        const double v0 = values[i], v1 = values[i + 1];
        if (v0 == 0) {
            keepAt(i * step);
        } else if ((v0 < 0) != (v1 < 0) && v1 != 0) {
            double lo = i * step, hi = (i + 1) * step;
            const bool loNegative = v0 < 0;
            for (int k = 0; k < 200 && hi - lo > 1e-16; ++k) {
                const double mid = 0.5 * (lo + hi);
                ((f(mid) < 0) == loNegative ? lo : hi) = mid;
            }
            keepAt(0.5 * (lo + hi));
        }
        // A sample nearer than both neighbours: the carriers may touch
        // between its neighbours without crossing.
        const double vn = values[i + 1], vnn = values[i + 2];
        if (std::fabs(vn) <= std::fabs(v0) && std::fabs(vn) <= std::fabs(vnn) &&
            (vn < 0) == (v0 < 0) && (vn < 0) == (vnn < 0)) {
            // The distance is least where its derivative turns: found to
            // the rounding of t, where the distance itself would give only
            // its square root.
            double lo = i * step, hi = (i + 2) * step;
            const double gLo = slope(lo), gHi = slope(hi);
            if ((gLo < 0) == (gHi < 0))
                continue;
            for (int k = 0; k < 200 && hi - lo > 1e-16; ++k) {
                const double mid = 0.5 * (lo + hi);
                ((slope(mid) < 0) == (gLo < 0) ? lo : hi) = mid;
            }
            const double t = 0.5 * (lo + hi);
            if (std::fabs(f(t)) <= touch)
                keepAt(t);
        }
    }
}
} // namespace

std::vector<CCurveCrossing> IntersectCurves(const CCurve2D& a, const CCurve2D& b, bool extendA,
                                            bool extendB) {
    std::vector<CCurveCrossing> out;
    if (a.IsSegment() && b.IsSegment()) {
        SegmentSegment(a, b, extendA, extendB, out);
    } else if (a.IsSegment()) {
        SegmentArc(a, b, extendA, extendB, out);
    } else if (b.IsSegment()) {
        std::vector<CCurveCrossing> flipped;
        SegmentArc(b, a, extendB, extendA, flipped);
        for (CCurveCrossing& x : flipped) {
            std::swap(x.ua, x.ub);
            out.push_back(x);
        }
    } else if (a.IsCircular() && b.IsCircular()) {
        CircleCircle(a, b, extendA, extendB, out);
    } else if (a.radius != 0 && b.radius != 0) {
        ArcArcNumeric(a, b, extendA, extendB, out);
    }
    return out;
}
