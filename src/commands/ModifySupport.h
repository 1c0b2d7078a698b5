#pragma once

#include "commands/CommandContext.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Point2D.h"

class CPreview;

// Picks into the selection; true when the user chose "no more" with
// something selected.
bool PickSelection(CCommandContext& context);

// The selection step a modify command starts each operation with. Entities
// selected before the command ran are taken at once, without picking, for one
// operation, after which the command ends; without them every step picks.
class CSelectionStep {
public:
    explicit CSelectionStep(CCommandContext& context)
        : m_context(context), m_preselected(!context.Selection().IsEmpty()) {}
    // True when there is a selection to work on.
    bool Next();
    bool Preselected() const { return m_preselected; }

private:
    CCommandContext& m_context;
    bool m_preselected;
    bool m_taken = false;
};

// The end of an operation: nothing selected, the view repainted, the drawing
// modified.
void FinishOperation(CCommandContext& context);

// Deep copies of entities following the pen in XOR mode. A drawing pass stops
// as soon as a pen move waits; the erase pass draws again exactly the
// entities that pass drew, so a large group never lags behind the pen.
class CGroupPreview {
public:
    explicit CGroupPreview(CPreview& preview) : m_preview(preview) {}
    CGroupPreview(const CGroupPreview&) = delete;
    CGroupPreview& operator=(const CGroupPreview&) = delete;

    CEntityList& Entities() { return m_group; }
    // Replaces the group by copies of list, shown as selected or not.
    void CopyFrom(const CEntityList& list, bool selected);
    // Over the highlighted originals: the highlight gives way to the plain
    // image, which counts as drawn in full.
    void ShowInPlace();
    // The whole group counts as drawn (its image is on the screen already).
    void MarkDrawnInFull() { m_shown = kWholeGroup; }
    void DrawPass();
    void ErasePass();
    // How many entities the last drawing pass drew.
    int Shown() const { return m_shown; }

private:
    static constexpr int kWholeGroup = 0x7FFFFFFF;
    CPreview& m_preview;
    CEntityList m_group{true};
    int m_shown = 0;
};

// The second step of Move, Rotate and Scale: the group follows the pen from
// base (unplace takes it back where it was, place(p) puts it at the pen), and
// an accepted point changes every selected entity once by apply(entity, p).
// True when the command goes back to picking, false when it ends.
template <class Unplace, class Place, class Apply>
bool DragSelection(CCommandContext& context, CGroupPreview& group, const CPoint2D& base, int prompt,
                   int help, int flags, Unplace unplace, Place place, Apply apply) {
    CKorvexCADDoc* doc = context.Document();
    for (;;) {
        CPoint2D p;
        const InputState state = context.Input().GetPoint(base, base, p, prompt, help, flags);
        group.ErasePass();
        unplace();
        if (state == PenDown) {
            place(p);
            group.DrawPass();
        } else if (state == Outside) {
            group.DrawPass();
        } else if (state == Accepted) {
            if (context.Selection().IsEmpty())
                return false;
            for (CEntity* e : context.Selection())
                doc->ChangeEntity(e, [&](CEntity& x) { apply(x, p); });
            FinishOperation(context);
            return true;
        } else {
            return false;
        }
    }
}
