#pragma once

#include "drawing/model/SnapSearch.h"
#include "gdi/GdiTypes.h"

class CDC;

// The marker at a caught snap point, a shape for each kind: a square for an
// end point, a triangle for a midpoint, a circle for a centre, a diamond for
// a quadrant, a cross for a crossing, a right angle for a perpendicular
// foot, a circle under a line for a tangent point, an hourglass for the
// nearest point and two squares for an insertion point. Drawn in XOR mode
// with the cursor, so drawing it again erases it.
void DrawSnapMarker(CDC& dc, POINT at, SnapMode kind);
// Half the marker's width and height in pixels, outline included.
inline constexpr int kSnapMarkerReach = 7;

// The string id of the kind's name, as the status line says it; 0 for none.
unsigned SnapKindName(SnapMode kind);
