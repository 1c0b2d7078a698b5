#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Extra character code drawn by the glyph at an ASCII position of one of the sources.
struct CGlyphAlias {
    std::uint16_t code = 0;
    int source = 0;    // index into CFontDef::sources
    char position = 0; // ASCII code whose slot in that .jhf file holds the glyph
};

// Glyph given as a one-record .jhf text, for letters no source file has.
struct CExtraGlyph {
    std::uint16_t code = 0;
    std::string record;
};

// Recipe for one output font.
struct CFontDef {
    std::string name;                 // base name of the .kvxfnt file
    std::vector<std::string> sources; // .jhf files; sources[0] supplies codes 32..126
    std::vector<CGlyphAlias> aliases; // an alias of an existing code replaces its glyph
    std::vector<CExtraGlyph> extras;  // appended after the aliases
    std::uint16_t capReference = 'H'; // flat-topped capital giving cap height and base line
};
