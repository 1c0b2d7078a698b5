#pragma once

#include "platform/core/NameMap.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

// Line spacing, as a multiple of the text height, before a font is loaded.
constexpr double kDefaultLineSpacing = static_cast<double>(1.6666666f);

// A named text style: a font and the defaults of the texts that use it.
class CTextStyle : public CObject {
public:
    CTextStyle() = default;
    CTextStyle(const CString& name, const CString& fontName, double height, double widthFactor,
               double obliqueAngle, bool upsideDown, bool backwards);
    // For entering a style from another drawing: no glyphs, spacing until loaded.
    CTextStyle(const CTextStyle& other);
    CTextStyle& operator=(const CTextStyle&) = delete;

    CString name;
    double height = 0.0;
    double lineSpacing = kDefaultLineSpacing;
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;
    int upsideDown = 0;
    int backwards = 0;
    int fileIndex = 0;
    CString fontName;
    int fontLoaded = 0;
};

// name -> style, owning its styles.
class CTextStyleTable : public CNameMap<CTextStyle> {
public:
    ~CTextStyleTable() override { DeleteAll(); }
    void DeleteAll();
};
