// Delete and Select All: the selection made while no command runs.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/Preview.h"
#include "drawing/document/BoxSelection.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"

void RunDeleteCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_EDIT_CLEAR);
    CKorvexCADDoc* doc = context.Document();
    if (!doc || context.Selection().IsEmpty())
        return;
    doc->EraseSelected();
    FinishOperation(context);
}

// Without the bracket, which would deselect everything as it closes.
void RunSelectAllCommand(CCommandContext& context) {
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    for (CEntity* e : doc->GetEntities())
        if (!e->selected && IsSelectable(*e))
            doc->SelectEntity(e);
    context.Preview().Repaint();
}
