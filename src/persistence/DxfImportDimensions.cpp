/*
 * Redraws the file's dimensions from their definition points instead of using a ready-made
 * picture. Header variables first shape a common style; Dimension then measures the points, builds
 * a picture in that style and turns it into entities. These go into a new block with a generated
 * name, and the caller receives a reference to it, or null when the dimension cannot be drawn.
 */
#include "drawing/dimension/DimensionBuilder.h"
#include "drawing/dimension/DimensionEntities.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "geometry/Geometry.h"
#include "persistence/DxfImporter.h"
#include "persistence/DxfPlane.h"
#include "persistence/DxfTextDecoding.h"

#include <cmath>

namespace kvx::dxfimport {

// The six fields set here are the ones ReadDimensionVariable can replace.
CDimensionStyle DxfDefaultDimensionStyle() {
    CDimensionStyle s;
    s.textHeight = 0.18;
    s.arrowSize = 0.18;
    s.extensionOffset = 0.0625;
    s.extensionOvershoot = 0.18;
    s.decimals = 4;
    s.scale = 1;
    return s;
}

// Receives header variables of any name and ignores those it does not know. Negative or non-finite
// values, and more than 8 decimals, leave the style unchanged.
void CImporter::ReadDimensionVariable(std::string_view variable, double value) {
    if (!std::isfinite(value) || value < 0)
        return;
    CDimensionStyle& s = m_dimStyle;
    if (variable == "$DIMSCALE")
        // 0 scales to the viewport, which model space has not: as 1.
        s.scale = value > 0 ? value : 1;
    else if (variable == "$DIMTXT")
        s.textHeight = value;
    else if (variable == "$DIMASZ")
        s.arrowSize = value;
    else if (variable == "$DIMEXO")
        s.extensionOffset = value;
    else if (variable == "$DIMEXE")
        s.extensionOvershoot = value;
    else if (variable == "$DIMDEC" && value <= 8)
        s.decimals = static_cast<int>(value);
}

CEntity* CImporter::Dimension(const CRecord& r, const Props& p) {
    CDimensionTextChoice text;
    // "<>" or nothing is the measured value.
    if (const std::string_view typed = r.Text(1); !typed.empty())
        text.typed = DecodeText(typed, true);
    // Group 70 mixes the kind, in its low three bits, with flags above them: 160 is kind 0 with
    // the 128 flag set, a linear dimension whose text has its own place.
    if (r.Int(70) & 128) {
        text.at = r.Point(11);
        text.atMiddle = true;
        if (!Finite(*text.at))
            return nullptr;
    }
    const CPoint2D p10 = r.Point(10), p13 = r.Point(13), p14 = r.Point(14), p15 = r.Point(15),
                   p16 = r.Point(16);
    for (const CPoint2D& q : {p10, p13, p14, p15, p16})
        if (!Finite(q))
            return nullptr;
    CDimensionPicture picture;
    switch (r.Int(70) & 7) {
    case 0: {
        // Group 50 is in degrees, so 90 becomes about 1.571.
        const double angle = r.Real(50) * kPi / 180;
        if (!std::isfinite(angle))
            return nullptr;
        picture = LinearDimension(p13, p14, p10, angle, m_dimStyle, text);
        break;
    }
    case 1:
        // The measuring direction runs from one point to the other, so coinciding points give
        // none.
        if (p13 == p14)
            return nullptr;
        picture = LinearDimension(p13, p14, p10, AngleOf(p13, p14), m_dimStyle, text);
        break;
    case 2:
        // When the lines yield no angle the picture stays empty, and the check after the switch
        // returns null.
        if (const auto angle = AngleOfLines(p13, p14, p10, p15, p16))
            picture = AngularDimension(*angle, p16, m_dimStyle, text);
        break;
    case 3:
        // A diameter is given by two opposite points of the circle: (0, 0) and (10, 0) put the
        // centre at (5, 0). For a radius, p10 is the centre itself.
        picture = RadialDimension(Lerp(p10, p15, 0.5), p15, true, m_dimStyle, text);
        break;
    case 4:
        picture = RadialDimension(p10, p15, false, m_dimStyle, text);
        break;
    case 5:
        if (const auto angle = AngleOfRays(p15, p13, p14, p10))
            picture = AngularDimension(*angle, p10, m_dimStyle, text);
        break;
    default: // ordinate
        return nullptr;
    }
    if (picture.IsEmpty())
        return nullptr;
    CEntityList entities(true);
    AppendDimensionEntities(picture, m_blank, StyleNamed(""), entities);
    for (CEntity* e : entities) {
        Apply(*e, p);
        // Finite input can still overflow while the picture is built. An empty box is accepted, an
        // infinite one rejects the whole dimension before any block is created.
        const CBox2D box = e->GetExtents();
        if (!box.IsEmpty() && !box.IsFinite())
            return nullptr;
    }
    const CString name =
        m_doc.MakeUniqueBlockName(CString(kDimensionBlockPrefix), m_dimensionCounter);
    m_doc.m_blocks.CreateBlock(name, entities, CPoint2D(0, 0), CPoint2D(0, 0));
    // The entities already lie at their drawing coordinates, so the reference sits at the origin
    // with scale 1 and no rotation.
    return new CInsertEntity(m_blank, name, CPoint2D(0, 0), 1, 1, 0);
}

} // namespace kvx::dxfimport
