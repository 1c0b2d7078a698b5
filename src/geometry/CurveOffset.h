#pragma once

#include "geometry/CurveChain.h"

// Offsets move a curve by d to the left of its direction of travel, to the
// right when d is negative.

// A segment along its normal, a circular arc onto the concentric radius.
// False for an arc whose radius would be 0 or less, and for an elliptical
// arc (see OffsetEllipse).
bool OffsetCurve(const CCurve2D& curve, double d, CCurve2D& out);

// A chain of segments and circular arcs offset as a whole: each piece
// offset, neighbours joined again where their carriers meet nearest the old
// corner (a mitre where the path turns away from the offset, cut back where
// it turns towards it), a straight piece put in where two carriers do not
// meet; each piece keeps its widths. False when a piece cannot be offset.
bool OffsetChain(const CCurveChain& chain, double d, CCurveChain& out);

// An elliptical arc, or a whole ellipse, offset as circular arcs that stay
// within tolerance of the true offset curve. False on the inner side when d
// reaches the ellipse's smallest radius of curvature (the offset would fold
// over itself).
bool OffsetEllipse(const CCurve2D& curve, double d, double tolerance, CCurveChain& out);
