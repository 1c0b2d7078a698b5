/*
 * Fills polygon loops under the even-odd rule, as solid quads or as pattern dashes, and measures
 * them. SolidFill sweeps upwards through slabs between neighbouring vertex heights and hands the
 * edges spanning each one to FillSlab, which pairs them from left to right. PatternDashes
 * intersects each family of parallel lines with the loops, pairs the crossings into spans and lays
 * the dashes along them. Both append to out and return false when a limit is passed, leaving there
 * what was produced so far.
 */
#include "geometry/HatchFill.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct Edge {
    double x0, y0, x1, y1; // y0 < y1

    // At or beyond an end the stored x is returned unchanged, so edges sharing a vertex agree
    // exactly there; FillSlab's ordering and its test for empty pieces compare for equality.
    double XAt(double y) const {
        if (y <= y0)
            return x0;
        if (y >= y1)
            return x1;
        return x0 + (x1 - x0) * ((y - y0) / (y1 - y0));
    }
};

// Trapezoids of the slab between yb and yt crossed by the active edges; a
// slab that edges cross inside is cut at the lowest crossing first (its two
// edges are neighbours just below it), so every piece pairs edges in one
// order from its bottom to its top.
// The sweep's work, counted in edges sorted, stops at this.
constexpr size_t kMaxSweepWork = 50'000'000;

bool FillSlab(const std::vector<const Edge*>& active, double yb, const double yt, size_t maxQuads,
              size_t& work, std::vector<CHatchQuad>& out) {
    const size_t n = active.size();
    std::vector<double> xb(n), xt(n);
    std::vector<size_t> order(n);
    // Each pass emits the pieces from yb up to the lowest crossing and then restarts from there.
    // Two straight edges cross at most once, so n * n passes are more than the crossings can need.
    for (size_t guard = 0; guard <= n * n + 4; ++guard) {
        work += n;
        if (work > kMaxSweepWork || out.size() > maxQuads)
            return false;
        for (size_t i = 0; i < n; ++i) {
            xb[i] = active[i]->XAt(yb);
            xt[i] = active[i]->XAt(yt);
        }
        std::iota(order.begin(), order.end(), size_t(0));
        // Edges leaving the same point are ordered by where they arrive, which is their order just
        // above it.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return xb[a] != xb[b] ? xb[a] < xb[b] : xt[a] < xt[b];
        });
        double top = yt;
        for (size_t k = 0; k + 1 < n; ++k) {
            const size_t i = order[k], j = order[k + 1];
            if (!(xt[i] > xt[j]))
                continue;
            // The gap between the neighbours shrinks evenly and turns negative, so it is 0 at this
            // share of the height. A gap of 2 below and -2 above puts the crossing halfway up.
            const double gapBottom = xb[j] - xb[i], gapTop = xt[j] - xt[i];
            const double y = yb + (yt - yb) * (gapBottom / (gapBottom - gapTop));
            // A crossing practically at the bottom is the one the last pass cut at; taking it
            // again would leave the sweep standing still.
            if (y > yb + (yt - yb) * 1e-12 && y < top)
                top = y;
        }
        if (top < yt) {
            for (size_t i = 0; i < n; ++i)
                xt[i] = active[i]->XAt(top);
        }
        // Even-odd pairing: the inside lies between the first and second edge, the third and
        // fourth, and so on.
        for (size_t k = 0; k + 1 < n; k += 2) {
            const size_t i = order[k], j = order[k + 1];
            // Edges that coincide over the whole piece enclose nothing.
            if (xb[i] == xb[j] && xt[i] == xt[j])
                continue;
            CHatchQuad q;
            q.corners[0] = CPoint2D(xb[i], yb);
            q.corners[1] = CPoint2D(xb[j], yb);
            q.corners[2] = CPoint2D(xt[j], top);
            q.corners[3] = CPoint2D(xt[i], top);
            out.push_back(q);
        }
        if (top >= yt)
            return true;
        yb = top;
    }
    return true;
}

} // namespace

