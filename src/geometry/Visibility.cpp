/*
 * Finds which parts of a segment or an elliptical arc lie in a box. Segment spans are distances
 * from the first point; arc spans are parameter angles counted from the arc's start.
 */
#include "geometry/Visibility.h"

#include <algorithm>
#include <cmath>

bool ClipSegmentToBox(const CPoint2D& a, const CPoint2D& b, const CBox2D& box, CSpan& out) {
    if (box.IsEmpty())
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Liang-Barsky on the unit parameter, then scaled to the length.
    double t0 = 0, t1 = 1;
    // Narrows [t0, t1] by one side. A negative p enters there and raises t0, a positive p leaves
    // and lowers t1, and p = 0 runs parallel, so q alone decides. From (0, 0) to (10, 0) with the
    // box from x = 2 to 6, t becomes 0.2 to 0.6 and the span 2 to 6.
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!(edge(-dx, a.x - box.minX) && edge(dx, box.maxX - a.x) && edge(-dy, a.y - box.minY) &&
          edge(dy, box.maxY - a.y)))
        return false;
    if (!(t0 <= t1))
        return false;
    out = CSpan{t0 * length, t1 * length};
    return true;
}

void VisibleEllipseSpans(const CPoint2D& centre, double radius, double ratio, double rotation,
                         double start, double end, const CBox2D& box, std::vector<CSpan>& out) {
    out.clear();
    const double sweep = end - start;
    // Written as a negation so that a NaN sweep is refused too.
    if (box.IsEmpty() || !(sweep >= 0))
        return;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double a = radius, b = radius * ratio;
    // x(t) = cx + ax cos t + bx sin t, y(t) = cy + ay cos t + by sin t.
    const double ax = a * c, bx = -b * s, ay = a * s, by = b * c;
    const auto inside = [&](double t) {
        const double x = centre.x + ax * std::cos(t) + bx * std::sin(t);
        const double y = centre.y + ay * std::cos(t) + by * std::sin(t);
        return x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
    };
    // The curve crosses a side where p cos t + q sin t = v.
    std::vector<double> cuts{0.0, sweep};
    const auto crossings = [&](double p, double q, double v) {
        const double m = std::hypot(p, q);
        if (!(m > 0) || std::fabs(v) > m)
            return;
        // The sum equals m * cos(t - phase), so the solutions lie evenly on both sides of phase:
        // for a circle of radius 2 and a side 1 from its centre, at 60 degrees either way.
        const double phase = std::atan2(q, p);
        const double spread = std::acos(std::clamp(v / m, -1.0, 1.0));
        for (double t : {phase + spread, phase - spread}) {
            double rel = std::fmod(t - start, 6.28318530717958);
            if (rel < 0)
                rel += 6.28318530717958;
            if (rel > 0 && rel < sweep)
                cuts.push_back(rel);
        }
    };
    crossings(ax, bx, box.minX - centre.x);
    crossings(ax, bx, box.maxX - centre.x);
    crossings(ay, by, box.minY - centre.y);
    crossings(ay, by, box.maxY - centre.y);
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double from = cuts[i], to = cuts[i + 1];
        // No side is crossed between neighbouring cuts, so the midpoint decides for the whole
        // stretch.
        if (!inside(start + (from + to) / 2))
            continue;
        // Cuts come from the sides' endless lines, so some fall where visibility does not change;
        // joining touching stretches removes them.
        if (!out.empty() && out.back().to >= from)
            out.back().to = to;
        else
            out.push_back(CSpan{from, to});
    }
}
