/*
 * Evaluates B-splines, flattens them into points and fits a cubic through given points. Evaluation
 * and flattening index the knots unchecked, so a spline must satisfy IsValid first. Flattening
 * evaluates the curve at quarters of each non-empty knot span, then halves wherever it strays from
 * its chord. Interpolation uses neither: it turns chord lengths into knots, fixes two control
 * points at either end from the end points and tangents, and solves a tridiagonal system for the
 * rest.
 */
#include "BSpline.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The degree + 1 basis functions that are not zero at t in knot span s.
void BasisAt(const std::vector<double>& knots, int degree, size_t s, double t, double* n) {
    // Cox-de Boor recurrence in place, one degree per pass of j. n needs room for degree + 1
    // values; n[r] becomes the factor of control point s - degree + r.
    std::vector<double> left(degree + 1), right(degree + 1);
    n[0] = 1;
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - knots[s + 1 - j];
        right[j] = knots[s + j] - t;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double span = right[r + 1] + left[j - r];
            // Repeated knots can make the span 0; the term then counts as 0 instead of dividing by
            // it.
            const double share = span != 0 ? n[r] / span : 0;
            n[r] = saved + right[r + 1] * share;
            saved = left[j - r] * share;
        }
        n[j] = saved;
    }
}

// A zero vector stands for "no usable direction"; Interpolate tests for it to fall back on its
// estimate.
CPoint2D Unit(const CPoint2D& v) {
    const double len = std::hypot(v.x, v.y);
    return len > 0 && std::isfinite(len) ? v / len : CPoint2D();
}

// The tangent directions at both ends from the five points around each, so a
// kink next to an end does not bend the end itself.
std::pair<CPoint2D, CPoint2D> EstimateEndTangents(const std::vector<CPoint2D>& p) {
    const size_t m = p.size() - 1;
    if (m == 1)
        return {p[1] - p[0], p[1] - p[0]};
    // q[k + 1] holds the chord into point k, for k from -1 to m + 2.
    std::vector<CPoint2D> q(m + 4);
    for (size_t k = 1; k <= m; ++k)
        q[k + 1] = p[k] - p[k - 1];
    // Chords beyond either end continue the linear trend of the nearest two real ones: (1, 0)
    // followed by (1, 1) is preceded by (1, -1).
    q[1] = 2 * q[2] - q[3];
    q[0] = 2 * q[1] - q[2];
    q[m + 2] = 2 * q[m + 1] - q[m];
    q[m + 3] = 2 * q[m + 2] - q[m + 1];
    auto at = [&](size_t k) {
        const double before = std::fabs(Cross(q[k], q[k + 1]));
        const double after = std::fabs(Cross(q[k + 2], q[k + 3]));
        // The side whose two chords turn less gets the greater share; where neither side turns,
        // both count half.
        const double alpha = before + after > 0 ? before / (before + after) : 0.5;
        return (1 - alpha) * q[k + 1] + alpha * q[k + 2];
    };
    return {at(0), at(m)};
}

} // namespace

bool CBSpline::IsValid() const {
    const size_t n = control.size();
    if (degree < 1 || n <= static_cast<size_t>(degree) || knots.size() != n + degree + 1)
        return false;
    if (!weights.empty() && weights.size() != n)
        return false;
    for (size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] >= knots[i - 1])))
            return false;
    // The domain runs from knots[degree] to knots[n]. Equal knots pass the order test above, so
    // its length is checked separately.
    return knots[n] > knots[degree];
}

