#include "gdi/ArcWalk.h"

#include "gdi/DC.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// A point of a walk of count pieces, 0 to count; a value that is not a
// number is the first.
int PointIndex(double v, int count) {
    if (!(v > 0))
        return 0;
    return v < count ? static_cast<int>(v) : count;
}

// cos and sin of start + i * step, stepped by a fixed rotation rather than
// computed for every point, with exact values every kExactEvery steps (a full
// circle at most). The drift is far below a pixel, but a point that lands on
// a pixel boundary (a quadrant point of a circle at round coordinates does)
// could still move: callers ask Exact for every point close to a boundary.
struct ArcWalk {
    ArcWalk(double start_, double step_)
        : start(start_), step(step_), stepCos(std::cos(step_)), stepSin(std::sin(step_)) {
        Exact(0);
    }
    void Exact(int i) {
        const double t = start + i * step;
        cos = std::cos(t);
        sin = std::sin(t);
        exact = true;
    }
    // Moves on to point i.
    void Next(int i) {
        if (++sinceExact == kExactEvery) {
            sinceExact = 0;
            Exact(i);
            return;
        }
        const double c = cos * stepCos - sin * stepSin;
        sin = sin * stepCos + cos * stepSin;
        cos = c;
        exact = false;
    }
    static constexpr int kExactEvery = 512;
    double start, step, stepCos, stepSin;
    double cos = 1, sin = 0;
    int sinceExact = 0;
    bool exact = true;
};

// True when a device value v (before truncation) is too close to a pixel
// boundary, or its world offset d too close to 0, for a stepped point to be
// trusted to map where the exact one does.
inline bool NearBoundary(double v, double d, double margin, double worldMargin) {
    return std::fabs(v - std::nearbyint(v)) < margin || std::fabs(d) < worldMargin;
}

// 2 pi / (8 atan2(y, x)), from a short series where that is safe: the step
// count truncates it, so a value within reach of a whole number takes atan2
// itself.
double FullSteps(double y, double x) {
    const double z = y / x;
    if (x > 0 && z > 0 && z <= 0.25) {
        const double z2 = z * z;
        const double angle =
            z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7 - z2 * (1.0 / 9)))));
        const double steps = kTwoPi / (8.0 * angle);
        // The series stops short by less than z^11 / 11; the rest is rounding.
        const double z10 = z2 * z2 * z2 * z2 * z2;
        const double reach = steps * (z10 / 10 + 1.0e-14) + 1.0e-12;
        if (steps < 1.0e15) {
            const double whole = static_cast<double>(static_cast<std::int64_t>(steps + 0.5));
            if (std::fabs(steps - whole) > reach)
                return steps;
        }
    }
    return kTwoPi / (8.0 * std::atan2(y, x));
}

// True when a comparison mask has either lane set.
template <class Mask> bool AnyLane(Mask mask) {
#ifdef __SSE2__
    return _mm_movemask_pd(reinterpret_cast<__m128d>(mask)) != 0;
#else
    return (mask[0] | mask[1]) != 0;
#endif
}

