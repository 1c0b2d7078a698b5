/*
 * Writes a text entity in DXF form from a null-terminated table of group codes and values, where
 * entries led by \001 are placeholders and the rest is literal text.
 */
#include "drawing/model/EntityDxf.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"

#include <cmath>

namespace {
// clang-format off
const char* const kTextTemplate[] = {
    KVX_DXF_ENTITY_HEAD("TEXT", "AcDbText"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "40\n", "\001TEXT_HEIGHT>\n",
    "41\n", "\001TEXT_WIDTH_FACTOR>\n",
    "1\n", "\001TEXT_CONTENT>\n",
    "50\n", "\001TEXT_ROTATION_ANGLE>\n",
    "51\n", "\001TEXT_OBLIQUE_ANGLE>\n",
    "7\n", "\001STYLE_NAME>\n",
    "71\n", "\001TEXT_GENERATION_FLAGS>\n",
    "100\n", "AcDbText\n",
    nullptr,
};
// clang-format on
} // namespace

// The callback gets a placeholder's name and writes the matching field; false means the name is
// not one it handles. A placeholder added to the table needs a branch here with the same spelling.
// Height and width factor lose their sign, so -2.5 goes out as 2.5, and a text without a style is
// given the name STANDARD.
int CTextEntity::WriteDxf(CArchive& ar) const {
    return WriteDxfEntity(ar, *this, kTextTemplate, [&](std::string_view name, CDxfExport& o) {
        if (name == "X_COORD_1")
            o.Double(insertionPoint.x);
        else if (name == "Y_COORD_1")
            o.Double(insertionPoint.y);
        else if (name == "TEXT_HEIGHT")
            o.Double(std::fabs(height));
        else if (name == "TEXT_WIDTH_FACTOR")
            o.Double(std::fabs(widthFactor));
        else if (name == "TEXT_CONTENT")
            o.Name(text, false);
        else if (name == "TEXT_ROTATION_ANGLE")
            o.Double(DxfDegrees(rotation));
        else if (name == "TEXT_OBLIQUE_ANGLE")
            o.Double(DxfDegrees(obliqueAngle));
        else if (name == "STYLE_NAME")
            o.TableName(DxfTable::Style, style ? style->name : CString(u"STANDARD"));
        else if (name == "TEXT_GENERATION_FLAGS")
            o.Int(generationFlags);
        else
            return false;
        return true;
    });
}
