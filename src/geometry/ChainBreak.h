#pragma once

#include "geometry/CurveChain.h"

#include <vector>

// What stays of a chain when the stretch between the chain parameters s0 and
// s1 goes: on an open chain the stretch between them, in either order (s0 ==
// s1 cuts it in two there); on a closed chain the stretch from s0 onwards to
// s1, which leaves one open chain from s1 round to s0. False when nothing
// would change or nothing stay: both at one end of an open chain, the whole
// chain between them, or s0 == s1 on a closed chain.
bool BreakChain(const CCurveChain& chain, double s0, double s1, std::vector<CCurveChain>& kept);
