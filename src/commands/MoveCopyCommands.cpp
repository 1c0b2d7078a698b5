// Move and Copy: a base point, then a second point with the group following
// the pen.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/view/InputState.h"
#include "display/view/KorvexCADView.h"
#include "document/KorvexCADDoc.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

void RunMoveCommand(CKorvexCADView& view) {
    CModifyBracket bracket(view, ID_MODIFY_MOVE);
    CKorvexCADDoc* doc = view.GetDocument();
    if (!doc)
        return;
    while (PickSelection(view)) {
        CGroupPreview group(view);
        group.CopyFrom(doc->m_selection, false);
        group.ShowInPlace();
        CPoint2D base;
        if (view.GetPointNoBase(base, IDS_MOVE_BASE, IDS_MOVE_BASE_HELP, NoDragUpdates) != Accepted)
            return;
        CPoint2D offset(0, 0);
        for (;;) {
            CPoint2D p;
            const int state =
                view.GetPoint(base, base, p, IDS_MOVE_SECOND, IDS_MOVE_SECOND_HELP, NoDefault);
            group.ErasePass();
            group.Entities().TranslateBackAll(offset);
            offset = CPoint2D(0, 0);
            if (state == PenDown) {
                offset = p - base;
                group.Entities().TranslateAll(offset);
                group.DrawPass();
            } else if (state == Outside) {
                group.DrawPass();
            } else if (state == Accepted) {
                if (doc->m_selection.IsEmpty())
                    return;
                const CPoint2D by = p - base;
                for (CEntity* e : doc->m_selection)
                    doc->ChangeEntity(e, [&](CEntity& x) { x.Translate(by); });
                FinishOperation(view);
                break;
            } else {
                return;
            }
        }
    }
}

void RunCopyCommand(CKorvexCADView& view) {
    CModifyBracket bracket(view, ID_MODIFY_COPY);
    CKorvexCADDoc* doc = view.GetDocument();
    if (!doc)
        return;
    while (PickSelection(view)) {
        CPoint2D base;
        if (view.GetPointNoBase(base, IDS_MOVE_BASE, IDS_MOVE_BASE_HELP, NoDragUpdates) != Accepted)
            return;
        CGroupPreview groupA(view);
        groupA.CopyFrom(doc->m_selection, false);
        groupA.ShowInPlace();
        doc->ClearSelection();
        // The copy at the pen, empty until the pen moves.
        CGroupPreview groupB(view);
        for (;;) {
            CPoint2D p;
            const int state =
                view.GetPoint(base, base, p, IDS_COPY_SECOND, IDS_MOVE_SECOND_HELP, 0);
            groupB.ErasePass();
            if (state == PenDown) {
                groupB.CopyFrom(groupA.Entities(), false);
                groupB.Entities().TranslateAll(p - base);
                groupB.DrawPass();
            } else if (state == Accepted) {
                groupB.CopyFrom(groupA.Entities(), false);
                groupB.Entities().TranslateAll(p - base);
                while (CEntity* e = groupB.Entities().RemoveHead())
                    doc->AppendEntity(e);
                if (CViewHost* host = view.GetHost())
                    host->Invalidate(false);
                doc->MarkModified(TRUE);
            } else if (state == Outside) {
                // The pen left: the copy at it is gone, the same second point is asked again.
            } else if (state == DefaultTaken) {
                break;
            } else {
                return;
            }
        }
    }
}
