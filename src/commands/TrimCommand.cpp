// Trim: cutting edges first (or every drawable entity), then each tapped
// object loses the part between the crossings nearest the tap.
#include "commands/EditCommands.h"
#include "commands/EditSupport.h"
#include "display/InputState.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

void RunTrimCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_TRIM);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CEdgeSet edges;
    if (!edges.Choose(context, IDS_TRIM_EDGES))
        return;
    for (;;) {
        CEntity* target = nullptr;
        CPoint2D at;
        if (PickOneEntity(context, IDS_TRIM_PICK, target, at) != Accepted)
            return;
        switch (TrimAt(*doc, edges, target, at)) {
        case EditOutcome::done:
            context.Preview().Repaint();
            break;
        case EditOutcome::nothing:
            context.Tell(LoadString(IDS_TRIM_NOTHING));
            break;
        case EditOutcome::cannot:
            context.Tell(LoadString(IDS_TRIM_CANNOT));
            break;
        }
    }
}
