#pragma once

#include "geometry/Curve2D.h"
#include "geometry/HatchBoundary.h"

#include <vector>

// A curve flattened into chords as hatch boundaries are (CHatchBoundary's
// share of the radius), from its start to its end.
std::vector<CPoint2D> FlattenCurve(const CCurve2D& curve);

// The smallest area the curves close around p, as loops for the even-odd
// fill: its outline first, then the outlines of whatever lies inside it
// without touching it (islands, and islands inside those). The curves are
// cut where they cross; ends that nothing continues lead nowhere and are
// left out. False when no closed area holds p.
bool FindAreaAround(const std::vector<CCurve2D>& curves, const CPoint2D& p,
                    std::vector<CHatchLoop>& loops);
