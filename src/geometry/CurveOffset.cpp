/*
 * Moves curves sideways by a signed distance, positive to the left of travel. A segment or
 * circular arc has an exact offset of its own kind, so a chain is offset piece by piece from the
 * single-curve case and then rejoined at the joints, measured against the corners of the unmoved
 * chain. An ellipse has no such offset; its true offset curve is sampled and fitted with circular
 * arcs by repeated halving. A failed offset returns false, and the output is then not a result to
 * use.
 */
#include "geometry/CurveOffset.h"

#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {
// The arc turns counter-clockwise in the plane (a mirrored frame, ratio < 0,
// turns the other way round its parameter).
bool TurnsLeft(const CCurve2D& c) {
    return (c.Sweep() > 0) == (c.ratio > 0);
}

// A zero vector gives a zero normal, so a segment without length stays where it is when offset.
CPoint2D LeftNormal(const CPoint2D& t) {
    const double l = std::hypot(t.x, t.y);
    return l > 0 ? CPoint2D(-t.y / l, t.x / l) : CPoint2D(0, 0);
}

// Moves the end (atEnd) or the start of c onto x, which lies on its carrier
// near that end.
void MoveEndTo(CCurve2D& c, bool atEnd, const CPoint2D& x) {
    if (c.IsSegment()) {
        (atEnd ? c.b : c.a) = x;
        return;
    }
    // For an arc u comes back in [0, Period()), so a point just before the start reads as almost a
    // whole period.
    double u = c.ParameterOf(x);
    const double period = c.Period();
    if (atEnd) {
        if (u > 1 + (period - 1) / 2)
            u -= period;
        c = c.Sub(0, u);
    } else {
        // With a quarter arc (period 4), u = 3.8 becomes -0.2 and the arc grows backwards by a
        // fifth of its length; u = 0.1 cuts it back instead.
        if (u > period / 2)
            u -= period;
        c = c.Sub(u, 1);
    }
}

// Joins piece p's end to piece q's start again after both were offset;
// corner is where the pieces met before. May put a straight piece in
// between into `between`.
bool Join(CChainPiece& p, CChainPiece& q, const CPoint2D& corner, CChainPiece& between) {
    const CPoint2D pe = p.curve.End(), qs = q.curve.Start();
    const double scale = 1 + std::fabs(corner.x) + std::fabs(corner.y);
    if (Distance(pe, qs) <= 1e-9 * scale)
        return false;
    // Both carriers are extended, since a gap on the outside of a turn closes beyond the ends of
    // the pieces.
    const std::vector<CCurveCrossing> xs = IntersectCurves(p.curve, q.curve, true, true);
    const CCurveCrossing* best = nullptr;
    for (const CCurveCrossing& x : xs)
        if (!best || Distance(x.point, corner) < Distance(best->point, corner))
            best = &x;
    if (best) {
        const CPoint2D x = best->point;
        MoveEndTo(p.curve, true, x);
        MoveEndTo(q.curve, false, x);
        return false;
    }
    // The bridge runs from one neighbour's width to the other's, so the width does not jump.
    between = {CCurve2D::Segment(pe, qs), p.endWidth, q.startWidth};
    return true;
}
} // namespace

bool OffsetCurve(const CCurve2D& c, double d, CCurve2D& out) {
    out = c;
    if (c.IsSegment()) {
        const CPoint2D n = LeftNormal(c.b - c.a) * d;
        out.a += n;
        out.b += n;
        return true;
    }
    if (!c.IsCircular())
        return false;
    // A left-turning arc has its centre on the left, so a left offset shrinks it: radius 5 with d
    // = 2 gives 3, while a right-turning arc gives 7. The angles stay, which keeps both ends on
    // their old radii.
    const double r = std::fabs(c.radius) + (TurnsLeft(c) ? -d : d);
    if (!(r > 0))
        return false;
    out.radius = r;
    return true;
}

bool OffsetChain(const CCurveChain& chain, double d, CCurveChain& out) {
    // Cleared before chain is read, so chain and out must be different objects.
    out = CCurveChain();
    out.closed = chain.closed;
    std::vector<CChainPiece> moved;
    for (const CChainPiece& p : chain.pieces) {
        CChainPiece q = p;
        if (!OffsetCurve(p.curve, d, q.curve))
            return false;
        moved.push_back(q);
    }
    const std::size_t n = moved.size();
    std::vector<bool> bridged(n, false);
    std::vector<CChainPiece> bridges(n);
    // A closed chain also joins its last piece to its first: a square has 4 joints closed and 3
    // open. A lone full circle has none, and n = 0 is caught because the unsigned n - 1 would
    // wrap.
    const std::size_t joints =
        chain.closed && !(n == 1 && chain.pieces[0].curve.IsClosed()) ? n : (n == 0 ? 0 : n - 1);
    // A piece may be changed by the joint at either end, so bridges wait in their own list and the
    // indices of moved hold until all joints are done.
    for (std::size_t i = 0; i < joints; ++i)
        bridged[i] = Join(moved[i], moved[(i + 1) % n], chain.pieces[i].curve.End(), bridges[i]);
    for (std::size_t i = 0; i < n; ++i) {
        out.pieces.push_back(moved[i]);
        if (bridged[i])
            out.pieces.push_back(bridges[i]);
    }
    return true;
}

