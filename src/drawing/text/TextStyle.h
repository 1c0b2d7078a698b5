#pragma once

#include "core/NameMap.h"
#include "core/Object.h"
#include "core/String.h"
#include "drawing/text/Glyph.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// Line spacing, as a multiple of the text height, before a font is loaded: a
// double, not the single-precision value a font file's header would give.
constexpr double kDefaultLineSpacing = 1.6666666;

// A named text style: a font and the defaults of the texts that use it. The
// font is read the first time one of its glyphs is needed.
class CTextStyle : public CObject {
public:
    CTextStyle() = default;
    CTextStyle(const CString& name, const CString& fontName, double height, double widthFactor,
               double obliqueAngle, bool upsideDown, bool backwards);
    // For entering a style from another drawing: no glyphs, spacing until loaded.
    CTextStyle(const CTextStyle& other);
    // Takes the other style's settings; the glyphs stay when the font is the same.
    CTextStyle& operator=(const CTextStyle& other);

    // A name differing only in case keeps the loaded glyphs.
    void SetFontName(const CString& newName);
    void UnloadFont();
    // Reads FONTS/<fontName>.kvxfnt beside the program once. A font that is
    // not there (or cannot be opened) is not looked for again until the font
    // name changes; another drawing has styles of its own, which look afresh.
    void LoadFont();
    // The glyph of a code, else the "?" glyph, else null.
    const CGlyph* GetGlyph(std::uint16_t code);

    CString name;
    double height = 0.0;
    double lineSpacing = kDefaultLineSpacing;
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;
    int upsideDown = 0;
    int backwards = 0;
    std::unordered_map<std::uint16_t, std::unique_ptr<CGlyph>> glyphs;
    int fileIndex = 0;
    CString fontName;
    int fontLoaded = 0;

private:
    void ReadFont(const std::vector<std::uint8_t>& bytes);

    bool m_fontMissing = false;
};

// name -> style, owning its styles.
class CTextStyleTable : public CNameMap<CTextStyle> {
public:
    ~CTextStyleTable() override { DeleteAll(); }
    void DeleteAll();
};