// The thin points of an arc mapping well inside the device range. Points are
// stepped by a fixed rotation with exact cos and sin every kExactEvery steps,
// and mapped by multiplying where the formula divides; a point whose device
// value lies within margin of a pixel boundary, or whose offset from the view
// origin within worldMargin of 0 (where the half-pixel rounding turns), is
// computed from its own cos and sin instead.
// Points first to last of the steps (every point, 0 to steps.count, at first).
int WalkNear(const CViewMapping& rcx, const CPoint2D& center, double radius, double rr, double rc,
             double rs, double startAngle, const CArcSteps& steps, double margin,
             double worldMargin, POINT* kept, int first, int lastPoint) {
    // x and y side by side: both coordinates of a point take the same steps.
    // The x lane carries the device value negated, so that truncating gives
    // -x and one subtraction gives both screen coordinates.
    using Pair = double __attribute__((vector_size(16)));
    using Bits = std::int64_t __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(8)));
    const Bits sign{INT64_MIN, INT64_MIN}, flipX{INT64_MIN, 0};
    const auto abs = [&](Pair x) {
        return reinterpret_cast<Pair>(reinterpret_cast<Bits>(x) & ~sign);
    };
    const Pair centre{center.x - rcx.origin.x, center.y - rcx.origin.y};
    const Pair alongCos{radius * rc, radius * rs}, alongSin{-rr * rs, rr * rc};
    const Pair scale{-1.0 / rcx.unitsPerPixel, 1.0 / rcx.unitsPerPixel};
    const Pair shift{-static_cast<double>(rcx.areaLeft), 0.0};
    const Pair half{0.5, 0.5};
    // |f - 1/2| of the fraction f of a device value beyond this: too close.
    const Pair edge{0.5 - margin, 0.5 - margin};
    const Pair nearZero{worldMargin, worldMargin};
    const Pair stepCos{std::cos(steps.step), std::cos(steps.step)};
    const Pair stepSin{-std::sin(steps.step), std::sin(steps.step)};
    const Ints screen{0, rcx.areaBottom};
    int n = 0;
    std::uint64_t lastKept = ~std::uint64_t{0}; // no point maps this far out
    for (int block = first; block <= lastPoint; block += ArcWalk::kExactEvery) {
        const double t0 = startAngle + block * steps.step;
        Pair cs{std::cos(t0), std::sin(t0)};
        const int last = std::min(lastPoint, block + ArcWalk::kExactEvery - 1);
        for (int i = block;; ++i) {
            const Pair offset = centre + alongCos * __builtin_shufflevector(cs, cs, 0, 0) +
                                alongSin * __builtin_shufflevector(cs, cs, 1, 1);
            // Half a pixel away from the view origin, negated in the x lane.
            const Pair away = reinterpret_cast<Pair>(
                ((reinterpret_cast<Bits>(offset) & sign) | reinterpret_cast<Bits>(half)) ^ flipX);
            const Pair v = offset * scale + shift + away;
            const Ints whole = __builtin_convertvector(v, Ints);
            const Pair fraction = v - __builtin_convertvector(whole, Pair);
            const Bits risky = (abs(abs(fraction) - half) > edge) | (abs(offset) < nearZero);
            const Ints mapped = screen - whole;
            std::uint64_t key = std::bit_cast<std::uint64_t>(mapped);
            if (AnyLane(risky)) {
                const double t = startAngle + i * steps.step;
                const double dx = (center.x + radius * std::cos(t)) - center.x;
                const double dy = (center.y + rr * std::sin(t)) - center.y;
                const POINT p = rcx.WorldToScreenNear(center.x + dx * rc - dy * rs,
                                                      center.y + dx * rs + dy * rc);
                key = std::bit_cast<std::uint64_t>(p);
            }
            if (key != lastKept) {
                kept[n++] = std::bit_cast<POINT>(key);
                lastKept = key;
            }
            if (i == last)
                break;
            cs = cs * stepCos + __builtin_shufflevector(cs, cs, 1, 0) * stepSin;
        }
    }
    return n;
}

struct ArcMargins {
    double world;     // how far a stepped point can stray in world units
    double pixel;     // the same in pixels
    bool stepSafely;  // stepped points can be trusted at all
    bool walkNear;    // WalkNear may draw the arc
    double nearPixel; // WalkNear's margin
};

ArcMargins MarginsFor(const CViewMapping& rcx, const CPoint2D& center, double radius,
                      double ratio) {
    ArcMargins m{};
    // How far a stepped point can stray, in pixels and in world units: the
    // rotation drift over the steps since the last exact point, and the
    // rounding of coordinates as large as the centre's.
    const double magnitude = std::fabs(center.x) + std::fabs(center.y) + std::fabs(rcx.origin.x) +
                             std::fabs(rcx.origin.y) + 2.0 * std::fabs(radius) + 1.0;
    m.world = 64.0 * (std::fabs(radius) * ArcWalk::kExactEvery * 4.0 + 4.0 * magnitude) *
              std::numeric_limits<double>::epsilon();
    m.pixel = m.world / rcx.unitsPerPixel;
    // Beyond this even exact points would be the only safe ones.
    m.stepSafely = m.pixel < 1e-3 && std::isfinite(m.pixel);
    // The rotated offsets stay within |dx| + |dy| of the centre.
    const double reach = 2.0 * std::fabs(radius) * std::max(1.0, std::fabs(ratio));
    m.walkNear = m.stepSafely && rcx.MapsNear(center, reach);
    // Multiplying for dividing costs a few units in the last place of the
    // device value, far inside the margin once it allows for them.
    m.nearPixel = m.pixel + 8.0 * (std::abs(rcx.areaLeft) + std::abs(rcx.areaBottom) + 2.0) *
                                std::numeric_limits<double>::epsilon();
    return m;
}

} // namespace

