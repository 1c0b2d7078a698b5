#pragma once

#include "geometry/Box2D.h"
#include "geometry/Point2D.h"
#include "geometry/PointList.h"
#include "geometry/Rotation2D.h"
#include "geometry/Transform2D.h"

#include <cmath>

// The placement of an ellipse: centre, major radius, ratio of the other half
// axis to it, and the direction of the major axis. Its "circle space" is the
// plane turned by -rotation about the centre with y stretched by 1/ratio, where
// the ellipse is the circle of the major radius and parameters are polar angles.
struct CEllipseFrame {
    CPoint2D centre;
    double radius = 0.0;
    double ratio = 1.0;
    double rotation = 0.0;

    // Point of parameter t.
    CPoint2D PointAt(double t) const { return PointAt(t, Turn()); }
    CPoint2D ToCircle(const CPoint2D& p) const;
    CPoint2D FromCircle(const CPoint2D& q) const { return FromCircle(q, Turn()); }
    // The turn by rotation about the centre, for mapping many points with one
    // cosine and sine; the two forms below give what the one-point forms give.
    CRotation2D Turn() const;
    CPoint2D PointAt(double t, const CRotation2D& turn) const {
        CPoint2D p(centre.x + radius * std::cos(t), centre.y + radius * ratio * std::sin(t));
        turn.Apply(p);
        return p;
    }
    CPoint2D FromCircle(const CPoint2D& q, const CRotation2D& turn) const;
    // Of the circle, in circle space.
    CPoint2D CirclePoint(double t) const;
};

// Extends box by the whole ellipse; nothing when a value is not finite.
void ExtendByEllipse(CBox2D& box, const CEllipseFrame& f);
// The same for the part from parameter a0 to a1, counter-clockwise: its end
// points (as PointAt gives them) and every axis extreme it sweeps through. A
// sweep of a full turn or more adds the whole ellipse, a1 below a0 no more
// than the end points.
void ExtendByArc(CBox2D& box, const CEllipseFrame& f, double a0, double a1);
// The same for the curve whose radius runs linearly with the parameter from r0
// at a0 to r1 at a1 (f's radius is not used): an edge of a tapered band.
void ExtendByTaperedArc(CBox2D& box, const CEllipseFrame& f, double a0, double a1, double r0,
                        double r1);

// The ellipse a non-uniform scaling makes of the frame, its new major axis
// found by searching the parameter.
CEllipseFrame ScaleEllipseFrame(const CEllipseFrame& old, const CTransform2D& t);

// A segment a-b against the part of the ellipse from parameter a0 to a1
// (counter-clockwise); appends the points and returns how many.
int IntersectSegmentEllipse(const CPoint2D& a, const CPoint2D& b, const CEllipseFrame& f, double a0,
                            double a1, CPointList& out);

// Two curves of ratio 1, each given by its frame and its drawn angle range;
// ellipses never meet curves here.
int IntersectCurves(const CEllipseFrame& f1, double s1, double e1, const CEllipseFrame& f2,
                    double s2, double e2, CPointList& out);
