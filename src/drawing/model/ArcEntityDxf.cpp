/*
 * Writes an arc to DXF as an ARC or an ELLIPSE record. WriteDxf chooses by ratio, and the shared
 * writer fills the chosen template through a callback that supplies the value for each placeholder
 * name.
 */
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EntityDxf.h"

namespace {
// clang-format off
const char* const kArcTemplate[] = {
    KVX_DXF_ENTITY_HEAD("ARC", "AcDbCircle"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "40\n", "\001RADIUS>\n",
    "100\n", "AcDbArc\n",
    "50\n", "\001START_ANGLE>\n",
    "51\n", "\001END_ANGLE>\n",
    nullptr,
};
// clang-format on
} // namespace

int WriteDxfArcOrEllipse(CArchive& ar, const CArcEntity& arc, bool asEllipse) {
    return WriteDxfEntity(ar, arc, asEllipse ? kDxfEllipseTemplate : kArcTemplate,
                          [&](std::string_view name, CDxfExport& o) {
                              // Frame values come first, the angles after. An arc from 0 to 90
                              // degrees with rotation 30 gives 30 and 120 as START_ANGLE and
                              // END_ANGLE; the radian names leave rotation out.
                              if (WriteDxfEllipseFrame(arc.Frame(), name, o))
                                  return true;
                              // A circle that was turned keeps its angles and
                              // counts the turn in rotation; ARC has no axis,
                              // so its angles are the drawn ones.
                              if (name == "START_ANGLE")
                                  o.Double(DxfDegrees(arc.startAngle + arc.rotation));
                              else if (name == "END_ANGLE")
                                  o.Double(DxfDegrees(arc.endAngle + arc.rotation));
                              else if (name == "START_ANGLE_RADIAN")
                                  o.Double(arc.startAngle);
                              else if (name == "END_ANGLE_RADIAN")
                                  o.Double(arc.endAngle);
                              else
                                  return false;
                              return true;
                          });
}

// ARC holds a single radius, so a ratio even slightly off 1 is written as an ellipse.
int CArcEntity::WriteDxf(CArchive& ar) const {
    return WriteDxfArcOrEllipse(ar, *this, ratio != 1.0);
}
