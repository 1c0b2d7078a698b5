#pragma once

#include "VectorGlyph.h"

#include <ostream>
#include <vector>

// Writes the .kvxfnt layout: little-endian uint16 glyph count and float line spacing, then per
// glyph: uint16 code, float advance, 4 unused bytes, uint16 line count and the lines as 4 floats,
// uint16 arc count and the arcs as 5 floats.
class CFontFileWriter {
public:
    static constexpr float kLineSpacing = 1.6666666f;

    // Throws std::runtime_error when a count does not fit 16 bits or the stream fails.
    static void Write(std::ostream& out, float lineSpacing,
                      const std::vector<CVectorGlyph>& glyphs);
};
