// Extend: boundary edges first (or every drawable entity), then each tapped
// object grows at the end nearest the tap to the nearest edge ahead.
#include "commands/EditCommands.h"
#include "commands/EditSupport.h"
#include "display/InputState.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

void RunExtendCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_EXTEND);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CEdgeSet edges;
    if (!edges.Choose(context, IDS_EXTEND_EDGES))
        return;
    for (;;) {
        CEntity* target = nullptr;
        CPoint2D at;
        if (PickOneEntity(context, IDS_EXTEND_PICK, target, at) != Accepted)
            return;
        switch (ExtendAt(*doc, edges, target, at)) {
        case EditOutcome::done:
            context.Preview().Repaint();
            break;
        case EditOutcome::nothing:
            context.Tell(LoadString(IDS_EXTEND_NOTHING));
            break;
        case EditOutcome::cannot:
            context.Tell(LoadString(IDS_EXTEND_CANNOT));
            break;
        }
    }
}
