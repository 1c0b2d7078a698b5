#include "drawing/model/EllipseFrame.h"

#include "geometry/Geometry.h"
#include "geometry/Rotation2D.h"

#include <cmath>
#include <utility>

CRotation2D CEllipseFrame::Turn() const {
    // A rotation of -0 keeps its own sine, -0, which can turn the sign of a zero.
    if (rotation != 0 || std::signbit(rotation))
        return CRotation2D(centre, rotation);
    CRotation2D turn; // cos 0 and sin 0 without calling them
    turn.centre = centre;
    return turn;
}

CPoint2D CEllipseFrame::ToCircle(const CPoint2D& p) const {
    CPoint2D q = p;
    CRotation2D(centre, -rotation).Apply(q);
    q.y = (q.y - centre.y) / ratio + centre.y;
    return q;
}

CPoint2D CEllipseFrame::FromCircle(const CPoint2D& q, const CRotation2D& turn) const {
    CPoint2D p(q.x, (q.y - centre.y) * ratio + centre.y);
    turn.Apply(p);
    return p;
}

CPoint2D CEllipseFrame::CirclePoint(double t) const {
    return CPoint2D(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
}

CEllipseFrame ScaleEllipseFrame(const CEllipseFrame& old, const CTransform2D& t) {
    CPoint2D c = old.centre;
    t.Apply(c);
    auto q = [&](double u) {
        CPoint2D p = old.PointAt(u);
        t.Apply(p);
        return p;
    };

    // Climb the distance from the centre, reversing and halving the step each
    // time it falls, until the fall is negligible.
    double u = 0.0, step = 0.7853981633974475, prev = 0.0, kept = 0.0;
    CPoint2D best(0, 0);
    // A degenerate frame never falls; the cap ends the search there.
    for (int i = 0; i < 400; ++i) {
        const CPoint2D p = q(u);
        const double d = Distance(c, p);
        if (d >= prev) {
            kept = d;
            best = p;
        } else {
            step *= -0.5;
            if (std::fabs(prev - d) < 1e-6)
                break;
            kept = d;
        }
        u += step;
        prev = d;
    }

    CEllipseFrame f;
    f.centre = c;
    f.rotation = AngleOf(c, best);
    f.radius = kept;
    CPoint2D minor(c.x + std::cos(f.rotation + kPi / 2), c.y + std::sin(f.rotation + kPi / 2));
    t.ApplyInverse(minor);
    const double m = Distance(c, q(AngleOf(old.centre, old.ToCircle(minor))));
    f.ratio = kept != 0 ? m / kept : 1.0;
    return f;
}

namespace {
// Box of a-b misses the square around the circle of radius r.
bool MissesSquare(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, double r) {
    return std::max(a.x, b.x) < c.x - r || std::min(a.x, b.x) > c.x + r ||
           std::max(a.y, b.y) < c.y - r || std::min(a.y, b.y) > c.y + r;
}
} // namespace

int IntersectSegmentEllipse(const CPoint2D& a, const CPoint2D& b, const CEllipseFrame& f, double a0,
                            double a1, CPointList& out) {
    const CPoint2D ma = f.ToCircle(a), mb = f.ToCircle(b);
    if (MissesSquare(ma, mb, f.centre, f.radius))
        return 0;
    CPointList found;
    const int n = IntersectSegmentArc(ma, mb, f.centre, f.radius, a0, a1, found);
    for (const CPoint2D& p : found)
        out.AddTail(f.FromCircle(p));
    return n;
}

int IntersectCurves(const CEllipseFrame& f1, double s1, double e1, const CEllipseFrame& f2,
                    double s2, double e2, CPointList& out) {
    if (f1.ratio != 1.0 || f2.ratio != 1.0)
        return 0;
    const double r1 = f1.radius, r2 = f2.radius;
    const CPoint2D &c1 = f1.centre, &c2 = f2.centre;
    if (c1.x + r1 < c2.x - r2 || c1.x - r1 > c2.x + r2 || c1.y + r1 < c2.y - r2 ||
        c1.y - r1 > c2.y + r2)
        return 0;
    return IntersectArcs(c1, r1, s1, e1, c2, r2, s2, e2, out);
}

namespace {
bool IsFiniteFrame(const CEllipseFrame& f) {
    return std::isfinite(f.centre.x) && std::isfinite(f.centre.y) && std::isfinite(f.radius) &&
           std::isfinite(f.ratio) && std::isfinite(f.rotation);
}

// A coordinate of the ellipse's point of parameter t, less the centre's, is
// r * m * cos(t + psi): extreme where t + psi is a multiple of pi.
struct AxisWave {
    double m, psi;
};

void AxisWaves(const CEllipseFrame& f, double cosR, double sinR, AxisWave& x, AxisWave& y) {
    if (f.rotation == 0) {
        x = {1.0, 0.0};
        y = {std::fabs(f.ratio), f.ratio >= 0 ? -kHalfPi : kHalfPi};
    } else if (f.ratio == 1.0) {
        x = {1.0, f.rotation};
        y = {1.0, f.rotation - kHalfPi};
    } else {
        x = {std::hypot(cosR, f.ratio * sinR), std::atan2(f.ratio * sinR, cosR)};
        y = {std::hypot(sinR, f.ratio * cosR), std::atan2(-f.ratio * cosR, sinR)};
    }
}

void ExtendRange(double& lo, double& hi, double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// The extremes of one coordinate that the parameters a0 to a1 (less than a
// turn apart, a0 of moderate size) sweep through.
void ExtendAxis(double& lo, double& hi, double centre, double r, const AxisWave& w, double a0,
                double a1) {
    const double first = std::ceil((a0 + w.psi) * (1 / kPi));
    const double reach = r * w.m;
    auto k = static_cast<long long>(first);
    for (double t = first * kPi - w.psi; t <= a1; t += kPi, ++k)
        ExtendRange(lo, hi, k % 2 == 0 ? centre + reach : centre - reach);
}

void ExtendByWhole(CBox2D& box, const CEllipseFrame& f, const AxisWave& wx, const AxisWave& wy) {
    const double r = std::fabs(f.radius);
    ExtendRange(box.minX, box.maxX, f.centre.x - r * wx.m);
    ExtendRange(box.minX, box.maxX, f.centre.x + r * wx.m);
    ExtendRange(box.minY, box.maxY, f.centre.y - r * wy.m);
    ExtendRange(box.minY, box.maxY, f.centre.y + r * wy.m);
}
} // namespace

void ExtendByEllipse(CBox2D& box, const CEllipseFrame& f) {
    if (!IsFiniteFrame(f))
        return;
    const CRotation2D turn = f.Turn();
    AxisWave wx, wy;
    AxisWaves(f, turn.cosA, turn.sinA, wx, wy);
    ExtendByWhole(box, f, wx, wy);
}

void ExtendByArc(CBox2D& box, const CEllipseFrame& f, double a0, double a1) {
    if (!IsFiniteFrame(f) || !std::isfinite(a0) || !std::isfinite(a1))
        return;
    const CRotation2D turn = f.Turn();
    box.Extend(f.PointAt(a0, turn));
    box.Extend(f.PointAt(a1, turn));
    AxisWave wx, wy;
    AxisWaves(f, turn.cosA, turn.sinA, wx, wy);
    // Far out the parameter's multiples of pi are lost in rounding; so they
    // are with a rotation of many turns (the phase of a circle's waves).
    if (a1 - a0 >= kTwoPi || !(std::fabs(a0) < 1e9) || !(std::fabs(wx.psi) < 1e9) ||
        !(std::fabs(wy.psi) < 1e9)) {
        ExtendByWhole(box, f, wx, wy);
    } else if (a1 > a0) {
        ExtendAxis(box.minX, box.maxX, f.centre.x, f.radius, wx, a0, a1);
        ExtendAxis(box.minY, box.maxY, f.centre.y, f.radius, wy, a0, a1);
    }
}

void ExtendByTaperedArc(CBox2D& box, const CEllipseFrame& f, double a0, double a1, double r0,
                        double r1) {
    if (r0 == r1) {
        CEllipseFrame same = f;
        same.radius = r0;
        ExtendByArc(box, same, a0, a1);
        return;
    }
    if (!IsFiniteFrame(f) || !std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(r0) ||
        !std::isfinite(r1))
        return;
    const CRotation2D turn = f.Turn();
    const double sweep = a1 - a0;
    auto point = [&](double t, double r) {
        CPoint2D p(f.centre.x + r * std::cos(t), f.centre.y + r * f.ratio * std::sin(t));
        turn.Apply(p);
        return p;
    };
    box.Extend(point(a0, r0));
    box.Extend(point(a1, r1));
    if (!(sweep > 0))
        return;
    AxisWave wx, wy;
    AxisWaves(f, turn.cosA, turn.sinA, wx, wy);
    // No real band turns this often or lies this far out in its parameter:
    // the larger ellipse will do.
    if (sweep > 2 * kTwoPi || !(std::fabs(a0) < 1e9)) {
        const double r = std::max(std::fabs(r0), std::fabs(r1));
        box.Extend(f.centre.x - r * wx.m, f.centre.y - r * wy.m);
        box.Extend(f.centre.x + r * wx.m, f.centre.y + r * wy.m);
        return;
    }
    const double slope = (r1 - r0) / sweep;
    auto radiusAt = [&](double t) { return r0 + slope * (t - a0); };
    auto at = [&](double t) { return point(t, radiusAt(t)); };

    for (const AxisWave& w : {wx, wy}) {
        // The coordinate r(t) m cos(u), u = t + psi, is extreme where
        // g(t) = r(t) sin(u) - r' cos(u) is 0. Between the parameters where
        // cos(u) or r(t) is 0, g / (r cos(u)) = tan(u) - r' / r(t) only grows,
        // so g changes sign at most once there.
        double cuts[12];
        int n = 0;
        cuts[n++] = a0;
        const double zero = a0 - r0 / slope;
        if (zero > a0 && zero < a1)
            cuts[n++] = zero;
        double k = std::ceil((a0 + w.psi - kHalfPi) / kPi);
        for (int i = 0; i < 8; ++i, k += 1) {
            const double t = kHalfPi + k * kPi - w.psi;
            if (t >= a1)
                break;
            if (t > a0)
                cuts[n++] = t;
        }
        cuts[n++] = a1;
        // Only the zero of r(t) can be out of order; an insertion sort also
        // keeps gcc from seeing std::sort's larger paths walk past the array.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
                std::swap(cuts[j], cuts[j - 1]);
        auto g = [&](double t) {
            return radiusAt(t) * std::sin(t + w.psi) - slope * std::cos(t + w.psi);
        };
        for (int i = 0; i + 1 < n; ++i) {
            double lo = cuts[i], hi = cuts[i + 1];
            box.Extend(at(lo));
            const double gLo = g(lo), gHi = g(hi);
            if (gLo == 0 || gHi == 0 || (gLo < 0) == (gHi < 0))
                continue;
            const bool loNegative = gLo < 0;
            for (int step = 0; step < 128; ++step) {
                const double mid = 0.5 * (lo + hi);
                if (mid <= lo || mid >= hi)
                    break;
                ((g(mid) < 0) == loNegative ? lo : hi) = mid;
            }
            box.Extend(at(lo));
            box.Extend(at(hi));
        }
    }
}