namespace {
struct Fit {
    const CCurve2D& curve;
    double d;
    double tolerance;
    CCurveChain& out;

    // The point of the true offset curve at the arc's own angle t, not at a fraction of it.
    CPoint2D At(double t) const {
        const double sweep = curve.Sweep();
        const double u = (t - curve.t0) / sweep;
        return curve.PointAt(u) + LeftNormal(curve.TangentAt(u)) * d;
    }

    void Piece(double ta, double tb, int depth) {
        const CPoint2D pa = At(ta), pm = At(0.5 * (ta + tb)), pb = At(tb);
        // The circle through the three points.
        const CPoint2D ab = pb - pa, am = pm - pa;
        const double den = 2 * Cross(ab, am);
        CCurve2D arc;
        double error = 0;
        // Nearly collinear points would put the centre far away and lose its digits, so a segment
        // stands in.
        if (std::fabs(den) <= 1e-14 * Dot(ab, ab)) {
            arc = CCurve2D::Segment(pa, pb);
            for (int k = 1; k < 8; ++k) {
                CPoint2D foot;
                error = std::max(error,
                                 NearestPointOnSegment(pa, pb, At(ta + (tb - ta) * k / 8), foot));
            }
        } else {
            const double ab2 = Dot(ab, ab), am2 = Dot(am, am);
            const CPoint2D c =
                pa + CPoint2D(am.y * ab2 - ab.y * am2, ab.x * am2 - am.x * ab2) / den;
            const double r = Distance(c, pa);
            for (int k = 1; k < 8; ++k)
                error = std::max(error, std::fabs(Distance(c, At(ta + (tb - ta) * k / 8)) - r));
            const double a0 = AngleOf(c, pa);
            const double ccw = NormalizeAngle(AngleOf(c, pb) - a0);
            // The middle point picks the way round: with the end 90 degrees on from the start, a
            // middle at 45 gives a sweep of 90, one at 225 gives -270.
            const bool through = NormalizeAngle(AngleOf(c, pm) - a0) < ccw;
            arc = CCurve2D::Arc(c, r, a0, a0 + (through ? ccw : ccw - kTwoPi));
        }
        // The error is sampled at seven inner points, so half the tolerance is asked of them.
        // Depth 24 ends the halving whatever the error.
        if (error > tolerance / 2 && depth < 24) {
            // First half first, so that pieces are stored in order of travel; both halves evaluate
            // the same middle, so they meet there.
            Piece(ta, 0.5 * (ta + tb), depth + 1);
            Piece(0.5 * (ta + tb), tb, depth + 1);
            return;
        }
        out.pieces.push_back({arc});
    }
};
} // namespace

bool OffsetEllipse(const CCurve2D& c, double d, double tolerance, CCurveChain& out) {
    out = CCurveChain();
    if (!c.IsArc() || c.radius == 0 || c.ratio == 0)
        return false;
    const double a = std::fabs(c.radius), b = std::fabs(c.radius * c.ratio);
    // The tightest curvature, at the ends of the long axis: half axes 4 and 2 give 2 * 2 / 4 = 1.
    // It is taken from the whole ellipse, even for an arc that stays clear of those ends.
    const double smallest = std::min(a, b) * std::min(a, b) / std::max(a, b);
    // The centres of curvature lie to the left of an arc turning left.
    const double inward = TurnsLeft(c) ? d : -d;
    if (inward >= smallest)
        return false;
    Fit fit{c, d, tolerance, out};
    const double sweep = c.Sweep();
    // At most an eighth of a turn per starting piece: 8 for a whole ellipse, 2 for a quarter.
    const int parts = std::max(1, static_cast<int>(std::ceil(8 * std::fabs(sweep) / kTwoPi)));
    for (int i = 0; i < parts; ++i)
        fit.Piece(c.t0 + sweep * i / parts, c.t0 + sweep * (i + 1) / parts, 0);
    out.closed = c.IsClosed();
    return true;
}