// De Boor's algorithm on weighted coordinates: points are multiplied by their weights, blended,
// and divided by the blended weight at the end.
CPoint2D CBSpline::At(double t) const {
    const size_t n = control.size();
    t = std::clamp(t, knots[degree], knots[n]);
    // The span: the last knot at or before t, short of the end.
    const auto first = knots.begin() + degree + 1, last = knots.begin() + n;
    // Searching only knots degree + 1 to n - 1 keeps k within degree to n - 1, so the domain's end
    // falls in the last span and no control point past the last is read.
    const size_t k = static_cast<size_t>(std::upper_bound(first, last, t) - knots.begin()) - 1;
    std::vector<double> hx(degree + 1), hy(degree + 1), hw(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const size_t i = k - degree + j;
        const double w = weights.empty() ? 1.0 : weights[i];
        hw[j] = w;
        hx[j] = control[i].x * w;
        hy[j] = control[i].y * w;
    }
    // j runs downwards because each entry needs its left neighbour's value from the previous
    // level.
    for (int level = 1; level <= degree; ++level)
        for (int j = degree; j >= level; --j) {
            const size_t i = k - degree + j;
            const double span = knots[i + degree - level + 1] - knots[i];
            const double alpha = span > 0 ? (t - knots[i]) / span : 0;
            hx[j] = (1 - alpha) * hx[j - 1] + alpha * hx[j];
            hy[j] = (1 - alpha) * hy[j - 1] + alpha * hy[j];
            hw[j] = (1 - alpha) * hw[j - 1] + alpha * hw[j];
        }
    const double w = hw[degree] != 0 ? hw[degree] : 1;
    return CPoint2D(hx[degree] / w, hy[degree] / w);
}

std::vector<CPoint2D> CBSpline::Tessellate(double tolerance, size_t maxPoints) const {
    const size_t n = control.size();
    std::vector<double> starts;
    // Four starting pieces per span, because a single midpoint test would take an S-shaped span
    // whose middle lies on the chord for straight.
    for (size_t i = degree; i < n; ++i)
        if (knots[i + 1] > knots[i])
            for (int s = 0; s < 4; ++s)
                starts.push_back(knots[i] + (knots[i + 1] - knots[i]) * s / 4);
    starts.push_back(knots[n]);
    std::vector<CPoint2D> out{At(starts[0])};
    std::function<void(double, double, const CPoint2D&, const CPoint2D&, int)> refine =
        [&](double a, double b, const CPoint2D& pa, const CPoint2D& pb, int depth) {
            const double m = (a + b) / 2;
            const CPoint2D pm = At(m);
            const CPoint2D d = pb - pa;
            const double len = std::hypot(d.x, d.y);
            // Coinciding ends have no chord line, so the distance from that common point counts.
            const double off =
                len > 0 ? std::fabs(Cross(pm - pa, d)) / len : std::hypot(pm.x - pa.x, pm.y - pa.y);
            // Depth 16 limits one starting piece to 65536 parts. Reaching maxPoints only stops
            // further halving: intervals still pending add their end points, so the result can
            // exceed it somewhat.
            if (off > tolerance && depth < 16 && out.size() < maxPoints) {
                // pa may refer to the last element of out, which a push_back can move in memory,
                // so it must not be read after this call.
                refine(a, m, pa, pm, depth + 1);
                refine(m, b, pm, pb, depth + 1);
            } else {
                // Only unsplit intervals add a point, and only their end, so points come in curve
                // order and shared ends appear once.
                out.push_back(pb);
            }
        };
    for (size_t i = 1; i < starts.size(); ++i)
        refine(starts[i - 1], starts[i], out.back(), At(starts[i]), 0);
    return out;
}

