#pragma once

#include "geometry/CurveChain.h"

#include <vector>

// What stays of chain when the stretch around the chain parameter pick,
// between the cuts nearest it on either side (or the chain's ends), goes:
// one or two open chains, or none when the stretch was the whole rest
// between two cuts and the ends. False when no cut bounds the stretch at
// all (the whole chain would go) or pick lies on a cut; a closed chain needs
// two cuts. Cuts at an open chain's ends do not count.
bool TrimChain(const CCurveChain& chain, const std::vector<double>& cuts, double pick,
               std::vector<CCurveChain>& kept);

// The u to which curve grows at its end (atEnd) or its start, to the nearest
// of the crossings of its extended carrier given as their u on it (as
// IntersectCurves with the curve extended gives them): beyond 1 at the end,
// below 0 at the start. False when none lies beyond that end (or, on an arc,
// within the rest of the turn).
bool ExtensionParameter(const CCurve2D& curve, bool atEnd, const std::vector<double>& us,
                        double& grownTo);

// The chain with the ends of its pieces that lie in box moved by v: a
// segment follows its ends, a circular arc keeps its sweep (its bulge)
// between them, and a piece with both ends in the box moves whole. An
// elliptical arc with only one end inside stays.
CCurveChain StretchChain(const CCurveChain& chain, const CBox2D& box, const CPoint2D& v);
