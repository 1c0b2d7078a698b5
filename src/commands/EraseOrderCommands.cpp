// Erase, Bring to Front and Send to Back: pick, then change the drawing order.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"

void RunEraseCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_ERASE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    do {
        if (!step.Next())
            return;
        doc->EraseSelected();
        FinishOperation(context);
    } while (!doc->GetEntities().IsEmpty());
}

void RunBringToFrontCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_TO_FRONT);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        // From the last entity back: each selected one goes on top, so their
        // order among themselves turns round.
        for (POSITION pos = doc->GetEntities().GetTailPosition(); pos;) {
            const POSITION at = pos;
            const CEntity* e = doc->GetEntities().GetPrev(pos);
            if (e->selected)
                doc->BringToFront(at);
        }
        FinishOperation(context);
    }
}

void RunSendToBackCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_TO_BACK);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        // Back from the last entity to the one that was first; each selected
        // one goes below all, so they keep their order among themselves.
        const POSITION first = doc->GetEntities().GetHeadPosition();
        for (POSITION pos = doc->GetEntities().GetTailPosition(); pos && pos != first;) {
            const POSITION at = pos;
            const CEntity* e = doc->GetEntities().GetPrev(pos);
            if (e->selected)
                doc->SendToBack(at);
        }
        FinishOperation(context);
    }
}
