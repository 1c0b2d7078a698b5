#pragma once

#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Point2D.h"

class CDrawingSettings;
class CKorvexCADDoc;
class CKorvexCADView;

// The bracket of a modify command: the button shows pressed while it runs,
// and however it ends, whatever is still selected is deselected and the view
// repainted.
class CModifyBracket {
public:
    CModifyBracket(CKorvexCADView& view, int commandId);
    CModifyBracket(const CModifyBracket&) = delete;
    CModifyBracket& operator=(const CModifyBracket&) = delete;
    ~CModifyBracket();

private:
    CKorvexCADView& m_view;
};

// Picks into the selection; true when the user chose "no more" with
// something selected.
bool PickSelection(CKorvexCADView& view);

// The end of an operation: nothing selected, the view repainted, the drawing
// modified.
void FinishOperation(CKorvexCADView& view);

// Deep copies of entities following the pen in XOR mode. A drawing pass stops
// as soon as a pen move waits; the erase pass draws again exactly the
// entities that pass drew, so a large group never lags behind the pen.
class CGroupPreview {
public:
    explicit CGroupPreview(CKorvexCADView& view);
    CGroupPreview(const CGroupPreview&) = delete;
    CGroupPreview& operator=(const CGroupPreview&) = delete;

    CEntityList& Entities() { return m_group; }
    // Replaces the group by copies of list, shown as selected or not.
    void CopyFrom(const CEntityList& list, bool selected);
    // Over the highlighted originals: the highlight gives way to the plain
    // image, which counts as drawn in full.
    void ShowInPlace();
    // The whole group counts as drawn (its image is on the screen already).
    void MarkDrawnInFull() { m_counter = kAll; }
    void DrawPass();
    void ErasePass();
    // How many entities the last drawing pass drew.
    int Shown() const { return m_counter; }

private:
    static constexpr int kAll = 0x7FFFFFFF;
    CKorvexCADView& m_view;
    CEntityList m_group{true};
    int m_counter = 0;
};

// The second step of Move, Rotate and Scale: the group follows the pen from
// base (unplace takes it back where it was, place(p) puts it at the pen), and
// an accepted point changes every selected entity once by apply(entity, p).
// True when the command goes back to picking, false when it ends.
template <class Unplace, class Place, class Apply>
bool DragSelection(CKorvexCADView& view, CGroupPreview& group, const CPoint2D& base, int prompt,
                   int help, int flags, Unplace unplace, Place place, Apply apply) {
    CKorvexCADDoc* doc = view.GetDocument();
    for (;;) {
        CPoint2D p;
        const int state = view.Input().GetPoint(base, base, p, prompt, help, flags);
        group.ErasePass();
        unplace();
        if (state == PenDown) {
            place(p);
            group.DrawPass();
        } else if (state == Outside) {
            group.DrawPass();
        } else if (state == Accepted) {
            if (doc->m_selection.IsEmpty())
                return false;
            for (CEntity* e : doc->m_selection)
                doc->ChangeEntity(e, [&](CEntity& x) { apply(x, p); });
            FinishOperation(view);
            return true;
        } else {
            return false;
        }
    }
}
