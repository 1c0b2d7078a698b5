/*
 * Measures polygons, chains of curves and pairs of points. A chain's area is the polygon through
 * its pieces' ends plus a signed correction for each arc, and its length is the sum over its
 * pieces, with numerical integration only for arcs that are not circular.
 */
#include "geometry/Measure.h"

#include "geometry/Geometry.h"

#include <cmath>

double SignedPolygonArea(const std::vector<CPoint2D>& points) {
    const std::size_t n = points.size();
    if (n < 3)
        return 0;
    // From the first point, so that far from the origin no digits are lost.
    const CPoint2D o = points[0];
    double twice = 0;
    // A fan of signed triangles; parts outside a concave outline cancel. The unit square gives 1 +
    // 1, halved to 1.
    for (std::size_t i = 1; i + 1 < n; ++i)
        twice += Cross(points[i] - o, points[i + 1] - o);
    return twice / 2;
}

double PolygonPerimeter(const std::vector<CPoint2D>& points) {
    const std::size_t n = points.size();
    if (n < 2)
        return 0;
    double sum = 0;
    // The modulo adds the closing side, so two points 3 apart give 6, there and back.
    for (std::size_t i = 0; i < n; ++i)
        sum += Distance(points[i], points[(i + 1) % n]);
    return sum;
}

double SignedChainArea(const CCurveChain& chain) {
    std::vector<CPoint2D> chords;
    double bulges = 0;
    for (const CChainPiece& p : chain.pieces) {
        chords.push_back(p.curve.Start());
        if (p.curve.IsArc()) {
            // The circle-space segment, scaled by the ratio (whose sign
            // mirrors the turn) like every area of the frame.
            const double sweep = p.curve.Sweep();
            // Sector minus triangle, with the sweep's sign: a half circle of radius 1 adds pi / 2.
            // A full circle has no chord polygon, and this term alone gives its area.
            bulges +=
                p.curve.ratio * p.curve.radius * p.curve.radius * (sweep - std::sin(sweep)) / 2;
        }
    }
    if (!chain.IsEmpty() && chain.End() != chain.Start())
        chords.push_back(chain.End());
    return SignedPolygonArea(chords) + bulges;
}

namespace {
double CurveLength(const CCurve2D& c) {
    if (c.IsSegment())
        return Distance(c.a, c.b);
    if (c.IsCircular())
        return c.radius * std::fabs(c.Sweep());
    // Simpson's rule over the speed, smooth and periodic: plenty of steps.
    constexpr int kSteps = 512;
    // The tangent times the sweep is the speed per unit of u, integrated from 0 to 1.
    auto speed = [&](double u) {
        const CPoint2D d = c.TangentAt(u);
        return std::sqrt(Dot(d, d)) * std::fabs(c.Sweep());
    };
    double sum = speed(0) + speed(1);
    // Inner weights alternate 4, 2, 4, which needs an even kSteps.
    for (int i = 1; i < kSteps; ++i)
        sum += (i % 2 ? 4 : 2) * speed(static_cast<double>(i) / kSteps);
    return sum / (3.0 * kSteps);
}
} // namespace

double ChainLength(const CCurveChain& chain) {
    double sum = 0;
    for (const CChainPiece& p : chain.pieces)
        sum += CurveLength(p.curve);
    return sum;
}

CPointDistance MeasureDistance(const CPoint2D& from, const CPoint2D& to) {
    CPointDistance d;
    d.dx = to.x - from.x;
    d.dy = to.y - from.y;
    d.length = Distance(from, to);
    double degrees = AngleOf(from, to) * 180.0 / M_PI;
    if (degrees < 0)
        degrees += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    d.angleDegrees = degrees >= 360.0 ? 0.0 : degrees;
    return d;
}
