#pragma once

#include "geometry/Box2D.h"

#include <cstddef>
#include <utility>

class CEntity;
class CEntityList;

// What a build of the spatial index learns of the list as a whole, found by
// a plain pass instead: batch work that draws the whole drawing needs these
// and no tree.
struct CListBounds {
    // The union of the finite snap boxes, leaving out the entities without one.
    CBox2D finite;
    // True when some entity has no finite box.
    bool unbounded = false;
    // The widest lineweight (mm) an entity gives itself or its parts at any depth.
    double widestLineweight = 0;

    // The union of every snap box; empty when some entity has none.
    CBox2D Bounds() const { return unbounded ? CBox2D() : finite; }
};

// Lists at least this long are scanned on several threads, for the kinds whose
// boxes come from their own numbers; the rest on the calling thread.
CListBounds ScanListBounds(const CEntityList& list, std::size_t shareFrom = 262144);

namespace kvx::index {
// The drawn box and the snap box, the snap box holding the drawn one.
std::pair<CBox2D, CBox2D> BoxesOf(const CEntity& e);
// A box the tree can hold: not empty, every side finite.
bool IsBounded(const CBox2D& b);
// Its own lineweight or its layer's, at any depth.
double WidestLineweight(const CEntity& e);
} // namespace kvx::index
