#pragma once

#include "FontDef.h"
#include "HersheyGlyph.h"
#include "VectorGlyph.h"

#include <vector>

// Turns Hershey glyphs into font-unit glyphs for one font.
class CFontBuilder {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 126;

    // sources[i] is the parsed content of fontDef.sources[i], whose n-th glyph sits at code 32 + n.
    // Throws std::runtime_error when a slot the fontDef needs is missing.
    static std::vector<CVectorGlyph> Build(const CFontDef& fontDef,
                                           const std::vector<std::vector<CHersheyGlyph>>& sources);

    // Scales so that capTop..baseLine (Hershey rows, y down) becomes 1..0 and the left bound
    // lands on x = 0.
    static CVectorGlyph Convert(const CHersheyGlyph& glyph, std::uint16_t code, int capTop,
                                int baseLine);
};
