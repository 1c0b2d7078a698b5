/*
 * Assembles one font's glyph list: a table of codes and glyph pointers is filled from the first
 * source, patched by the aliases, extended by the extras, and only then scaled to font units. The
 * pointers refer into the caller's sources and into a local vector, so neither may move its
 * elements before the conversion loop ends. A single cap height and base line, measured on the
 * reference glyph, serve the whole font and keep its glyphs in proportion to each other.
 */
#include "FontBuilder.h"

#include "HersheyParser.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The result refers into sources, which must outlive it. Code 65 picks index 65 - 32 = 33.
const CHersheyGlyph& Slot(const CFontDef& fontDef,
                          const std::vector<std::vector<CHersheyGlyph>>& sources, int source,
                          int code) {
    if (source < 0 || static_cast<size_t>(source) >= sources.size()) {
        throw std::runtime_error(fontDef.name + ": no source " + std::to_string(source));
    }
    const std::vector<CHersheyGlyph>& glyphs = sources[static_cast<size_t>(source)];
    const int index = code - CFontBuilder::kFirstCode;
    // The index stays signed until it is checked: code 31 gives -1, which a cast to size_t would
    // turn into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= glyphs.size()) {
        throw std::runtime_error(fontDef.name + ": " +
                                 fontDef.sources[static_cast<size_t>(source)] +
                                 " has no glyph for code " + std::to_string(code));
    }
    return glyphs[static_cast<size_t>(index)];
}

} // namespace

std::vector<CVectorGlyph>
CFontBuilder::Build(const CFontDef& fontDef,
                    const std::vector<std::vector<CHersheyGlyph>>& sources) {
    struct CEntry {
        std::uint16_t code;
        const CHersheyGlyph* glyph;
    };
    std::vector<CEntry> entries;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        entries.push_back({static_cast<std::uint16_t>(code), &Slot(fontDef, sources, 0, code)});
    }
    for (const CGlyphAlias& alias : fontDef.aliases) {
        // The cast keeps a position above 127 positive where char is signed.
        const CHersheyGlyph* glyph =
            &Slot(fontDef, sources, alias.source, static_cast<unsigned char>(alias.position));
        // A linear search lets a later alias override an earlier one for the same code.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const CEntry& e) { return e.code == alias.code; });
        if (it != entries.end()) {
            it->glyph = glyph;
        } else {
            entries.push_back({alias.code, glyph});
        }
    }

    std::vector<CHersheyGlyph> extraGlyphs;
    extraGlyphs.reserve(fontDef.extras.size()); // entries point into it
    for (const CExtraGlyph& extra : fontDef.extras) {
        std::vector<CHersheyGlyph> parsed = CHersheyParser::Parse(extra.record);
        if (parsed.size() != 1) {
            throw std::runtime_error(fontDef.name + ": extra glyph " + std::to_string(extra.code) +
                                     " is not a single record");
        }
        extraGlyphs.push_back(std::move(parsed.front()));
        // Appended without a search, unlike an alias, so the code must not be in the table yet.
        entries.push_back({extra.code, &extraGlyphs.back()});
    }

    // Looked up after aliases and extras, because a reference such as 0x0397 enters the table only
    // through an alias.
    auto ref = std::find_if(entries.begin(), entries.end(),
                            [&](const CEntry& e) { return e.code == fontDef.capReference; });
    if (ref == entries.end()) {
        throw std::runtime_error(fontDef.name + ": no glyph for the cap height reference");
    }
    // Rows grow downwards, so the top is the smallest y. A glyph without strokes leaves both start
    // values in place and fails the height test below.
    int capTop = std::numeric_limits<int>::max();
    int baseLine = std::numeric_limits<int>::min();
    for (const auto& stroke : ref->glyph->strokes) {
        for (const CHersheyPoint& p : stroke) {
            capTop = std::min(capTop, p.y);
            baseLine = std::max(baseLine, p.y);
        }
    }
    if (baseLine <= capTop) {
        throw std::runtime_error(fontDef.name + ": cap height reference glyph has no height");
    }

    std::vector<CVectorGlyph> glyphs;
    glyphs.reserve(entries.size());
    for (const CEntry& e : entries) {
        glyphs.push_back(Convert(*e.glyph, e.code, capTop, baseLine));
    }
    return glyphs;
}

CVectorGlyph CFontBuilder::Convert(const CHersheyGlyph& glyph, std::uint16_t code, int capTop,
                                   int baseLine) {
    // A double, so the divisions below are not integer ones. With capTop -12 and baseLine 9 the
    // height is 21: row -12 becomes 1, row 9 becomes 0 and a descender at row 16 becomes -1/3.
    const double capHeight = baseLine - capTop;
    auto fx = [&](int x) { return static_cast<float>((x - glyph.left) / capHeight); };
    auto fy = [&](int y) { return static_cast<float>((baseLine - y) / capHeight); };

    CVectorGlyph out;
    out.code = code;
    out.advance = fx(glyph.right);
    for (const auto& stroke : glyph.strokes) {
        // A lone point would be an invisible stroke; Hershey draws dots as small polygons.
        for (size_t i = 1; i < stroke.size(); ++i) {
            out.lines.push_back(
                {fx(stroke[i - 1].x), fy(stroke[i - 1].y), fx(stroke[i].x), fy(stroke[i].y)});
        }
    }
    return out;
}
