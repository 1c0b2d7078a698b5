#pragma once

#include "geometry/HatchBoundary.h"
#include "geometry/HatchPattern.h"

#include <cstddef>
#include <vector>

// A piece of a solid fill: its corners in order round it, counter-clockwise;
// a triangle repeats a corner.
struct CHatchQuad {
    CPoint2D corners[4];
};

// A pattern's dash; a dot has a == b.
struct CHatchDash {
    CPoint2D a, b;
};

// The area the loops enclose by the even-odd rule (a loop inside another is
// an island, one inside that fills again), as trapezoids between horizontal
// lines through every corner and crossing, which cover it exactly once.
std::vector<CHatchQuad> SolidFill(const std::vector<CHatchLoop>& loops);
// The same, false (out as far as it got) when more than maxQuads would be
// needed or the loops cross so often that the sweep would take too long.
bool SolidFill(const std::vector<CHatchLoop>& loops, size_t maxQuads, std::vector<CHatchQuad>& out);

// The pattern's lines (already placed: scaled and turned) clipped to the
// area the loops enclose by the even-odd rule, cut into the pattern's dashes.
// False, with out as far as it got, when more than maxDashes would be needed.
bool PatternDashes(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                   size_t maxDashes, std::vector<CHatchDash>& out);

// Whether p lies inside the loops by the even-odd rule (on an edge: either).
bool InsideLoops(const std::vector<CHatchLoop>& loops, const CPoint2D& p);
// Positive for a counter-clockwise loop.
double SignedArea(const CHatchLoop& loop);
