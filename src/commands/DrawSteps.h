#pragma once

#include "commands/CommandContext.h"
#include "commands/RubberBand.h"
#include "core/UserMessages.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/Entity.h"
#include "resources/StringTable.h"

// What the draw commands share: the stop message after which a step is asked
// again, the end of a step that makes an entity, and a step that tracks the
// pen with a preview.

inline void StopMessage(unsigned id) {
    AfxMessageBox(LoadString(id), MB_OK | MB_ICONSTOP);
}

// Adds an entity that its points make valid; refuses any other with the
// message and gives it up. True when added.
template <class Entity>
bool AddIfValid(CCommandContext& context, Entity* entity, unsigned refusalId) {
    if (entity->valid) {
        AddCreatedEntity(context, entity);
        return true;
    }
    delete entity;
    StopMessage(refusalId);
    return false;
}

// Asks with GetPoint until a result other than a pen move or leaving the
// view arrives, keeping the preview up to date.
template <class Band>
InputState TrackPoint(CPointInput& input, Band& band, const CPoint2D& base, const CPoint2D& def,
                      CPoint2D& out, unsigned promptId, unsigned helpId, int flags) {
    InputState state;
    do {
        state = input.GetPoint(base, def, out, promptId, helpId, flags);
        band.Update(state, out);
    } while (state == PenDown || state == Outside);
    band.Erase();
    return state;
}
