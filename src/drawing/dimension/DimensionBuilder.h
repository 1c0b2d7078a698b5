#pragma once

#include "drawing/dimension/DimensionPicture.h"
#include "drawing/dimension/DimensionStyle.h"

#include <optional>
#include <vector>

// The text a dimension writes: the measured value (with the style's decimal
// places and suffix) unless something is typed; "<>" in a typed text stands
// for the measured value. Without a place of its own the text sits centred
// above the dimension line; a place puts the middle of its base line there.
struct CDimensionTextChoice {
    CString typed;
    std::optional<CPoint2D> at;
    // at is the middle of the text, not of its base line.
    bool atMiddle = false;
};

// A text angle that reads from the left or from below: into (-pi/2, pi/2].
double UprightAngle(double angle);

// The measured value as the style writes it.
CString MeasuredLengthText(double length, const CDimensionStyle& style);
CString MeasuredAngleText(double degrees, const CDimensionStyle& style);

// Horizontal (0) when the dimension line's point lies above or below the two
// points, vertical (pi/2) when beside them; inside their box, along the
// longer side.
double ChosenLinearAngle(const CPoint2D& first, const CPoint2D& second, const CPoint2D& linePoint);

// The distance of first and second along the direction angle, the dimension
// line through linePoint: horizontal 0, vertical pi/2, aligned the angle from
// first to second. Extension lines run from the points to the dimension
// line.
CDimensionPicture LinearDimension(const CPoint2D& first, const CPoint2D& second,
                                  const CPoint2D& linePoint, double angle,
                                  const CDimensionStyle& style,
                                  const CDimensionTextChoice& text = {});

// The radius (or diameter) of a circle from its centre and a point on it:
// the line from the centre (the opposite point) to that point, its text "R"
// (or a diameter sign) and the value. A text placed beyond the circle
// lengthens the line to it.
CDimensionPicture RadialDimension(const CPoint2D& centre, const CPoint2D& onCurve, bool diameter,
                                  const CDimensionStyle& style,
                                  const CDimensionTextChoice& text = {});

// An angle about centre counter-clockwise from start to end (radians). Each
// side ray holds what is measured from nearest to farthest from the centre
// (an arc's radius twice, a line's ends): extension lines join that to the
// dimension arc where it passes beyond it.
struct CAngularDefinition {
    CPoint2D centre;
    double start = 0, end = 0;
    double startNear = 0, startFar = 0;
    double endNear = 0, endFar = 0;
};

// The angle between two lines (a1-a2, b1-b2) in whichever of the four
// sectors they make holds arcPoint; none for parallel lines or a point on
// one of them.
std::optional<CAngularDefinition> AngleOfLines(const CPoint2D& a1, const CPoint2D& a2,
                                               const CPoint2D& b1, const CPoint2D& b2,
                                               const CPoint2D& arcPoint);
// The angle from centre to first and second (each a ray), on the side of
// arcPoint: the counter-clockwise sweep from first to second holding it, or
// the other.
std::optional<CAngularDefinition> AngleOfRays(const CPoint2D& centre, const CPoint2D& first,
                                              const CPoint2D& second, const CPoint2D& arcPoint);
// An arc's sweep (counter-clockwise from start to end).
CAngularDefinition AngleOfArc(const CPoint2D& centre, double radius, double start, double end);

// The dimension arc passes through arcPoint about the definition's centre.
CDimensionPicture AngularDimension(const CAngularDefinition& angle, const CPoint2D& arcPoint,
                                   const CDimensionStyle& style,
                                   const CDimensionTextChoice& text = {});

// An arrow at points[0], lines through the points, and the text beside the
// last one, horizontal, on the side the last segment points to.
CDimensionPicture LeaderDimension(const std::vector<CPoint2D>& points, const CString& text,
                                  const CDimensionStyle& style);
