/*
 * Builds and copies text styles and frees the table that owns them.
 */
#include "text/TextStyle.h"

CTextStyle::CTextStyle(const CString& name_, const CString& fontName_, double height_,
                       double widthFactor_, double obliqueAngle_, bool upsideDown_, bool backwards_)
    : name(name_), height(height_), widthFactor(widthFactor_), obliqueAngle(obliqueAngle_),
      upsideDown(upsideDown_ ? 1 : 0), backwards(backwards_ ? 1 : 0), fontName(fontName_) {}

// lineSpacing, fileIndex and fontLoaded are not copied and take their defaults, so the copy counts
// as not loaded even if other was.
CTextStyle::CTextStyle(const CTextStyle& other)
    : CObject(other), name(other.name), height(other.height), widthFactor(other.widthFactor),
      obliqueAngle(other.obliqueAngle), upsideDown(other.upsideDown), backwards(other.backwards),
      fontName(other.fontName) {}

// Also run by the destructor; emptying the map makes a second call harmless.
void CTextStyleTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        delete it.value();
    RemoveAll();
}
