#pragma once

#include "core/Archive.h"
#include "drawing/model/EllipseFrame.h"
#include "drawing/model/Entity.h"
#include "dxf/DxfTemplate.h"
#include "dxf/DxfValues.h"

#include <string_view>

// The placeholders every entity record shares: REFNUMBER, LAYER, LINE_TYPE,
// COLOR and LWEIGHT. False for any other name.
bool WriteDxfEntityCommon(const CEntity& e, std::string_view name, CDxfExport& out);

// Walks an entity template for the export the archive serves: the shared
// placeholders first, then the entity's own.
template <class Resolver>
int WriteDxfEntity(CArchive& ar, const CEntity& e, DxfTemplate lines, Resolver&& resolve) {
    CDxfExport& out = CDxfExport::Of(ar);
    // Every entity record takes exactly one handle, which is all a counting
    // pass needs to know.
    if (out.IsCounting()) {
        out.TakeHandle();
        return 1;
    }
    WriteDxfTemplate(out, lines, [&](std::string_view name, CDxfExport& o) {
        return WriteDxfEntityCommon(e, name, o) || resolve(name, o);
    });
    return 1;
}

// The common head of an entity template: entity name, handle, layer,
// linetype, colour, lineweight, subclass marker.
#define KVX_DXF_ENTITY_HEAD(entityName, subclass)                                                  \
    "0\n", entityName "\n", "5\n", "\001REFNUMBER>\n", "100\n", "AcDbEntity\n", "8\n",             \
        "\001LAYER>\n", "6\n", "\001LINE_TYPE>\n", "\001COLOR>\n", "\001LWEIGHT>\n", "100\n",      \
        subclass "\n"

// The ELLIPSE record, shared by full ellipses and every kind of arc.
extern const char* const kDxfEllipseTemplate[];
// Centre (X/Y_COORD_1), RADIUS, the major axis end relative to the centre
// (X/Y_COORD_2) and RATIO_1.
bool WriteDxfEllipseFrame(const CEllipseFrame& f, std::string_view name, CDxfExport& out);

class CArcEntity;
// An arc as ARC, or as ELLIPSE with its parameters.
int WriteDxfArcOrEllipse(CArchive& ar, const CArcEntity& arc, bool asEllipse);
