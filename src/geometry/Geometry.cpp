/*
 * Computes where lines, segments, circles and arcs meet, with the distance, angle, rounding and
 * nearest-point helpers around that. The arc routines build on the unbounded ones:
 * IntersectSegmentArc takes candidates from IntersectLineCircle, and IntersectArcs, unless the
 * arcs are concentric, from IntersectCircles; each then keeps the candidates that lie within the
 * sweeps. Both unbounded solvers write a line as y = slope * x + constant, so a case that would
 * divide by zero is solved with x and y swapped and its points are swapped back. No state outlives
 * a call.
 */
#include "geometry/Geometry.h"

#include <cmath>
#include <utility>

#include "geometry/Rotation2D.h"

namespace {

// Slack at the ends of segments and arcs: a length where a point is compared with a segment's end,
// radians where an angle is compared with an arc's.
constexpr double kBoundaryTolerance = 1e-12;
// Radians by which two bisector directions may miss a half or full turn and still count as
// parallel in CircleFrom3Points.
constexpr double kParallelTolerance = 1e-10;

// The root is rounded to single precision on purpose; intersection points depend on it.
double SingleSqrt(double d) {
    // A float holds about seven digits: a root of 25 stays exactly 5, a root of 2 becomes about
    // 1.41421354.
    return static_cast<double>(static_cast<float>(std::sqrt(d)));
}

CPoint2D Swapped(const CPoint2D& p) {
    return CPoint2D(p.y, p.x);
}

// Line through p1, p2 (p1.x != p2.x) against a circle.
int LineCircleNonVertical(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& centre, double r,
                          CPoint2D out[2]) {
    // Putting y = k * x + c into the circle's equation gives a * x * x - 2 * b * x + (centre.x^2 +
    // e^2 - r^2) = 0, and d is a quarter of its discriminant. For the X axis and a circle of
    // radius 5 about (3, 0): b = 3, a = 1, d = 25, so x is 8 and -2.
    const double k = (p2.y - p1.y) / (p2.x - p1.x);
    const double c = p1.y + (p1.y - p2.y) * p1.x / (p2.x - p1.x);
    const double e = c - centre.y;
    const double b = centre.x - e * k;
    const double a = k * k + 1.0;
    const double d = b * b - (centre.x * centre.x - r * r + e * e) * a;
    if (d < 0.0) {
        return 0;
    }
    // Only an exact zero counts as touching; a line a rounding error away gives no point or two
    // close ones.
    if (d == 0.0) {
        const double x = b / a;
        out[0] = CPoint2D(x, k * x + c);
        return 1;
    }
    const double s = SingleSqrt(d);
    const double x1 = (b + s) / a;
    const double x2 = (b - s) / a;
    out[0] = CPoint2D(x1, k * x1 + c);
    out[1] = CPoint2D(x2, k * x2 + c);
    return 2;
}

// Circles whose centres differ in y, cut along their radical line.
int CirclesUnequalY(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2, CPoint2D out[2]) {
    // Subtracting one circle's equation from the other leaves the line y = w * x + o through their
    // common points, which is then solved against the first circle. Radius 5 about (0, 0) and
    // about (0, 6) give w = 0, o = 3, d = 16 and the points (4, 3) and (-4, 3).
    const double w = (c1.x - c2.x) / (c2.y - c1.y);
    const double o = (r1 * r1 - r2 * r2 - c1.x * c1.x + c2.x * c2.x - c1.y * c1.y + c2.y * c2.y) /
                     (2.0 * (c2.y - c1.y));
    const double big = c1.x - (o - c1.y) * w;
    const double a = w * w + 1.0;
    const double d = big * big - (c1.x * c1.x - r1 * r1 + (o - c1.y) * (o - c1.y)) * a;
    if (d < 0.0) {
        return 0;
    }
    if (d == 0.0) {
        const double x = big / a;
        out[0] = CPoint2D(x, w * x + o);
        return 1;
    }
    const double s = SingleSqrt(d);
    const double x1 = (big + s) / a;
    const double x2 = (big - s) / a;
    out[0] = CPoint2D(x1, w * x1 + o);
    out[1] = CPoint2D(x2, w * x2 + o);
    return 2;
}

// Point test used when one segment has collapsed to a point q and the other runs p -> p + d.
bool PointOnSegment(const CPoint2D& q, const CPoint2D& p, const CPoint2D& pEnd, const CPoint2D& d) {
    // For a level or upright segment the box has no thickness, so this test alone decides. A
    // slanted one also needs q at the same fraction of d in x and in y, compared exactly: with d =
    // (4, 2), an offset of (2, 1) gives 0.5 twice.
    if (!PointInBox(p, pEnd, q)) {
        return false;
    }
    if (d.x != 0.0 && d.y != 0.0) {
        return (q.x - p.x) / d.x == (q.y - p.y) / d.y;
    }
    return true;
}

// Brings the direction into the range the arc tests start from: a quarter turn below the X axis
// becomes three quarters of a turn.
double PositiveAngle(const CPoint2D& centre, const CPoint2D& q) {
    double w = AngleOf(centre, q);
    if (w < 0.0) {
        w += kTwoPi;
    }
    return w;
}

CPoint2D PointOnCircle(const CPoint2D& centre, double r, double a) {
    return CPoint2D(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
}

} // namespace

double Distance(const CPoint2D& a, const CPoint2D& b) {
    return Distance(a.x, a.y, b.x, b.y);
}

double Distance(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

double AngleOf(const CPoint2D& from, const CPoint2D& to) {
    if (from == to) {
        return 0.0;
    }
    return std::atan2(to.y - from.y, to.x - from.x);
}

double SafeAtan2(double y, double x) {
    // atan2 gives pi for a zero y and a negative zero x; this makes both zeros give 0 whatever
    // their signs.
    if (x == 0.0 && y == 0.0) {
        return 0.0;
    }
    return std::atan2(y, x);
}

double NormalizeAngle(double a) {
    // fmod keeps the sign of a, so a negative rest needs one more turn.
    const double r = std::fmod(a, kTwoPi);
    return r >= 0.0 ? r : r + kTwoPi;
}

CPoint2D DirectionOfDegrees(double degrees) {
    // Only the rest after the nearest quarter turn goes through cos and sin.
    const double quarters = std::round(degrees / 90.0);
    // For 100 degrees, quarters is 1 and the rest 10 degrees; turn 1 then yields (-sin 10, cos
    // 10). On an axis the rest is 0, so the components are exactly 0 and 1 in size.
    const double rest = (degrees - quarters * 90.0) * (kPi * (1.0 / 180));
    const double c = std::cos(rest), s = std::sin(rest);
    // A negative angle counts quarters backwards: -90 degrees gives -1, which becomes turn 3 and
    // (0, -1).
    double turn = std::fmod(quarters, 4.0);
    if (turn < 0)
        turn += 4.0;
    if (turn == 1.0)
        return CPoint2D(-s, c);
    if (turn == 2.0)
        return CPoint2D(-c, -s);
    if (turn == 3.0)
        return CPoint2D(s, -c);
    return CPoint2D(c, s);
}

bool PointInBox(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p) {
    // Both orders of the corners are tried, so a and b may be any two opposite corners.
    const bool inX = (a.x <= p.x && p.x <= b.x) || (b.x <= p.x && p.x <= a.x);
    const bool inY = (a.y <= p.y && p.y <= b.y) || (b.y <= p.y && p.y <= a.y);
    return inX && inY;
}

void SnapToGrid(CPoint2D& p, double step) {
    const double signX = p.x < 0.0 ? -1.0 : 1.0;
    const double signY = p.y < 0.0 ? -1.0 : 1.0;
    if (step == 0.0) {
        return;
    }
    step = std::fabs(step);
    // Working on magnitudes is what makes the result symmetric. With step 5, -7.5 has the rest
    // 2.5, not above half a step, and goes to -5; -8 has the rest 3 and goes to -10.
    double coords[2] = {std::fabs(p.x), std::fabs(p.y)};
    for (double& c : coords) {
        const double t = std::fmod(c, step);
        c -= t;
        if (t > step * 0.5) {
            c += step;
        }
    }
    p.x = coords[0] * signX;
    p.y = coords[1] * signY;
}

double RoundToStep(double v, double step) {
    step = std::fabs(step);
    double sign = 1.0;
    if (v < 0.0) {
        sign = -1.0;
        v = -v;
    }
    // Adding half a step first turns the later floor into rounding. With step 0.25, 2.3 gives h =
    // 2.425 and f = 0.425, which holds one whole step, so 2.25. Here a half goes away from zero:
    // 2.125 gives 2.25. The step must not be 0, as f is divided by it.
    const double h = v + step * 0.5;
    const double w = std::floor(h);
    const double f = h - w;
    return (std::floor(f / step) * step + w) * sign;
}

bool CircleFrom3Points(CPoint2D& p1, CPoint2D& p2, CPoint2D& p3) {
    if (p1 == p2 || p2 == p3 || p1 == p3) {
        return false;
    }
    // A quarter turn from each chord's direction gives its perpendicular bisector; the centre is
    // where the two bisectors cross. All the rejections come before the first write to the
    // arguments.
    const double a1 = AngleOf(p1, p2) + kHalfPi;
    const double a2 = AngleOf(p2, p3) + kHalfPi;
    if (a1 == a2) {
        return false;
    }
    if (std::fabs(std::fabs(a1 - a2) - kPi) < kParallelTolerance) {
        return false;
    }
    // atan2 gives both pi and -pi for the -X direction (signed zero), so a full turn is parallel.
    if (std::fabs(std::fabs(a1 - a2) - kTwoPi) < kParallelTolerance) {
        return false;
    }
    // a1 = -a2 is a proper circle: the denominator is sin(a1 - a2) = sin(2*a1), zero only for
    // the parallel directions already rejected above.
    const CPoint2D m1((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
    const CPoint2D m2((p2.x + p3.x) / 2.0, (p2.y + p3.y) / 2.0);
    const double c1 = std::cos(a1);
    const double s1 = std::sin(a1);
    const double c2 = std::cos(a2);
    const double s2 = std::sin(a2);
    const double y =
        (m2.y * c2 * s1 + m1.x * s2 * s1 - m1.y * s2 * c1 - m2.x * s2 * s1) / (c2 * s1 - s2 * c1);
    double x;
    // Each branch divides by the sine of the bisector it follows. If s2 is 0 the second bisector
    // is level, and s1 cannot be 0 too, because parallel bisectors were rejected.
    if (s2 != 0.0) {
        x = (y - m2.y) / s2 * c2 + m2.x;
    } else {
        x = (y - m1.y) / s1 * c1 + m1.x;
    }
    // The middle point must be copied before p2 takes the centre, since the turn test needs it. A
    // right turn at q means the arc from p1 runs clockwise, so the ends change places; (1, 0), (0,
    // 1), (-1, 0) turns left and keeps its order.
    const CPoint2D q = p2;
    p2 = CPoint2D(x, y);
    if (std::sin(AngleOf(q, p3) - AngleOf(p1, q)) < 0.0) {
        std::swap(p1, p3);
    }
    return true;
}

bool IntersectSegments(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3,
                       const CPoint2D& p4, CPoint2D& out, bool infinite) {
    const CPoint2D d1(p2.x - p1.x, p2.y - p1.y);
    const CPoint2D d2(p4.x - p3.x, p4.y - p3.y);
    // Parallel directions, or a segment shrunk to a point, leave no determinant to divide by. Such
    // a pair meets only where a point lies on the other segment or where one end is shared; two
    // segments with both ends in common, in either order, return false.
    if (d2.y * d1.x == d2.x * d1.y) {
        if (p1 == p2 && p2 == p3 && p3 == p4) {
            out = p1;
            return true;
        }
        if (p1 == p2 && PointOnSegment(p1, p3, p4, d2)) {
            out = p1;
            return true;
        }
        if (p3 == p4 && PointOnSegment(p3, p1, p2, d1)) {
            out = p3;
            return true;
        }
        if ((p1 == p3 && p2 != p4) || (p1 == p4 && p2 != p3)) {
            out = p1;
            return true;
        }
        if ((p2 == p3 && p1 != p4) || (p2 == p4 && p1 != p3)) {
            out = p2;
            return true;
        }
        return false;
    }
    const double det = d2.x * d1.y - d2.y * d1.x;
    const double y =
        ((p3.y * d2.x + p1.x * d2.y) * d1.y - p1.y * d2.y * d1.x - p3.x * d2.y * d1.y) / det;
    double x;
    // The segment with the larger rise is used to get x from y, so the divisor is the larger of
    // the two. Both rises cannot be 0 here, as level segments are parallel and were handled above.
    if (std::fabs(d2.y) > std::fabs(d1.y)) {
        x = (y - p3.y) / d2.y * d2.x + p3.x;
    } else {
        x = (y - p1.y) / d1.y * d1.x + p1.x;
    }
    out = CPoint2D(x, y);
    if (!infinite && (!PointInBox(p1, p2, out) || !PointInBox(p3, p4, out))) {
        return false;
    }
    return true;
}

int IntersectLineCircle(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& centre, double r,
                        CPoint2D out[2]) {
    if (p1.x != p2.x) {
        return LineCircleNonVertical(p1, p2, centre, r, out);
    }
    // An upright line becomes a level one once x and y are swapped.
    if (p1.y != p2.y) {
        const int n = LineCircleNonVertical(Swapped(p1), Swapped(p2), Swapped(centre), r, out);
        for (int i = 0; i < n; ++i) {
            out[i] = Swapped(out[i]);
        }
        return n;
    }
    // Both points are the same, so there is no direction: the point counts if it lies exactly on
    // the circle.
    const double dx = p1.x - centre.x;
    const double dy = p1.y - centre.y;
    if (dx * dx + dy * dy == r * r) {
        out[0] = p1;
        return 1;
    }
    return 0;
}

int IntersectCircles(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2,
                     CPoint2D out[2]) {
    if (c1.y != c2.y) {
        return CirclesUnequalY(c1, r1, c2, r2, out);
    }
    // Centres at the same height differ in x, which the swap turns into the divisor. Equal centres
    // would leave it 0, so a caller must deal with them first, as IntersectArcs does.
    const int n = CirclesUnequalY(Swapped(c1), r1, Swapped(c2), r2, out);
    for (int i = 0; i < n; ++i) {
        out[i] = Swapped(out[i]);
    }
    return n;
}

int IntersectSegmentArc(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& centre, double r,
                        double start, double end, CPointList& out) {
    CPoint2D candidates[2];
    const int n = IntersectLineCircle(p1, p2, centre, r, candidates);

    double s = std::fmod(start, kTwoPi);
    if (s < 0.0) {
        s += kTwoPi;
    }
    double e = std::fmod(end, kTwoPi);
    if (e < 0.0) {
        e += kTwoPi;
    }
    // Places the end above the start, at most a turn away, so equal angles mean a whole circle. An
    // arc from 270 to 90 degrees runs to 450, and a point at 0 is tested as 360.
    if (e <= s) {
        e += kTwoPi;
    }

    int accepted = 0;
    for (int i = 0; i < n; ++i) {
        const CPoint2D& q = candidates[i];
        double w = PositiveAngle(centre, q);
        if (w < s) {
            w += kTwoPi;
        }
        // Rounding may put a point that lies on an end of the segment or arc just outside it.
        if (!PointInBox(p1, p2, q) && !(Distance(p1, q) < kBoundaryTolerance) &&
            !(Distance(p2, q) < kBoundaryTolerance)) {
            continue;
        }
        if (!(s <= w && w <= e) && !(std::fabs(w - s) < kBoundaryTolerance) &&
            !(std::fabs(w - e) < kBoundaryTolerance)) {
            continue;
        }
        out.AddTail(q);
        ++accepted;
    }
    return accepted;
}

int IntersectArcs(const CPoint2D& c1, double r1, double start1, double end1, const CPoint2D& c2,
                  double r2, double start2, double end2, CPointList& out) {
    start1 = NormalizeAngle(start1);
    end1 = NormalizeAngle(end1);
    start2 = NormalizeAngle(start2);
    end2 = NormalizeAngle(end2);

    if (c1 == c2) {
        // Concentric arcs on the same circle meet only where one ends and the other starts.
        if (r1 != r2 || start1 == end1 || start2 == end2) {
            return 0;
        }
        // The arcs complete the circle between them, so they touch at both joints.
        if (end1 == start2 && end2 == start1) {
            out.AddTail(PointOnCircle(c1, r1, start1));
            out.AddTail(PointOnCircle(c1, r1, start2));
            return 2;
        }
        if (end1 != start2 && end2 != start1) {
            return 0;
        }
        // One joint is shared. Sweeps adding up to a turn or more would overlap elsewhere: 0 to 90
        // and 90 to 180 degrees meet at 90, while 0 to 90 and 90 to 80 give none.
        const double sweep1 = (end1 > start1 ? end1 : end1 + kTwoPi) - start1;
        const double sweep2 = (end2 > start2 ? end2 : end2 + kTwoPi) - start2;
        if (!(sweep1 + sweep2 < kTwoPi)) {
            return 0;
        }
        out.AddTail(PointOnCircle(c1, r1, end2 == start1 ? start1 : start2));
        return 1;
    }

    CPoint2D candidates[2];
    const int n = IntersectCircles(c1, r1, c2, r2, candidates);
    // Lifting the ends has to wait until the concentric case is done, because that one compares
    // angles reduced to a single turn.
    if (end1 <= start1) {
        end1 += kTwoPi;
    }
    if (end2 <= start2) {
        end2 += kTwoPi;
    }
    int accepted = 0;
    for (int i = 0; i < n; ++i) {
        const CPoint2D& q = candidates[i];
        double w1 = PositiveAngle(c1, q);
        // Snapping comes before the lift: for an arc from 1 to 2, a point at 1 - 1e-13 would
        // otherwise gain a turn and fall beyond the end.
        if (std::fabs(w1 - start1) < kBoundaryTolerance) {
            w1 = start1;
        }
        if (w1 < start1) {
            w1 += kTwoPi;
        }
        double w2 = PositiveAngle(c2, q);
        if (std::fabs(w2 - start2) < kBoundaryTolerance) {
            w2 = start2;
        }
        if (w2 < start2) {
            w2 += kTwoPi;
        }
        if (start1 <= w1 && w1 <= end1 && start2 <= w2 && w2 <= end2) {
            out.AddTail(q);
            ++accepted;
        }
    }
    return accepted;
}

double NearestPointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p,
                             CPoint2D& out) {
    // The inverse rotation lays the segment level through a with b to its right, so the nearest
    // point comes from clamping x and taking a's y. For a = (0, 0), b = (0, 10) and p = (3, 4), p
    // maps to (4, -3), is moved to (4, 0) and turns back to (0, 4), at distance 3.
    const CRotation2D rotation(a, b);
    const CRotation2D inverse = rotation.Inverse();
    CPoint2D mappedP = p;
    CPoint2D mappedB = b;
    inverse.Apply(mappedP);
    inverse.Apply(mappedB);

    out = mappedP;
    if (out.x < a.x) {
        out.x = a.x;
    }
    if (out.x > mappedB.x) {
        out.x = mappedB.x;
    }
    out.y = a.y;
    rotation.Apply(out);
    return Distance(p, out);
}
