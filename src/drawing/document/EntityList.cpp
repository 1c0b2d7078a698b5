/*
 * Walks a list of entities in drawing order to draw, transform, measure, intersect, export or copy
 * them, leaving the work on each to the entity itself. Rendering stops at the first entity that
 * returns 0, and the callback walk at the first callback that does. Direct rendering prepares a
 * context for a window and then goes through the same render pass.
 */
#include "drawing/document/EntityList.h"

#include "core/Archive.h"
#include "drawing/render/RenderContext.h"
#include "gdi/DC.h"
#include "gdi/Wnd.h"

int CEntityList::RenderAll(CRenderContext& rc) const {
    // Drawing a large list pushes the list itself out of the caches: the
    // next entity and the list node after it are fetched while one draws.
    for (POSITION pos = GetHeadPosition(); pos;) {
        CEntity* e = GetNext(pos);
        if (pos) {
            // GetNext advances the position it is given, so a copy looks ahead while pos stays on
            // the entity to be drawn next.
            POSITION after = pos;
            const char* next = reinterpret_cast<const char*>(GetNext(after));
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            if (after)
                __builtin_prefetch(after);
        }
        if (e->Render(rc) == 0)
            return 0;
    }
    return 1;
}

void CEntityList::RenderDirectAll(CWnd* view, CDrawingSettings* settings, int rop,
                                  AbortCallback callback, void* data) {
    if (!view)
        return;
    CDC* dc = view->GetDC();
    if (!dc)
        return;
    CRenderContext rc;
    rc.Init(dc, view->GetClientRect(), settings, callback, data);
    rc.ClipToWorkingArea(view->GetWorkingArea());
    rc.ropMode = rop;
    dc->SetROP2(rop);
    RenderAll(rc);
    view->ReleaseDC(dc);
}

void CEntityList::SetSelectedAll(bool on) {
    for (CEntity* e : *this)
        e->selected = on;
}

void CEntityList::TranslateAll(const CPoint2D& v) {
    for (CEntity* e : *this)
        e->Translate(v);
}

void CEntityList::TranslateBackAll(const CPoint2D& v) {
    for (CEntity* e : *this)
        e->TranslateBack(v);
}

void CEntityList::TransformAll(const CTransform2D& t) {
    for (CEntity* e : *this)
        e->Transform(t);
}

void CEntityList::RotateAll(const CRotation2D& r) {
    for (CEntity* e : *this)
        e->Rotate(r);
}

int CEntityList::WriteDxfAll(CArchive& ar) const {
    // Nothing can be written to a loading archive; the 0 returned is the same as when no entity
    // was left out.
    if (ar.IsLoading())
        return 0;
    int leftOut = 0;
    for (CEntity* e : *this) {
        if (e->HasFiniteValues())
            e->WriteDxf(ar);
        else
            ++leftOut;
    }
    return leftOut;
}

double CEntityList::NearestPointAll(const CPoint2D& p, CPoint2D& out) const {
    // The largest finite double, which an empty list returns with out untouched.
    double best = 1.7976931348623157e308;
    for (CEntity* e : *this) {
        CPoint2D q = out; // an entity without a point leaves it as it was
        double d = e->NearestPoint(p, q);
        // Distances of 3, 2 and 2 pick the third entity because equality also replaces the best; a
        // NaN distance fails the test and is passed over.
        if (d <= best) {
            best = d;
            out = q;
        }
    }
    return best;
}

void CEntityList::ForEach(ForEachCallback callback, void* data) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CEntity* e = GetNext(pos); // moves on first, so the callback may not trip the walk
        if (callback(e, data) == 0)
            return;
    }
}

int CEntityList::IntersectAll(const CEntity& other, CPointList& out) const {
    int sum = 0;
    for (CEntity* e : *this)
        sum += e->Intersect(other, out);
    return sum;
}

void CEntityList::MoveAllFrom(CEntityList& other) {
    // The nodes move too: a drawing just read is not held twice over.
    SpliceTail(other);
}

void CEntityList::CopyAllFrom(const CEntityList& other) {
    // This list is emptied before other is read, so other must be a different list.
    DeleteAll();
    // An entity whose clone comes back null is skipped, so the copy may be shorter than its
    // source.
    for (CEntity* e : other)
        if (CEntity* copy = CloneEntity(*e))
            AddTail(copy);
}

CBox2D CEntityList::GetExtents() const {
    CBox2D box;
    for (const CEntity* e : *this)
        if (e->IsDrawable())
            box.Extend(e->GetExtents());
    return box;
}
