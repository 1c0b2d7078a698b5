// Move and Copy: a base point, then a second point with the group following
// the pen.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

void RunMoveCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_MOVE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        CGroupPreview group(context.Preview());
        // The preview works on copies, so the drawing's own entities stay where they are until a
        // point is accepted.
        group.CopyFrom(doc->m_selection, false);
        group.ShowInPlace();
        CPoint2D base;
        if (context.Input().GetPointNoBase(base, IDS_MOVE_BASE, IDS_MOVE_BASE_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        // Holds how far the preview group now stands from its original place. With base (10,10)
        // and the pen at (13,14) it is (3,4); when the pen goes to (11,10), the group is first
        // moved back by (3,4) and then forward by (1,0).
        CPoint2D offset(0, 0);
        const bool again = DragSelection(
            context, group, base, IDS_MOVE_SECOND, IDS_MOVE_SECOND_HELP, NoDefault,
            [&] {
                group.Entities().TranslateBackAll(offset);
                // Unplacing runs after each answer, even when the pen was outside and nothing was
                // placed since. Without the reset the group would be moved back twice.
                offset = CPoint2D(0, 0);
            },
            [&](const CPoint2D& p) {
                offset = p - base;
                group.Entities().TranslateAll(offset);
            },
            [&](CEntity& e, const CPoint2D& p) { e.Translate(p - base); });
        if (!again)
            return;
    }
}

void RunCopyCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_COPY);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        CPoint2D base;
        if (context.Input().GetPointNoBase(base, IDS_MOVE_BASE, IDS_MOVE_BASE_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        CGroupPreview groupA(context.Preview());
        groupA.CopyFrom(doc->m_selection, false);
        groupA.ShowInPlace();
        // From here on groupA is the only source of the copies, which is why it had to be filled
        // before the selection is cleared.
        doc->ClearSelection();
        // The copy at the pen, empty until the pen moves.
        CGroupPreview groupB(context.Preview());
        for (;;) {
            CPoint2D p;
            const InputState state =
                context.Input().GetPoint(base, base, p, IDS_COPY_SECOND, IDS_MOVE_SECOND_HELP, 0);
            groupB.ErasePass();
            if (state == PenDown) {
                // Starts from groupA each time, so offsets do not add up: from base (0,0), the
                // points (5,0) and (10,0) give copies 5 and 10 away from the original.
                groupB.CopyFrom(groupA.Entities(), false);
                groupB.Entities().TranslateAll(p - base);
                groupB.DrawPass();
            } else if (state == Accepted) {
                groupB.CopyFrom(groupA.Entities(), false);
                groupB.Entities().TranslateAll(p - base);
                // Each entity leaves groupB before the drawing takes it, so the two lists never
                // hold it together. The erase pass above has already reset the count of shown
                // entities, so the emptied group has nothing left to erase.
                while (CEntity* e = groupB.Entities().RemoveHead())
                    doc->AppendEntity(e);
                context.Preview().Repaint();
            } else if (state == Outside) {
                // The pen left: the copy at it is gone, the same second point is asked again.
            } else if (state == DefaultTaken) {
                // Goes back to the selection step, which ends the command if the entities were
                // selected beforehand.
                break;
            } else {
                return;
            }
        }
    }
}
