#pragma once

#include "model/geometry/Point2D.h"
#include "model/geometry/PointList.h"
#include "model/geometry/Transform2D.h"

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
    CPoint2D PointAt(double t) const;
    CPoint2D ToCircle(const CPoint2D& p) const;
    CPoint2D FromCircle(const CPoint2D& q) const;
    // Of the circle, in circle space.
    CPoint2D CirclePoint(double t) const;
};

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
