#pragma once

#include "geometry/Curve2D.h"
#include "geometry/Point2D.h"

#include <vector>

// Rounding and bevelling the corner two curves make. Each curve is given
// with the point it was picked at: that part of it stays, the rest up to
// the corner is cut off, or the curve grows to reach the corner.

enum class CornerOutcome {
    ok,
    // The curves neither meet nor can a circle of the radius touch both.
    noCorner,
    // The rounding or bevel would reach past the part kept of a curve.
    tooLarge,
    // Parallel lines cannot be bevelled, nor meet at a sharp corner.
    parallel,
    // A negative radius or distance, or an elliptical arc.
    refused,
};

struct CFilletResult {
    CornerOutcome outcome = CornerOutcome::refused;
    // The curves as they become, each walked as it was given.
    CCurve2D first;
    CCurve2D second;
    // Radius 0 makes a sharp corner and no arc; the arc runs from the first
    // curve to the second.
    bool hasArc = false;
    CCurve2D arc;
};

// Fillets two segments, a segment and a circular arc or two circular arcs
// (in either order) with the radius; radius 0 trims or extends both to
// their crossing. Parallel segments get the half circle between them,
// whatever the radius, at the end of the first nearer its pick; the
// second's nearer end moves across to meet it.
CFilletResult FilletCurves(const CCurve2D& first, const CPoint2D& pick1, const CCurve2D& second,
                           const CPoint2D& pick2, double radius);

struct CChamferResult {
    CornerOutcome outcome = CornerOutcome::refused;
    CCurve2D first;
    CCurve2D second;
    // Both distances 0 make a sharp corner and no bevel.
    bool hasBevel = false;
    CCurve2D bevel;
};

// Bevels two segments: the first cut back d1 from the corner, the second d2.
CChamferResult ChamferLines(const CCurve2D& first, const CPoint2D& pick1, const CCurve2D& second,
                            const CPoint2D& pick2, double d1, double d2);
// The same with the first cut back d and the bevel leaving it at the angle
// (radians, between 0 and pi) towards the second.
CChamferResult ChamferLinesByAngle(const CCurve2D& first, const CPoint2D& pick1,
                                   const CCurve2D& second, const CPoint2D& pick2, double d,
                                   double angle);

// A path of segments (in path order, each starting where the last ends)
// rounded at each corner between two of them where the radius fits, one
// corner after another, each seeing the pieces as the corners before it left
// them. Corners where it does not fit, straight runs and pieces that are not
// segments stay.
struct CPathFillet {
    // The pieces as they end up.
    std::vector<CCurve2D> pieces;
    // rounded[i]: the corner after piece i (after the last: the closing
    // corner of a closed path) has the arc arcs[i], walked along the path.
    std::vector<bool> rounded;
    std::vector<CCurve2D> arcs;
    int roundedCount = 0;
    int tooShort = 0;
};
CPathFillet FilletPathCorners(const std::vector<CCurve2D>& pieces, bool closed, double radius);
