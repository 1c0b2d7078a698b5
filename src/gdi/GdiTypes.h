#pragma once

#include "core/Types.h"

#include <cstdint>

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Raster operations of line drawing.
enum : int { R2_XORPEN = 7, R2_COPYPEN = 13 };
// Background modes of text and pattern output.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Block transfer operations.
enum : std::uint32_t { SRCCOPY = 0x00CC0020, SRCINVERT = 0x00660046 };

// A solid pen; the program only ever draws with width 1.
struct CPen {
    COLORREF color = 0;
    int width = 1;
    bool null = false;
};

// A solid brush, or an 8 by 8 monochrome pattern whose clear bits take the text
// colour and set bits the background colour.
struct CBrush {
    enum Kind { solid, pattern, hollow };
    Kind kind = solid;
    COLORREF color = 0;
    std::uint8_t rows[8] = {}; // pattern rows top to bottom, most significant bit leftmost
};