// The step adapts to the zoom: about an eighth of the angle a pixel subtends,
// at most 512 steps to the full circle.
CArcSteps ArcStepsFor(double radius, double startAngle, double endAngle, double unitsPerPixel) {
    const double fullSteps = FullSteps(unitsPerPixel / 2.0, radius);
    int n = 0; // a radius under half a pixel (or none at all): one piece
    if (fullSteps >= 512.0)
        n = 512;
    else if (fullSteps >= 1.0)
        n = static_cast<int>(fullSteps);
    const double sweep = endAngle - startAngle;
    int k = 1;
    if (n > 0) {
        const double a = kTwoPi / n;
        const double pieces = (sweep + a / 2.0) / a;
        k = pieces >= 1.0 ? static_cast<int>(std::min(pieces, 1.0e6)) : 1;
    }
    return CArcSteps{k, sweep / k};
}

void WalkThinArc(const CViewMapping& map, const CPoint2D& center, double radius, double startAngle,
                 double endAngle, double rotation, double ratio, std::vector<POINT>& out) {
    const CArcSteps steps = ArcStepsFor(radius, startAngle, endAngle, map.unitsPerPixel);
    const double rc = rotation == 0 ? 1.0 : std::cos(rotation);
    const double rs = rotation == 0 ? 0.0 : std::sin(rotation);
    // Written in place: room for every point and the widened lone one.
    const size_t room = static_cast<size_t>(steps.count) + 2;
    if (out.size() < room)
        out.resize(room);
    POINT* kept = out.data();
    int n = 0;
    const double rr = radius * ratio;
    ArcWalk walk(startAngle, steps.step);
    const ArcMargins m = MarginsFor(map, center, radius, ratio);
    const double worldMargin = m.world, margin = m.pixel;
    const bool stepSafely = m.stepSafely;
    const double invX = 1.0 / map.unitsPerPixel, invY = 1.0 / map.unitsPerPixel;
    auto walkWith = [&] {
        for (int i = 0;;) {
            if (!walk.exact && !stepSafely)
                walk.Exact(i);
            double dx = (center.x + radius * walk.cos) - center.x;
            double dy = (center.y + rr * walk.sin) - center.y;
            double wx = center.x + dx * rc - dy * rs;
            double wy = center.y + dx * rs + dy * rc;
            if (!walk.exact) {
                const double ox = wx - map.origin.x, oy = wy - map.origin.y;
                if (NearBoundary(ox * invX + map.areaLeft + 0.5, ox, margin, worldMargin) ||
                    NearBoundary(oy * invY + 0.5, oy, margin, worldMargin)) {
                    walk.Exact(i);
                    dx = (center.x + radius * walk.cos) - center.x;
                    dy = (center.y + rr * walk.sin) - center.y;
                    wx = center.x + dx * rc - dy * rs;
                    wy = center.y + dx * rs + dy * rc;
                }
            }
            const POINT p = map.WorldToScreen(wx, wy);
            if (n == 0 || !(kept[n - 1] == p))
                kept[n++] = p;
            if (++i > steps.count)
                break;
            walk.Next(i);
        }
    };
    if (m.walkNear) {
        n = WalkNear(map, center, radius, rr, rc, rs, startAngle, steps, m.nearPixel, worldMargin,
                     kept, 0, steps.count);
    } else {
        walkWith();
    }
    if (n == 1) {
        kept[1] = POINT{kept[0].x + 1, kept[0].y}; // a single pixel still shows
        n = 2;
    }
    out.resize(n);
}

