#pragma once

#include "gdi/GdiTypes.h"

class CBitmap;
class CDrawingSettings;
class CRenderContext;

// Builds the dot grid of a pass as a monochrome bitmap of the client size, one
// set bit per dot inside the limits and the visible window. Returns the number
// of dots, or 0 with the bitmap left empty when the grid is off, its spacing is
// 0 or negative, or its dots would be 2 pixels apart or less.
int BuildDotGrid(const CRenderContext& rc, const CDrawingSettings& settings, const RECT& client,
                 CBitmap& grid);
