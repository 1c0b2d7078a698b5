#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CBitmap;

// One-pixel lines in copy mode set straight into a 32-bit bitmap, lighting
// exactly the pixels the painter's aliased thin-line rasteriser lights, inside
// clip (which lies within the bitmap).
void DrawThinLine(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT& a,
                  const POINT& b);
void DrawThinPolyline(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT* points,
                      int count);
