#pragma once

#include "drawing/document/EntityList.h"
#include "geometry/Box2D.h"
#include "geometry/HatchFill.h"

class CLayer;
class CKorvexCADDoc;
class CInsertEntity;

// A hatch is an anonymous block of solids (a solid fill) or lines (a
// pattern's dashes, a dot a line of no length) on layer 0, by block in colour
// and lineweight, continuous, and a reference to it.
enum class HatchResult { made, empty, tooDense };

// More would make a block no one wants to draw: the area is refused as too
// dense for the pattern.
constexpr size_t kMaxHatchEntities = 1'000'000;

// The hatch's entities relative to base: the pattern is already placed
// (scaled and turned) in world units.
HatchResult BuildHatchEntities(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                               const CPoint2D& base, CLayer* layer0, CEntityList& out);

// The lower-left corner of the loops' box, the hatch block's base point.
CPoint2D HatchBase(const std::vector<CHatchLoop>& loops);

// Defines the block of the contents (relative to base) under a fresh *H<n>
// name through the document's table change, and returns a reference to it at
// base in the current properties, its private copy placed, for the caller to
// append.
CInsertEntity* DefineHatchBlock(CKorvexCADDoc& doc, const CEntityList& contents,
                                const CPoint2D& base, int& counter);
