#pragma once

#include "commands/CommandContext.h"
#include "core/String.h"
#include "display/InputState.h"
#include "geometry/Point2D.h"

#include <vector>

class CEntity;
class CKorvexCADDoc;

// What Fillet, Chamfer, Break, Explode, Array and the inquiries share: the
// values they ask for, the entities they put in another's place, and the
// numbers they tell.

// An entity picked (PickOneEntity, EditSupport.h) and the point it was
// picked at.
struct CPicked {
    CEntity* entity = nullptr;
    CPoint2D at;
};

// A distance asked from base, the prompt showing the current value (which
// the default keeps): typed or the distance to the point given. False when
// the request ended otherwise.
bool AskDistance(CCommandContext& context, const CPoint2D& base, unsigned promptId, unsigned helpId,
                 double& value);
// A whole number from 1 to most, asked as a distance is; anything else is
// told and asked again.
bool AskCount(CCommandContext& context, const CPoint2D& base, unsigned promptId, int most,
              int& value);

// Puts the entities where old stands, in their order, and destroys old; with
// none, old just goes.
void ReplaceEntity(CKorvexCADDoc& doc, CEntity* old, const std::vector<CEntity*>& by);

// A value as the command line tells it: to a millionth, a full stop as the
// decimal mark.
CString ToldNumber(double v);
// A line told on the command line and shown on the status line.
void TellResult(CCommandContext& context, const CString& line);
