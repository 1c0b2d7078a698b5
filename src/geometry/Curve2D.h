#pragma once

#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

// One piece of a path: a straight segment, or an arc of a circle or an
// ellipse, with a direction of travel. Every curve is walked by u from 0 (its
// start) to 1 (its end); an arc runs over its frame's parameter t from t0 to
// t1, counter-clockwise in the frame's circle space when t1 > t0 and the
// other way when t1 < t0, at most a whole turn. The frame is the ellipse's:
// centre, major radius, the ratio of the other half axis to it, the major
// axis' direction; a point of parameter t is centre + turn(r cos t,
// r ratio sin t).
class CCurve2D {
public:
    enum Kind : int { kSegment, kArc };

    CCurve2D() = default;
    static CCurve2D Segment(const CPoint2D& a, const CPoint2D& b);
    static CCurve2D Arc(const CPoint2D& centre, double radius, double t0, double t1);
    static CCurve2D EllipticalArc(const CPoint2D& centre, double radius, double ratio,
                                  double rotation, double t0, double t1);
    static CCurve2D Circle(const CPoint2D& centre, double radius);
    // The circular arc from a to b that turns by sweep (signed, radians, not
    // 0): what a polyline's bulge gives.
    static CCurve2D ArcFromEnds(const CPoint2D& a, const CPoint2D& b, double sweep);

    bool IsSegment() const { return kind == kSegment; }
    bool IsArc() const { return kind == kArc; }
    // An arc of a circle (ratio 1 or -1), not of an ellipse.
    bool IsCircular() const { return kind == kArc && (ratio == 1.0 || ratio == -1.0); }
    // A whole circle or ellipse.
    bool IsClosed() const;
    double Sweep() const { return t1 - t0; }

    CPoint2D PointAt(double u) const;
    CPoint2D Start() const { return PointAt(0); }
    CPoint2D End() const { return PointAt(1); }
    // The direction of travel at u (not of unit length; zero only for a
    // collapsed curve).
    CPoint2D TangentAt(double u) const;
    // The same curve walked the other way.
    CCurve2D Reversed() const;
    // The part from u0 to u1 (u1 < u0 walks it backwards); u may lie outside
    // [0, 1]: the carrier goes on.
    CCurve2D Sub(double u0, double u1) const;

    // The u of p's foot on the carrier (the infinite line, the whole
    // ellipse): along a segment unbounded, on an arc in [0, Period()), the
    // turn starting at the start in the direction of travel. For an ellipse
    // the foot is the point of p's direction in circle space.
    double ParameterOf(const CPoint2D& p) const;
    // u of a whole turn of an arc's carrier; 0 for a segment.
    double Period() const;
    // u in [0, 1] of the curve's point nearest p.
    double NearestParameter(const CPoint2D& p) const;

    // Into the frame's circle space, where the arc lies on the circle of the
    // major radius about the centre; a segment's space is the plane itself.
    CPoint2D ToCircle(const CPoint2D& p) const;
    CPoint2D FromCircle(const CPoint2D& q) const;
    // The frame's point of parameter t.
    CPoint2D FramePoint(double t) const;

    CBox2D Extents() const;

    Kind kind = kSegment;
    CPoint2D a, b;
    CPoint2D centre;
    double radius = 0.0;
    double ratio = 1.0;
    double rotation = 0.0;
    double t0 = 0.0;
    double t1 = 0.0;
};

// Rounding of a parameter or an angle that still counts as the same.
inline constexpr double kCurveParameterTolerance = 1e-9;