bool CArcStretches::Draw(const CViewMapping& map, CDC& dc, const CPoint2D& center, double radius,
                         double startAngle, double endAngle, double rotation, double ratio) {
    RECT window;
    if (!dc.GetStretchWindow(window))
        return false;
    const CBox2D inView(map.ScreenToWorld(POINT{window.left, window.bottom}),
                        map.ScreenToWorld(POINT{window.right, window.top}));
    // A curve wholly in view (the box below holds this one) is walked whole,
    // without looking further.
    const double reach = std::fabs(radius) * std::max(1.0, std::fabs(ratio));
    if (inView.Contains(
            CBox2D(center.x - reach, center.y - reach, center.x + reach, center.y + reach)))
        return false;
    const CArcSteps steps = ArcStepsFor(radius, startAngle, endAngle, map.unitsPerPixel);
    // A short walk costs less than finding what of it shows.
    if (steps.count < 64 || !(steps.step > 0))
        return false;
    const ArcMargins m = MarginsFor(map, center, radius, ratio);
    if (!m.walkNear)
        return false;
    // Pieces between points outside this box lie wholly outside the window:
    // a chord strays from the curve by its sagitta, and a point from its
    // pixel by less than one.
    const double sagitta =
        std::fabs(radius) * std::max(1.0, std::fabs(ratio)) * steps.step * steps.step / 8.0;
    const CBox2D box = inView.Inflated(sagitta + 8.0 * map.unitsPerPixel);
    if (box.Contains(
            CBox2D(center.x - reach, center.y - reach, center.x + reach, center.y + reach)))
        return false;
    // Every point of the curve lies between its minor and major radius from
    // the centre: a box wholly inside the one or outside the other shows
    // none of it, and the whole walk would set no pixel.
    const double inner = std::fabs(radius) * std::min(1.0, std::fabs(ratio));
    const double nearX = std::max({box.minX - center.x, 0.0, center.x - box.maxX});
    const double nearY = std::max({box.minY - center.y, 0.0, center.y - box.maxY});
    const double farX = std::max(std::fabs(box.minX - center.x), std::fabs(box.maxX - center.x));
    const double farY = std::max(std::fabs(box.minY - center.y), std::fabs(box.maxY - center.y));
    if (std::hypot(nearX, nearY) > reach * (1 + 1e-9) ||
        std::hypot(farX, farY) < inner * (1 - 1e-9))
        return true;
    const double sweep = endAngle - startAngle;
    std::vector<CSpan>& spans = m_spans;
    VisibleEllipseSpans(center, radius, ratio, rotation, startAngle, endAngle, box, spans);
    // The walk's own ranges of points about each span, one point beyond it
    // on either side, merged where they meet.
    std::vector<int>& ranges = m_ranges;
    ranges.clear();
    for (const CSpan& span : spans) {
        const double from = std::floor(std::max(span.from, 0.0) / steps.step) - 1.0;
        const double to = std::ceil(std::min(span.to, sweep) / steps.step) + 1.0;
        const int first = PointIndex(from, steps.count);
        const int last = PointIndex(to, steps.count);
        if (!ranges.empty() && first <= ranges.back())
            ranges.back() = std::max(ranges.back(), last);
        else {
            ranges.push_back(first);
            ranges.push_back(last);
        }
    }
    if (ranges.size() == 2 && ranges[0] == 0 && ranges[1] == steps.count)
        return false; // all of it may show
    const double rc = rotation == 0 ? 1.0 : std::cos(rotation);
    const double rs = rotation == 0 ? 0.0 : std::sin(rotation);
    const double rr = radius * ratio;
    // The pixel of point i as the walk maps it.
    const auto exact = [&](int i) {
        const double t = startAngle + i * steps.step;
        const double dx = (center.x + radius * std::cos(t)) - center.x;
        const double dy = (center.y + rr * std::sin(t)) - center.y;
        return map.WorldToScreenNear(center.x + dx * rc - dy * rs, center.y + dx * rs + dy * rc);
    };
    // A polyline that ends where it starts joins its first piece to its last.
    POINT closing[2];
    bool closed = false;
    const POINT start = exact(0), end = exact(steps.count);
    if (start == end) {
        for (int i = steps.count - 1; i >= 0 && !closed; --i) {
            closing[0] = exact(i);
            closed = !(closing[0] == end);
        }
        if (!closed)
            return false; // a single pixel: the whole walk widens it
        closing[1] = end;
    }
    std::vector<POINT>& points = m_points;
    std::vector<int>& counts = m_counts;
    counts.clear();
    std::size_t room = 0;
    for (std::size_t r = 0; r < ranges.size(); r += 2)
        room += static_cast<std::size_t>(ranges[r + 1] - ranges[r] + 1);
    if (points.size() < room)
        points.resize(room);
    int n = 0;
    for (std::size_t r = 0; r < ranges.size(); r += 2) {
        const int kept = WalkNear(map, center, radius, rr, rc, rs, startAngle, steps, m.nearPixel,
                                  m.world, points.data() + n, ranges[r], ranges[r + 1]);
        counts.push_back(kept);
        n += kept;
    }
    if (!counts.empty())
        dc.PolylineStretches(points.data(), counts.data(), static_cast<int>(counts.size()),
                             ranges[0] > 0, closed ? closing : nullptr);
    return true;
}
