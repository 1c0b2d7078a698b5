// Mirror: the selection reflected in a line by two points, the originals
// kept or erased.
#include "commands/EditCommands.h"
#include "commands/ModifySupport.h"
#include "core/UserMessages.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

void RunMirrorCommand(CCommandContext& context, const CEditOptions& options) {
    CCommandScope scope(context, ID_MODIFY_MIRROR);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // MirrorEntity is told whether text stays readable, the opposite of the mirrorText option.
    const bool readable = !options.mirrorText;
    CSelectionStep step(context);
    while (step.Next()) {
        CPoint2D first;
        if (context.Input().GetPointNoBase(first, IDS_MIRROR_FIRST, IDS_MIRROR_FIRST_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        // The mirrored copies follow the pen beside the highlighted originals.
        CGroupPreview group(context.Preview());
        CPoint2D second;
        for (bool asking = true; asking;) {
            const InputState state = context.Input().GetPoint(
                first, first, second, IDS_MIRROR_SECOND, IDS_MIRROR_SECOND_HELP, NoDefault);
            // The last image goes before the answer is looked at, so each way out of this step,
            // returns included, leaves no preview on the screen.
            group.ErasePass();
            if (state == PenDown) {
                // Two equal points give no mirror line, so nothing is drawn until the pen moves
                // away from the first.
                if (second == first)
                    continue;
                // Copied afresh from the originals on each move; mirroring the previous copies
                // again would pile one reflection on another.
                group.CopyFrom(doc->m_selection, false);
                for (CEntity* e : group.Entities())
                    MirrorEntity(*e, first, second, readable);
                group.DrawPass();
            } else if (state == Outside) {
                continue;
            } else if (state == Accepted) {
                if (second == first) {
                    context.Tell(LoadString(IDS_MIRROR_SAME_POINT));
                    continue;
                }
                asking = false;
            } else {
                return;
            }
        }
        const int answer = AfxMessageBox(LoadString(IDS_MIRROR_ERASE), MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            for (CEntity* e : context.Selection())
                doc->ChangeEntity(e, [&](CEntity& x) { MirrorEntity(x, first, second, readable); });
        } else if (answer == IDNO) {
            // The copies are gathered first and appended afterwards, so the drawing does not grow
            // while the selection is being walked.
            std::vector<CEntity*> copies;
            for (const CEntity* e : context.Selection())
                if (CEntity* copy = CloneEntity(*e)) {
                    // The clone comes from a selected entity and must not enter the drawing as
                    // selected.
                    copy->selected = false;
                    MirrorEntity(*copy, first, second, readable);
                    copies.push_back(copy);
                }
            for (CEntity* copy : copies)
                doc->AppendEntity(copy);
        } else {
            // An answer that is neither Yes nor No, such as the 0 of a box that could not be
            // shown, ends the command with the entities unchanged.
            return;
        }
        FinishOperation(context);
    }
}
