/*
 * Turns boundary edges into closed polygons, flattening curves into chords on the way. A loop is
 * gathered in m_loop between BeginLoop and EndLoop, and each edge method ends up in AddPoint,
 * which filters what is stored. EndLoop moves a usable polygon to loops; calling BeginLoop again
 * without it discards the points gathered so far.
 */
#include "geometry/HatchBoundary.h"

#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

int ChordsFor(double sweep, double radius) {
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(sweep))
        return 1;
    // A chord spanning the angle s strays from its arc by radius * (1 - cos(s / 2)); setting that
    // to kChordShare * radius gives this step whatever the radius. A whole circle takes 223
    // chords.
    const double step = 2 * std::acos(1 - CHatchBoundary::kChordShare);
    const double n = std::ceil(std::fabs(sweep) / step);
    return static_cast<int>(std::clamp(
        n, 1.0, CHatchBoundary::kMaxChordsPerTurn * std::ceil(std::fabs(sweep) / kTwoPi)));
}

// The sweep from start to end in the direction given, a whole turn for equal
// angles a turn apart.
double SweepOf(double start, double end, bool clockwise) {
    double sweep = clockwise ? start - end : end - start;
    // A whole turn is caught before fmod, which would reduce it to 0 and lose the circle.
    // Otherwise the rest is lifted to be positive: 350 to 10 degrees gives -340, hence 20,
    // counter-clockwise and 340 clockwise.
    if (std::fabs(sweep) >= kTwoPi - 1e-12)
        return kTwoPi;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    return sweep;
}

} // namespace

void CHatchBoundary::BeginLoop() {
    m_loop.clear();
}

void CHatchBoundary::AddPoint(const CPoint2D& p) {
    if (!IsFinite(p))
        return;
    // The end of one edge and the start of the next are usually the same point, which is stored
    // once.
    if (m_loop.empty() || m_loop.back() != p)
        m_loop.push_back(p);
}

void CHatchBoundary::AddLine(const CPoint2D& a, const CPoint2D& b) {
    AddPoint(a);
    AddPoint(b);
}

void CHatchBoundary::AddArc(const CPoint2D& centre, double radius, double start, double end,
                            bool clockwise) {
    AddEllipseArc(centre, CPoint2D(radius, 0), 1, start, end, clockwise);
}

void CHatchBoundary::AddEllipseArc(const CPoint2D& centre, const CPoint2D& major, double ratio,
                                   double start, double end, bool clockwise) {
    const double sweep = SweepOf(start, end, clockwise);
    const double radius = std::hypot(major.x, major.y);
    const int n = ChordsFor(sweep, radius);
    // The major axis turned a quarter counter-clockwise and scaled by ratio; for AddArc it is (0,
    // radius), which makes t the true angle.
    const CPoint2D minor(-major.y * ratio, major.x * ratio);
    const double sign = clockwise ? -1 : 1;
    for (int i = 0; i <= n; ++i) {
        const double t = start + sign * sweep * i / n;
        AddPoint(centre + major * std::cos(t) + minor * std::sin(t));
    }
}

void CHatchBoundary::AddBulge(const CPoint2D& a, const CPoint2D& b, double bulge) {
    const double chord = Distance(a, b);
    if (bulge == 0 || !std::isfinite(bulge) || !(chord > 0)) {
        AddLine(a, b);
        return;
    }
    // Included angle 4 atan(bulge); the centre lies off the chord's middle,
    // to the left for a counter-clockwise arc of less than half a turn.
    const double included = 4 * std::atan(bulge);
    // The radius is unsigned while included keeps the bulge's sign, so a negative bulge puts the
    // centre on the other side and steps clockwise. From (0, 0) to (2, 0) with bulge 1, the half
    // circle about (1, 0) passes through (1, -1).
    const double radius = chord / (2 * std::fabs(std::sin(included / 2)));
    const CPoint2D along = (b - a) / chord;
    const CPoint2D left(-along.y, along.x);
    const CPoint2D centre = Lerp(a, b, 0.5) + left * (chord / 2 / std::tan(included / 2));
    const double a0 = AngleOf(centre, a);
    AddPoint(a);
    const int n = ChordsFor(included, radius);
    for (int i = 1; i < n; ++i)
        AddPoint(centre +
                 CPoint2D(std::cos(a0 + included * i / n), std::sin(a0 + included * i / n)) *
                     radius);
    // Both ends are added as given rather than computed, so neighbouring edges join exactly.
    AddPoint(b);
}

void CHatchBoundary::AddSpline(const CBSpline& spline) {
    if (!spline.IsValid())
        return;
    // A spline has no radius, so the largest offset of a control point from the first one sets the
    // scale of the tolerance.
    double size = 0;
    for (const CPoint2D& p : spline.control)
        size = std::max({size, std::fabs(p.x - spline.control.front().x),
                         std::fabs(p.y - spline.control.front().y)});
    for (const CPoint2D& p : spline.Tessellate(std::max(size, 1e-300) * kChordShare, 100'000))
        AddPoint(p);
}

void CHatchBoundary::EndLoop() {
    // The closing side is implied, so repeats of the first point at the end go before the points
    // are counted.
    while (m_loop.size() > 1 && m_loop.back() == m_loop.front())
        m_loop.pop_back();
    if (m_loop.size() >= 3)
        loops.push_back(std::move(m_loop));
    m_loop.clear();
}