std::vector<CHatchQuad> SolidFill(const std::vector<CHatchLoop>& loops) {
    std::vector<CHatchQuad> out;
    // The largest size_t lifts the limit on quads; kMaxSweepWork still applies, and a sweep it
    // stops returns the quads made up to then.
    SolidFill(loops, static_cast<size_t>(-1), out);
    return out;
}

bool SolidFill(const std::vector<CHatchLoop>& loops, size_t maxQuads,
               std::vector<CHatchQuad>& out) {
    std::vector<Edge> edges;
    std::vector<double> ys;
    for (const CHatchLoop& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const CPoint2D& p = loop[i];
            const CPoint2D& q = loop[(i + 1) % loop.size()];
            // Level sides add their height but no edge, since they bound a slab without crossing
            // it. The triangle (0, 0), (4, 0), (2, 3) has the single slab 0 to 3 and two edges,
            // giving one quad whose top corners coincide.
            ys.push_back(p.y);
            if (p.y < q.y)
                edges.push_back({p.x, p.y, q.x, q.y});
            else if (q.y < p.y)
                edges.push_back({q.x, q.y, p.x, p.y});
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    // Holds pointers into edges, which therefore must not grow or be reordered from here on.
    std::vector<const Edge*> active;
    size_t next = 0, work = 0;
    for (size_t s = 0; s + 1 < ys.size(); ++s) {
        const double yb = ys[s], yt = ys[s + 1];
        // Finished edges leave before new ones enter. As slabs end at vertex heights, each active
        // edge then spans the whole slab.
        std::erase_if(active, [&](const Edge* e) { return e->y1 <= yb; });
        while (next < edges.size() && edges[next].y0 <= yb)
            active.push_back(&edges[next++]);
        if (active.size() >= 2 && !FillSlab(active, yb, yt, maxQuads, work, out))
            return false;
    }
    // FillSlab checks the count before a pass, so the last pass can still go over the limit.
    return out.size() <= maxQuads;
}

namespace {

// Where an edge meets line number k, at distance u along it. Sorting by k and then u puts the two
// ends of a span next to each other.
struct Crossing {
    long long k;
    double u;
    bool operator<(const Crossing& o) const { return k != o.k ? k < o.k : u < o.u; }
};

} // namespace

bool PatternDashes(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                   size_t maxDashes, std::vector<CHatchDash>& out) {
    std::vector<Crossing> crossings;
    for (const CHatchPatternLine& line : placed.lines) {
        const CPoint2D d(std::cos(line.angle), std::sin(line.angle));
        const CPoint2D n(-d.y, d.x);
        CPoint2D offset = line.offset;
        // How far apart neighbouring lines lie, measured across them. A negative value is made
        // positive by reversing the offset, which gives the same lines numbered the other way;
        // with 0 they would all coincide.
        double spacing = Cross(d, offset);
        if (spacing < 0) {
            offset = -offset;
            spacing = -spacing;
        }
        if (!(spacing > 0) || !std::isfinite(spacing))
            continue;
        // How far the dash origin slides along the line from one line to the next.
        const double shift = Dot(d, offset);
        double period = 0;
        for (double dash : line.dashes)
            period += std::fabs(dash);
        // Negative entries are gaps and 0 is a dot, so a list of gaps alone draws nothing.
        const bool draws =
            line.dashes.empty() || std::any_of(line.dashes.begin(), line.dashes.end(),
                                               [](double dash) { return dash >= 0; });
        if (!draws || (!line.dashes.empty() && !(period > 0)) || !std::isfinite(period))
            continue;

        // Every edge crosses the lines k * spacing in [its lower v, its upper v).
        crossings.clear();
        size_t count = 0;
        for (const CHatchLoop& loop : loops)
            for (size_t i = 0; i < loop.size(); ++i) {
                const CPoint2D p = loop[i] - line.base;
                const CPoint2D q = loop[(i + 1) % loop.size()] - line.base;
                const double vp = Cross(d, p), vq = Cross(d, q);
                if (vp == vq)
                    continue;
                const double lo = std::min(vp, vq), hi = std::max(vp, vq);
                const double kFirst = std::ceil(lo / spacing), kLast = std::ceil(hi / spacing) - 1;
                if (!(kLast >= kFirst))
                    continue;
                // Line numbers beyond what counts exactly, or more lines than
                // allowed, are refused before any is counted.
                if (!(std::fabs(kFirst) < 1e15 && std::fabs(kLast) < 1e15) ||
                    kLast - kFirst + 1 > static_cast<double>(2 * maxDashes))
                    return false;
                count += static_cast<size_t>(kLast - kFirst + 1);
                if (count > 2 * maxDashes)
                    return false;
                const double up = Dot(d, p), uq = Dot(d, q);
                for (double k = kFirst; k <= kLast; ++k) {
                    const double t = (k * spacing - vp) / (vq - vp);
                    crossings.push_back({static_cast<long long>(k), up + (uq - up) * t});
                }
            }
        std::sort(crossings.begin(), crossings.end());

        // The dash is stored before the limit is tested, so out may end up one over maxDashes.
        auto emit = [&](long long k, double u0, double u1) {
            const CPoint2D across = line.base + n * (static_cast<double>(k) * spacing);
            out.push_back({across + d * u0, across + d * u1});
            return out.size() <= maxDashes;
        };
        for (size_t i = 0; i + 1 < crossings.size();) {
            // A crossing without a partner on its own line is passed over, so it cannot pair with
            // one from the next line.
            if (crossings[i].k != crossings[i + 1].k) {
                ++i;
                continue;
            }
            const long long k = crossings[i].k;
            const double u0 = crossings[i].u, u1 = crossings[i + 1].u;
            i += 2;
            if (!(u1 > u0))
                continue;
            if (line.dashes.empty()) {
                if (!emit(k, u0, u1))
                    return false;
                continue;
            }
            // The dashes start at the line's own point base + k * offset.
            const double origin = static_cast<double>(k) * shift;
            // Starts at the last period boundary at or before u0, so dashes line up whatever the
            // span. With origin 0, dashes 3 and -1 and a span from 9, at is 8 and the dash 8 to 11
            // is clipped to 9 to 11.
            double at = origin + std::floor((u0 - origin) / period) * period;
            while (at <= u1) {
                for (double dash : line.dashes) {
                    const double end = at + std::fabs(dash);
                    if (dash > 0 && end > u0 && at < u1) {
                        if (!emit(k, std::max(at, u0), std::min(end, u1)))
                            return false;
                    } else if (dash == 0 && at >= u0 && at <= u1) {
                        if (!emit(k, at, at))
                            return false;
                    }
                    at = end;
                    if (at > u1)
                        break;
                }
            }
        }
    }
    return true;
}

bool InsideLoops(const std::vector<CHatchLoop>& loops, const CPoint2D& p) {
    bool inside = false;
    for (const CHatchLoop& loop : loops)
        for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const CPoint2D& a = loop[i];
            const CPoint2D& b = loop[j];
            // Counts the sides crossed to the right of p, over all loops together, so a point in a
            // loop inside another counts two and is outside. The uneven comparison of heights
            // counts a corner level with p once when the boundary passes it, and keeps level sides
            // away from the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * ((p.y - a.y) / (b.y - a.y)))
                inside = !inside;
        }
    return inside;
}

double SignedArea(const CHatchLoop& loop) {
    double twice = 0;
    // Adds the cross product of each side's ends, starting with the closing side; the sum is twice
    // the area, positive for a counter-clockwise loop. The square (0, 0), (2, 0), (2, 2), (0, 2)
    // sums to 8 and gives 4.
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        twice += Cross(loop[j], loop[i]);
    return twice / 2;
}
