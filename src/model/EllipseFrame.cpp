#include "model/EllipseFrame.h"

#include "model/geometry/Geometry.h"
#include "model/geometry/Rotation2D.h"

#include <algorithm>
#include <cmath>

CPoint2D CEllipseFrame::PointAt(double t) const {
    CPoint2D p(centre.x + radius * std::cos(t), centre.y + radius * ratio * std::sin(t));
    CRotation2D(centre, rotation).Apply(p);
    return p;
}

CPoint2D CEllipseFrame::ToCircle(const CPoint2D& p) const {
    CPoint2D q = p;
    CRotation2D(centre, -rotation).Apply(q);
    q.y = (q.y - centre.y) / ratio + centre.y;
    return q;
}

CPoint2D CEllipseFrame::FromCircle(const CPoint2D& q) const {
    CPoint2D p(q.x, (q.y - centre.y) * ratio + centre.y);
    CRotation2D(centre, rotation).Apply(p);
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
