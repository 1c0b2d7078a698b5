#pragma once

#include "drawing/document/EntityList.h"
#include "geometry/HatchFill.h"

class CLayer;

// A hatch is an anonymous block of solids (a solid fill) or lines (a
// pattern's dashes, a dot a line of no length) on layer 0, by block in colour
// and lineweight, continuous, and a reference to it.
enum class HatchResult { made, empty, tooDense };

// More would make a block no one wants to draw: the area is refused as too
// dense for the pattern.
constexpr size_t kMaxHatchEntities = 1'000'000;

// The hatch's entities in world units, as the dimensions' blocks hold
// theirs (the reference stands at the origin); the pattern is already placed
// (scaled and turned).
HatchResult BuildHatchEntities(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                               CLayer* layer0, CEntityList& out);
