/*
 * Treats a run of curves as one path with a single parameter s: the whole part picks the piece,
 * the fraction is that piece's u, so 2.25 is a quarter along the third piece. PieceAt makes this
 * split for evaluation, while the nearest-point search and the crossing finder compose s again
 * from index and u. Sub cuts out a range, with widths taken at its cuts, and the side test
 * combines nearest point and tangent.
 */
#include "geometry/CurveChain.h"

#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Needs at least one piece, since the index is clamped to an existing one.
int CCurveChain::PieceAt(double s, double& u) const {
    const int n = static_cast<int>(pieces.size());
    if (closed) {
        s = std::fmod(s, Span());
        if (s < 0)
            s += Span();
    }
    int i = static_cast<int>(std::floor(s));
    // On an open chain of 3 pieces s = 3 stays on the last piece with u = 1; on a closed one it
    // has already wrapped to 0. Open values beyond the ends give u outside [0, 1].
    i = std::clamp(i, 0, n - 1);
    u = s - i;
    return i;
}

CPoint2D CCurveChain::PointAt(double s) const {
    double u;
    const int i = PieceAt(s, u);
    return pieces[static_cast<std::size_t>(i)].curve.PointAt(u);
}

CPoint2D CCurveChain::TangentAt(double s) const {
    double u;
    const int i = PieceAt(s, u);
    return pieces[static_cast<std::size_t>(i)].curve.TangentAt(u);
}

double CCurveChain::NearestParameter(const CPoint2D& p) const {
    double best = 0.0, bestD = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double u = pieces[i].curve.NearestParameter(p);
        const CPoint2D d = pieces[i].curve.PointAt(u) - p;
        const double dd = Dot(d, d);
        // Of equally near pieces the first wins, so a joint can come out as i + 1, which PieceAt
        // reads as the start of the next piece.
        if (dd < bestD) {
            bestD = dd;
            best = static_cast<double>(i) + u;
        }
    }
    return best;
}

CCurveChain CCurveChain::Sub(double s0, double s1) const {
    CCurveChain out;
    if (pieces.empty() || !(s1 > s0))
        return out;
    const double n = Span();
    if (closed) {
        // Moves the range so that it starts within the first turn, then limits it to one turn:
        // with span 4, 6 to 9 becomes 2 to 5 and takes pieces 2, 3 and 0.
        const double shift = std::floor(s0 / n) * n;
        s0 -= shift;
        s1 -= shift;
        s1 = std::min(s1, s0 + n);
    } else {
        s0 = std::clamp(s0, 0.0, n);
        s1 = std::clamp(s1, 0.0, n);
    }
    // One closed curve: its carrier goes on past its end.
    if (closed && pieces.size() == 1) {
        const CChainPiece& p = pieces.front();
        out.pieces.push_back({p.curve.Sub(s0, s1), p.WidthAt(s0), p.WidthAt(s1 - std::floor(s1))});
        return out;
    }
    // Walk the pieces from the one holding s0, going round once at most.
    const int count = static_cast<int>(pieces.size());
    for (int k = std::min(static_cast<int>(std::floor(s0)), count - 1); static_cast<double>(k) < s1;
         ++k) {
        const double from = std::max(s0, static_cast<double>(k));
        const double to = std::min(s1, static_cast<double>(k + 1));
        // A range wholly past an open chain's end has been clamped to n on both sides and adds
        // nothing.
        if (!(to > from))
            continue;
        const CChainPiece& p = pieces[static_cast<std::size_t>(k % count)];
        // k can run past count on a closed chain; only the piece index wraps, while u is taken
        // against k itself.
        const double u0 = from - k, u1 = to - k;
        out.pieces.push_back({p.curve.Sub(u0, u1), p.WidthAt(u0), p.WidthAt(u1)});
    }
    return out;
}

CBox2D CCurveChain::Extents() const {
    CBox2D box;
    for (const CChainPiece& p : pieces)
        box.Extend(p.curve.Extents());
    return box;
}

std::vector<double> ChainCrossings(const CCurveChain& chain, const CCurve2D& edge) {
    std::vector<double> out;
    for (std::size_t i = 0; i < chain.pieces.size(); ++i)
        for (const CCurveCrossing& x : IntersectCurves(chain.pieces[i].curve, edge))
            out.push_back(static_cast<double>(i) + x.ua);
    std::sort(out.begin(), out.end());
    // A crossing at a joint is found on both pieces.
    std::vector<double> unique;
    for (double s : out) {
        double v = s;
        // The end of a closed chain is its start, so a crossing there folds to 0 and meets the one
        // found on the first piece.
        if (chain.closed && chain.Span() - v <= kCurveParameterTolerance)
            v = 0.0;
        bool seen = false;
        for (double w : unique)
            seen = seen || std::fabs(w - v) <= kCurveParameterTolerance;
        if (!seen)
            unique.push_back(v);
    }
    // A value folded to 0 may have been appended behind larger ones, so the order has to be
    // restored.
    std::sort(unique.begin(), unique.end());
    return unique;
}

int SideOf(const CCurveChain& chain, const CPoint2D& p) {
    if (chain.IsEmpty())
        return 0;
    const double s = chain.NearestParameter(p);
    const CPoint2D at = chain.PointAt(s);
    CPoint2D t = chain.TangentAt(s);
    // At a corner the nearest point is the vertex: the bisector of the two
    // directions there tells the sides apart.
    double u;
    const int i = chain.PieceAt(s, u);
    const int n = static_cast<int>(chain.pieces.size());
    auto unit = [](const CPoint2D& v) {
        const double l = std::hypot(v.x, v.y);
        return l > 0 ? v / l : v;
    };
    // Tangents are scaled to length 1 first, or the longer one would pull the bisector its way:
    // (1, 0) and (0, 1) must give (1, 1). The free ends of an open chain have no neighbour and
    // keep their own tangent.
    if (u <= kCurveParameterTolerance && (i > 0 || chain.closed))
        t = unit(chain.pieces[static_cast<std::size_t>((i + n - 1) % n)].curve.TangentAt(1)) +
            unit(t);
    else if (u >= 1 - kCurveParameterTolerance && (i + 1 < n || chain.closed))
        t = unit(t) + unit(chain.pieces[static_cast<std::size_t>((i + 1) % n)].curve.TangentAt(0));
    // A positive cross product puts p to the left of the direction of travel; 0 means on the line.
    const double c = Cross(t, p - at);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

CPoint2D MirrorPoint(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
    const CPoint2D d = b - a;
    // a and b must differ, as the division is by their squared distance. For p = (1, 3), a = (0,
    // 0) and b = (2, 0), k is 0.5, the foot (1, 0) and the image (1, -3).
    const double k = Dot(p - a, d) / Dot(d, d);
    const CPoint2D foot = a + d * k;
    return foot * 2.0 - p;
}