std::optional<CBSpline> CBSpline::Interpolate(std::vector<CPoint2D> fit,
                                              std::optional<CPoint2D> startTangent,
                                              std::optional<CPoint2D> endTangent) {
    for (const CPoint2D& f : fit)
        if (!IsFinite(f))
            return std::nullopt;
    // Equal neighbours would get equal parameters and a zero chord. Equal points further apart,
    // such as the first and last of a loop, stay.
    fit.erase(std::unique(fit.begin(), fit.end()), fit.end());
    if (fit.size() < 2)
        return std::nullopt;
    const size_t m = fit.size() - 1;

    std::vector<double> u(m + 1, 0.0);
    // Points at distances 0, 3 and 4 along the path get the parameters 0, 0.75 and 1.
    for (size_t k = 1; k <= m; ++k)
        u[k] = u[k - 1] + std::hypot(fit[k].x - fit[k - 1].x, fit[k].y - fit[k - 1].y);
    const double length = u[m];
    if (!(length > 0) || !std::isfinite(length))
        return std::nullopt;
    for (size_t k = 1; k < m; ++k)
        u[k] /= length;
    u[m] = 1;

    // End derivatives as long as the whole chord, the way peers scale them.
    auto [estStart, estEnd] = EstimateEndTangents(fit);
    // A given tangent supplies only its direction. One without usable length gives way to the
    // estimate; if that is zero too, the neighbouring control point falls on the end point.
    CPoint2D d0 = Unit(startTangent ? *startTangent : estStart);
    CPoint2D dm = Unit(endTangent ? *endTangent : estEnd);
    if (d0 == CPoint2D())
        d0 = Unit(estStart);
    if (dm == CPoint2D())
        dm = Unit(estEnd);
    d0 = d0 * length;
    dm = dm * length;

    CBSpline s;
    s.degree = 3;
    // Four equal knots at either end make the curve start and end on its outer control points.
    // With m - 1 inner knots that is m + 7 knots for m + 3 control points.
    s.knots.assign(4, 0.0);
    s.knots.insert(s.knots.end(), u.begin() + 1, u.end() - 1);
    s.knots.insert(s.knots.end(), 4, 1.0);
    s.control.assign(m + 3, CPoint2D());
    s.control[0] = fit[0];
    // The start derivative of this cubic is 3 / knots[4] times the first control leg, so the leg
    // is d0 * knots[4] / 3; the end mirrors this. With two fit points both legs are a third of the
    // length.
    s.control[1] = fit[0] + d0 * (s.knots[4] / 3);
    s.control[m + 2] = fit[m];
    s.control[m + 1] = fit[m] - dm * ((1 - s.knots[m + 2]) / 3);

    // Passing through fit point k (0 < k < m) ties control points k, k + 1
    // and k + 2: a tridiagonal system in control points 2 to m.
    if (m >= 2) {
        const size_t rows = m - 1;
        std::vector<double> sub(rows), diag(rows), super(rows);
        std::vector<CPoint2D> rhs(rows);
        double n[4];
        for (size_t k = 1; k <= rows; ++k) {
            // u[k] is itself knot k + 3, so the fourth basis function n[3] is 0 there and three
            // coefficients make the row.
            BasisAt(s.knots, 3, k + 3, u[k], n);
            const size_t r = k - 1;
            sub[r] = n[0];
            diag[r] = n[1];
            super[r] = n[2];
            rhs[r] = fit[k];
            // Control points 1 and m + 1 are already fixed by the tangents, so their terms move to
            // the right-hand side.
            if (k == 1)
                rhs[r] -= n[0] * s.control[1];
            if (k == rows)
                rhs[r] -= n[2] * s.control[m + 1];
        }
        // The matrix is totally positive, so elimination needs no pivoting.
        for (size_t r = 1; r < rows; ++r) {
            if (diag[r - 1] == 0)
                return std::nullopt;
            const double f = sub[r] / diag[r - 1];
            diag[r] -= f * super[r - 1];
            rhs[r] -= f * rhs[r - 1];
        }
        // Row r yields control point r + 2; going from the last row up, control point r + 3 is
        // already known.
        for (size_t r = rows; r-- > 0;) {
            if (diag[r] == 0)
                return std::nullopt;
            CPoint2D v = rhs[r];
            if (r + 1 < rows)
                v -= super[r] * s.control[r + 3];
            s.control[r + 2] = v / diag[r];
        }
    }
    for (const CPoint2D& c : s.control)
        if (!IsFinite(c))
            return std::nullopt;
    return s;
}
