/*
 * Writes a line as a DXF LINE record, with a callback filling in the named coordinates of a fixed
 * template.
 */
#include "drawing/model/EntityDxf.h"
#include "drawing/model/LineEntity.h"

namespace {
// clang-format off
const char* const kLineTemplate[] = {
    KVX_DXF_ENTITY_HEAD("LINE", "AcDbLine"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "11\n", "\001X_COORD_2>\n", "21\n", "\001Y_COORD_2>\n", "31\n", "0.0\n",
    nullptr,
};
// clang-format on
} // namespace

int CLineEntity::WriteDxf(CArchive& ar) const {
    // The third coordinates are the literal 0.0 in the template, so the callback is not asked for
    // them.
    return WriteDxfEntity(ar, *this, kLineTemplate, [&](std::string_view name, CDxfExport& o) {
        if (name == "X_COORD_1")
            o.Double(start.x);
        else if (name == "Y_COORD_1")
            o.Double(start.y);
        else if (name == "X_COORD_2")
            o.Double(end.x);
        else if (name == "Y_COORD_2")
            o.Double(end.y);
        else
            return false;
        // Only names handled above report true; the rest go back to WriteDxfEntity.
        return true;
    });
}
