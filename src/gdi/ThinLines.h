#pragma once

#include "gdi/GdiTypes.h"

#include <cstdint>

class CBitmap;

// One-pixel lines in copy mode set straight into a 32-bit bitmap, lighting
// exactly the pixels the painter's aliased thin-line rasteriser lights, inside
// clip (which lies within the bitmap). Under, only pixels with a clear top
// byte (set by nothing yet) are set, for drawing back to front.
void DrawThinLine(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT& a,
                  const POINT& b, bool under = false);
void DrawThinPolyline(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT* points,
                      int count, bool under = false);
// A polyline of which only some stretches are given, each counts[i] points
// long: between two of them, and before the first when outsideBefore, it runs
// wholly outside ThinLineWindow, where its pieces set no pixel and only make
// the next piece forget the last pixel. The pixels are those of the whole
// polyline. closing is the whole polyline's last piece (two points) when it
// ends where it starts, else null.
void DrawThinPolylineStretches(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel,
                               const POINT* points, const int* counts, int stretches,
                               bool outsideBefore, const POINT* closing, bool under = false);
// The pixel window outside which pieces are cut away whole (right and bottom
// included).
RECT ThinLineWindow(const CBitmap& bitmap);
