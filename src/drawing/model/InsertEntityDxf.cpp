/*
 * Writes a block reference as a DXF INSERT record from a template in which plain strings go with
 * the group codes and entries starting with \001 name the fields that the callback fills in.
 */
#include "drawing/model/EntityDxf.h"
#include "drawing/model/InsertEntity.h"

namespace {
// clang-format off
const char* const kInsertTemplate[] = {
    KVX_DXF_ENTITY_HEAD("INSERT", "AcDbBlockReference"),
    "2\n", "\001BLOCK_NAME>\n",
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "41\n", "\001BLOCK_X_SCALE>\n",
    "42\n", "\001BLOCK_Y_SCALE>\n",
    "50\n", "\001ROTATION>\n",
    nullptr,
};
// clang-format on
} // namespace

// The private copy is not written: the definition is in the blocks section.
int CInsertEntity::WriteDxf(CArchive& ar) const {
    // Names are matched by their text, so a field added to the template needs a branch here with
    // the same spelling.
    return WriteDxfEntity(ar, *this, kInsertTemplate, [&](std::string_view name, CDxfExport& o) {
        if (name == "BLOCK_NAME")
            o.TableName(DxfTable::Block, blockName);
        else if (name == "X_COORD_1")
            o.Double(insertionPoint.x);
        else if (name == "Y_COORD_1")
            o.Double(insertionPoint.y);
        else if (name == "BLOCK_X_SCALE")
            o.Double(xScale);
        else if (name == "BLOCK_Y_SCALE")
            o.Double(yScale);
        else if (name == "ROTATION")
            o.Double(DxfDegrees(rotation));
        else
            return false;
        // True means the value has been written; false hands an unknown name back to
        // WriteDxfEntity.
        return true;
    });
}
