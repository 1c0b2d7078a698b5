/*
 * Exports a circle or ellipse by handing WriteDxfEntity a template and a callback that supplies
 * the value for each named placeholder. The frame's own values come from WriteDxfEllipseFrame, and
 * WriteDxf adds the two end parameters that only the ellipse template names.
 */
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EntityDxf.h"

#include <cmath>

// clang-format off
const char* const kDxfCircleTemplate[] = {
    KVX_DXF_ENTITY_HEAD("CIRCLE", "AcDbCircle"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "40\n", "\001RADIUS>\n",
    nullptr,
};

const char* const kDxfEllipseTemplate[] = {
    KVX_DXF_ENTITY_HEAD("ELLIPSE", "AcDbEllipse"),
    "10\n", "\001X_COORD_1>\n", "20\n", "\001Y_COORD_1>\n", "30\n", "0.0\n",
    "11\n", "\001X_COORD_2>\n", "21\n", "\001Y_COORD_2>\n", "31\n", "0.0\n",
    "210\n", "0.0\n", "220\n", "0.0\n", "230\n", "1.0\n",
    "40\n", "\001RATIO_1>\n",
    "41\n", "\001START_ANGLE_RADIAN>\n",
    "42\n", "\001END_ANGLE_RADIAN>\n",
    nullptr,
};
// clang-format on

bool WriteDxfEllipseFrame(const CEllipseFrame& f, std::string_view name, CDxfExport& o) {
    // The second point is the major axis end as an offset from the centre, so the centre is not
    // added: radius 5 with a quarter turn gives about (0,5) wherever the ellipse lies.
    if (name == "X_COORD_1")
        o.Double(f.centre.x);
    else if (name == "Y_COORD_1")
        o.Double(f.centre.y);
    else if (name == "RADIUS")
        o.Double(f.radius);
    else if (name == "X_COORD_2")
        o.Double(f.radius * std::cos(f.rotation));
    else if (name == "Y_COORD_2")
        o.Double(f.radius * std::sin(f.rotation));
    else if (name == "RATIO_1")
        o.Double(f.ratio);
    else
        return false;
    // False is kept for names not handled here, which lets a caller go on to its own.
    return true;
}

int CEllipseEntity::WriteDxf(CArchive& ar) const {
    // The comparison is exact, so a ratio of 0.9999999 is still written as an ellipse. The circle
    // form carries no rotation.
    const bool circle = ratio == 1.0;
    return WriteDxfEntity(ar, *this, circle ? kDxfCircleTemplate : kDxfEllipseTemplate,
                          [&](std::string_view name, CDxfExport& o) {
                              if (WriteDxfEllipseFrame(Frame(), name, o))
                                  return true;
                              if (name == "START_ANGLE_RADIAN")
                                  o.Text("0.0\n");
                              else if (name == "END_ANGLE_RADIAN")
                                  o.Text("6.283185307179586\n");
                              else
                                  return false;
                              return true;
                          });
}
