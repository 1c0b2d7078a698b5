/*
 * Maps an entity's type code to the string id of its kind, with circles and ellipses sharing one
 * code.
 */
#include "commands/EntityKindName.h"

#include "drawing/model/EllipseEntity.h"
#include "drawing/model/Entity.h"
#include "resources/StringTable.h"

unsigned EntityKindName(const CEntity& e) {
    switch (e.GetTypeCode()) {
    case kEntityLine:
        return IDS_KIND_LINE;
    case kEntityEllipse:
        // The comparison is exact: a ratio of 0.999 is still named an ellipse.
        return e.AsCircle()->ratio == 1.0 ? IDS_KIND_CIRCLE : IDS_KIND_ELLIPSE;
    case kEntityArc:
        return IDS_KIND_ARC;
    case kEntityEllipticalArc:
        return IDS_KIND_ELLIPTICAL_ARC;
    case kEntityText:
        return IDS_KIND_TEXT;
    case kEntitySolid:
        return IDS_KIND_SOLID;
    case kEntityPolyline:
        return IDS_KIND_POLYLINE;
    // Every code without a case of its own is named as a block reference.
    default:
        return IDS_KIND_INSERT;
    }
}
