/*
 * Maps a numeric type code to a new, default-constructed entity, and builds cloning on top of
 * that. A clone asks its source for the code, creates an empty object of that class and lets the
 * object's own CopyFrom fill it. A class that is absent from the switch can therefore be neither
 * created nor cloned.
 */
#include "drawing/model/Entity.h"

#include "core/UserMessages.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"

#include <new>

CEntity* CreateEntity(unsigned code) {
    try {
        switch (code) {
        // Entity classes register their codes here as they are added; 6 is unused.
        case kEntityLine:
            return new CLineEntity;
        case kEntityEllipse:
            return new CEllipseEntity;
        case kEntityArc:
            return new CArcEntity;
        case kEntitySolid:
            return new CSolidEntity;
        case kEntityInsert:
            return new CInsertEntity;
        case kEntityEllipticalArc:
            return new CEllipticalArcEntity;
        case kEntityPolyline:
            return new CPolylineEntity;
        case kEntityPolylineSegment:
            return new CPolylineSegment;
        case kEntityPolylineArcSegment:
            return new CPolylineArcSegment;
        case kEntityText:
            return new CTextEntity;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory gives null without a message, unlike an unknown code, which
        // reaches the message box below.
        return nullptr;
    }
    AfxMessageBox(CString::Formatted("Undetermined element code: %d", code), MB_OK);
    return nullptr;
}

CEntity* CloneEntity(const CEntity& e) {
    // The static type is just CEntity, so the virtual type code is what selects the class of the
    // copy.
    CEntity* copy = CreateEntity(static_cast<unsigned>(e.GetTypeCode()));
    if (copy)
        copy->CopyFrom(e);
    return copy;
}
