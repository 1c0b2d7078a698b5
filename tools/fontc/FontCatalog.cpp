#include "FontCatalog.h"

#include <array>
#include <cstdint>

namespace {

// greeks.jhf holds the 24 Greek letters in alphabetical order in the slots A..X and a..x
// (so C is Gamma and G is Eta, not a transliteration); Y, Z, y and z are blank.
constexpr std::array<std::uint16_t, 24> kGreekCapitals = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, // Alpha Beta Gamma Delta Epsilon Zeta
    0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, // Eta Theta Iota Kappa Lambda Mu
    0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0x03A3, // Nu Xi Omicron Pi Rho Sigma
    0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, // Tau Upsilon Phi Chi Psi Omega
};

CFontDef Greek() {
    CFontDef fontDef;
    fontDef.name = "GREEKS";
    fontDef.sources = {"greeks.jhf"};
    fontDef.capReference = 0x0397; // Eta
    for (size_t i = 0; i < kGreekCapitals.size(); ++i) {
        const char offset = static_cast<char>(i);
        fontDef.aliases.push_back({kGreekCapitals[i], 0, static_cast<char>('A' + offset)});
        fontDef.aliases.push_back({static_cast<std::uint16_t>(kGreekCapitals[i] + 0x20), 0,
                                   static_cast<char>('a' + offset)});
    }
    // Theta and Upsilon are drawn in their symbol forms, so those codes share the glyphs; the
    // final sigma has no glyph of its own and falls back to the medial one.
    fontDef.aliases.push_back({0x03D1, 0, 'h'}); // theta symbol
    fontDef.aliases.push_back({0x03D2, 0, 'T'}); // Upsilon with hook
    fontDef.aliases.push_back({0x03C2, 0, 'r'}); // final sigma
    return fontDef;
}

// cyrilc_1.jhf holds the first 26 letters of the Russian alphabet, А to Щ, in the slots A..Z
// and a..z. The remaining six (Ъ Ы Ь Э Ю Я) come from cyrillic.jhf, which shares the same
// glyph designs but scatters the letters over a phonetic keyboard layout. Neither file has a
// small э (cyrillic.jhf repeats the capital in its slot), so it is drawn here: the small с
// mirrored, with a bar at mid x-height.
struct CCyrillicExtra {
    std::uint16_t code;
    char position; // slot in cyrillic.jhf
};

constexpr std::array<CCyrillicExtra, 11> kCyrillicExtras = {{
    {0x042A, ']'}, // Ъ
    {0x042B, '$'}, // Ы
    {0x042C, '_'}, // Ь
    {0x042D, 'C'}, // Э
    {0x042E, 'U'}, // Ю
    {0x042F, '^'}, // Я
    {0x044A, '|'}, // ъ
    {0x044B, '&'}, // ы
    {0x044C, '~'}, // ь
    {0x044E, 'u'}, // ю
    {0x044F, '}'}, // я
}};

CFontDef Cyrillic() {
    CFontDef fontDef;
    fontDef.name = "CYRILLIC";
    fontDef.sources = {"cyrilc_1.jhf", "cyrillic.jhf"};
    fontDef.capReference = 0x041D; // Н
    for (int i = 0; i < 26; ++i) {
        const char offset = static_cast<char>(i);
        fontDef.aliases.push_back(
            {static_cast<std::uint16_t>(0x0410 + i), 0, static_cast<char>('A' + offset)});
        fontDef.aliases.push_back(
            {static_cast<std::uint16_t>(0x0430 + i), 0, static_cast<char>('a' + offset)});
    }
    for (const CCyrillicExtra& extra : kCyrillicExtras) {
        fontDef.aliases.push_back({extra.code, 1, extra.position});
    }
    fontDef.extras.push_back(
        {0x044D, " 2930 31H[LPMQLRKQKPMNOMRMUNWPXSXUWXUZR[P[MZKX RRMTNVPWSWUVXTZR[ RPTXT"});
    // cyrilc_1.jhf repeats the semicolon in the double-quote slot.
    fontDef.aliases.push_back({'"', 1, '"'});
    return fontDef;
}

CFontDef Plain(const char* name, const char* source) {
    CFontDef fontDef;
    fontDef.name = name;
    fontDef.sources = {source};
    return fontDef;
}

} // namespace

std::vector<CFontDef> CFontCatalog::BuiltIn() {
    return {
        Plain("TXT", "rowmans.jhf"),
        Plain("ROMANS", "rowmans.jhf"),
        Plain("ROMAND", "rowmand.jhf"),
        Plain("ROMANT", "rowmant.jhf"),
        // Debian ships no italicc/italict; timesi.jhf is the closest serif italic there is.
        Plain("ITALIC", "timesi.jhf"),
        Plain("SCRIPTS", "scripts.jhf"),
        Greek(),
        Cyrillic(),
    };
}
