#include "drawing/model/SnapSearch.h"

#include "drawing/model/EllipseFrame.h"
#include "geometry/Geometry.h"

#include <cmath>

void CSnapSearch::Offer(const CPoint2D& q, SnapMode kind) {
    const double d = Distance(from, q);
    if (d < distance) {
        distance = d;
        point = q;
        this->kind = kind;
    }
}

namespace {
// Parameter t lies on the sweep from a0 to a1.
bool OnSweep(double t, double a0, double a1) {
    const double sweep = a1 - a0;
    if (sweep >= kTwoPi)
        return true;
    double rel = std::fmod(t - a0, kTwoPi);
    if (rel < 0)
        rel += kTwoPi;
    return rel <= sweep;
}
} // namespace

void OfferCurveSnaps(CSnapSearch& s, const CEllipseFrame& f, double a0, double a1,
                     const CPoint2D& nearest) {
    if (s.Wants(kSnapQuadrant))
        for (int k = 0; k < 4; ++k)
            if (OnSweep(k * kPi / 2, a0, a1))
                s.Offer(f.PointAt(k * kPi / 2), kSnapQuadrant);
    if (s.WantsFromBase(kSnapPerpendicular) && f.ratio == 1 && s.base != f.centre) {
        // On a circle the foot from the last point lies on the line through the centre.
        const double a = AngleOf(f.centre, s.base) - f.rotation;
        for (double t : {a, a + kPi})
            if (OnSweep(t, a0, a1))
                s.Offer(f.PointAt(t), kSnapPerpendicular);
    }
    if (s.WantsFromBase(kSnapTangent)) {
        // Tangency survives the map to the circle, so the touching points are
        // found there.
        const CPoint2D q = f.ToCircle(s.base);
        const double d = Distance(f.centre, q);
        if (d > f.radius) {
            const double a = AngleOf(f.centre, q);
            const double h = std::acos(f.radius / d);
            for (double t : {a - h, a + h})
                if (OnSweep(t, a0, a1))
                    s.Offer(f.PointAt(t), kSnapTangent);
        }
    }
    if (s.Wants(kSnapNearest))
        s.Offer(nearest, kSnapNearest);
}
