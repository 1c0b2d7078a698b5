/*
 * Writes a solid as a DXF SOLID by filling the template's coordinate placeholders, where the first
 * letter picks the axis and the last digit the corner.
 */
#include "drawing/model/EntityDxf.h"
#include "drawing/model/SolidEntity.h"

namespace {
// clang-format off
const char* const kSolidTemplate[] = {
    KVX_DXF_ENTITY_HEAD("SOLID", "AcDbTrace"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "11\n", "\001X_COORD_2>\n", "21\n", "\001Y_COORD_2>\n", "31\n", "0.0\n",
    "12\n", "\001X_COORD_3>\n", "22\n", "\001Y_COORD_3>\n", "32\n", "0.0\n",
    "13\n", "\001X_COORD_4>\n", "23\n", "\001Y_COORD_4>\n", "33\n", "0.0\n",
    nullptr,
};
// clang-format on
} // namespace

int CSolidEntity::WriteDxf(CArchive& ar) const {
    // The DXF corner order runs in a Z: its third corner is our fourth.
    const CPoint2D* order[4] = {&corners[0], &corners[1], &corners[3], &corners[2]};
    return WriteDxfEntity(ar, *this, kSolidTemplate, [&](std::string_view name, CDxfExport& o) {
        // The length is tested first because substr and name[8] rely on it. X_COORD_3 passes, its
        // digit gives index 2, and order[2] is corners[3], whose x is written.
        if (name.size() != 9 || name.substr(1, 7) != "_COORD_" || name[8] < '1' || name[8] > '4')
            return false;
        const CPoint2D& p = *order[name[8] - '1'];
        if (name[0] == 'X')
            o.Double(p.x);
        else if (name[0] == 'Y')
            o.Double(p.y);
        else
            return false;
        return true;
    });
}
