#pragma once

#include "geometry/Point2D.h"
#include "geometry/PointList.h"

// Deliberately truncated: all angle arithmetic uses these, never the library's pi.
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kHalfPi = 1.570796326794895;

double Distance(const CPoint2D& a, const CPoint2D& b);
double Distance(double x1, double y1, double x2, double y2);

// Angle of the direction from -> to in the range of atan2; 0 for equal points.
double AngleOf(const CPoint2D& from, const CPoint2D& to);
double SafeAtan2(double y, double x);
// Reduces an angle into [0, kTwoPi).
double NormalizeAngle(double a);
// The unit vector at an angle in degrees, exact on the axes: typed angles are
// mostly whole quarter turns, and 90 degrees must not leave 1e-15 in x.
CPoint2D DirectionOfDegrees(double degrees);

// True when p lies in the box spanned by a and b, bounds inclusive.
bool PointInBox(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p);

// Rounds both coordinates to the nearest multiple of step, symmetric about the origin;
// half a step rounds towards zero. A step of 0 leaves p unchanged.
void SnapToGrid(CPoint2D& p, double step);
// Rounds the fraction of v to a multiple of step, keeping the integer part.
double RoundToStep(double v, double step);

// On success p2 receives the centre and p1/p3 are ordered so that the counter-clockwise arc
// from p1 to p3 passes through the middle point as passed in. Fails (arguments unchanged) on
// coincident or collinear points.
bool CircleFrom3Points(CPoint2D& p1, CPoint2D& p2, CPoint2D& p3);

// Intersection of segments p1-p2 and p3-p4 (lines when infinite is set). Collinear overlapping
// segments have none. out may be written even when a bounded test then fails.
bool IntersectSegments(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3,
                       const CPoint2D& p4, CPoint2D& out, bool infinite);

// The infinite line through p1, p2 against a circle; returns 0, 1 or 2.
int IntersectLineCircle(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& centre, double r,
                        CPoint2D out[2]);

// Two circles with different centres; returns 0, 1 or 2.
int IntersectCircles(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2, CPoint2D out[2]);

// Segment against the arc running counter-clockwise from start to end; appends the accepted
// points to out and returns how many it appended.
int IntersectSegmentArc(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& centre, double r,
                        double start, double end, CPointList& out);

// Two counter-clockwise arcs; appends the accepted points to out and returns how many.
int IntersectArcs(const CPoint2D& c1, double r1, double start1, double end1, const CPoint2D& c2,
                  double r2, double start2, double end2, CPointList& out);

// Point of segment a-b nearest to p, written to out; returns the distance from p to out.
double NearestPointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p,
                             CPoint2D& out);
