#pragma once

#include "core/PtrList.h"
#include "drawing/model/Entity.h"

class CArchive;
class CDrawingSettings;
class CRenderContext;
class CWnd;

// Entities in drawing order: later entities lie on top. An owning list (the
// drawing, a block's contents) destroys its entities; the selection refers only.
class CEntityList : public CPtrList<CEntity> {
public:
    explicit CEntityList(bool owning = true) : CPtrList<CEntity>(owning) {}

    // Destroys every entity, then empties the list (an owning list's job; a
    // referring list only empties).
    void DeleteAll() { Clear(); }
    // Stops at the first entity that aborts the pass; returns 0 then.
    int RenderAll(CRenderContext& rc) const;
    void RenderDirectAll(CWnd* view, CDrawingSettings* settings, int rop, AbortCallback callback,
                         void* data);
    void SetSelectedAll(bool selected);
    void TranslateAll(const CPoint2D& v);
    void TranslateBackAll(const CPoint2D& v);
    void TransformAll(const CTransform2D& t);
    void RotateAll(const CRotation2D& r);
    // Entities whose values are not all finite are left out; returns how many.
    int WriteDxfAll(CArchive& ar) const;
    // The drawing file's list: a checked count, then each entity's header and body.
    void Serialize(CArchive& ar);
    // The storing half of Serialize.
    void Write(CArchive& ar) const;
    // Of equal distances the later entity wins.
    double NearestPointAll(const CPoint2D& p, CPoint2D& out) const;
    using ForEachCallback = int (*)(CEntity* e, void* data);
    void ForEach(ForEachCallback callback, void* data);
    int IntersectAll(const CEntity& other, CPointList& out) const;
    // The union of the drawable entities' extents; empty when none has any.
    CBox2D GetExtents() const;
    // Takes every entity of the other list to the tail; the other list ends empty.
    void MoveAllFrom(CEntityList& other);
    void CopyAllFrom(const CEntityList& other);
};
