#pragma once

#include "geometry/CurveChain.h"

class CEntity;

// The path an entity draws as a chain of curves (src/geometry), and back:
// what the editing commands cut, grow, offset and stretch. A line is one
// segment, an arc one arc (elliptical arcs with their frame), a circle or an
// ellipse one closed arc, a polyline its segments in path order with their
// widths (an arc segment walked clockwise where the path runs that way) and
// its closed mark. False for every other kind.
bool EntityChain(const CEntity& e, CCurveChain& out);

// A new entity shaped as chain, with like's layer, colour, linetype and
// lineweight: a polyline when like is one or the chain has several pieces,
// otherwise a line, an arc (an elliptical arc when like was an ellipse or an
// elliptical arc and the frame is not a circle's), a circle or an ellipse.
// Null for an empty chain. The caller owns it.
CEntity* EntityFromChain(const CEntity& like, const CCurveChain& chain);

// e reflected in the line through a and b, exactly for lines, arcs, circles,
// ellipses, polylines and solids; texts and block references through their
// own rotation and scaling. keepTextReadable: a text's insertion point is
// reflected and the text itself stays as it reads.
void MirrorEntity(CEntity& e, const CPoint2D& a, const CPoint2D& b, bool keepTextReadable);
