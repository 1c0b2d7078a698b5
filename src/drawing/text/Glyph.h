#pragma once

#include <cstdint>
#include <vector>

// A straight stroke of a glyph, in font units.
struct CGlyphLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A counter-clockwise circular stroke of a glyph, in font units and radians;
// endAngle > startAngle once loaded.
struct CGlyphArc {
    float cx = 0, cy = 0, r = 0, startAngle = 0, endAngle = 0;
};

// One character of a stroke font. Font units are scaled so that 1 unit in y is
// the text height.
class CGlyph {
public:
    std::uint16_t code = 0;
    float advance = 0;
    std::vector<CGlyphLine> lines;
    std::vector<CGlyphArc> arcs;
};
