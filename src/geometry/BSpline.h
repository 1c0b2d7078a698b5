#pragma once

#include "Point2D.h"

#include <cstddef>
#include <optional>
#include <vector>

// A non-uniform rational B-spline in the plane, as DXF carries it. Used to
// turn imported splines into straight segments.
struct CBSpline {
    int degree = 3;
    std::vector<double> knots; // control.size() + degree + 1, non-decreasing
    std::vector<CPoint2D> control;
    std::vector<double> weights; // empty, or one per control point

    // Degree, counts and knot order agree, and every knot is finite.
    bool IsValid() const;
    // The point at parameter t, clamped to the curve's domain.
    CPoint2D At(double t) const;

    // Points from the start to the end, each span halved until its middle lies
    // within tolerance of its chord; at most about maxPoints points.
    std::vector<CPoint2D> Tessellate(double tolerance, size_t maxPoints) const;

    // The cubic through the fit points, parameterised by chord length, with
    // the end tangents given or, when not, estimated from the neighbouring
    // points. Coincident neighbours count once. Empty for fewer than two
    // distinct points or values that are not finite.
    static std::optional<CBSpline> Interpolate(std::vector<CPoint2D> fit,
                                               std::optional<CPoint2D> startTangent,
                                               std::optional<CPoint2D> endTangent);
};
