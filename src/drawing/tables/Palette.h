#pragma once

#include "core/Types.h"

// The 256 indexed colours in the DXF numbering; below 0 (by layer, by block)
// gives white.
COLORREF ColorIndexToRGB(int index);
