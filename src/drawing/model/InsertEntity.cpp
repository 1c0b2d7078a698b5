/*
 * Keeps a placed block's private entity list in step with its placement fields and answers
 * geometry queries from that list. Moving, scaling and turning change the insertion point and the
 * listed entities in one call, so queries never apply the placement again. Rendering makes this
 * reference the context's current insert while it walks the list, which is how nested references
 * find the values they inherit. Load and Store share one field order and must change together.
 */
#include "drawing/model/InsertEntity.h"

#include "drawing/model/SnapSearch.h"
#include <cmath>

#include "core/Archive.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

CInsertEntity::CInsertEntity(const CDrawingSettings& s, const CString& name, const CPoint2D& at,
                             double sx, double sy, double angle)
    : CEntity(s), insertionPoint(at), xScale(sx), yScale(sy), rotation(angle), blockName(name) {}

// The source's entities are already in world coordinates, so the list is copied as it is and no
// placement is applied afterwards.
void CInsertEntity::CopyInsert(const CInsertEntity& o) {
    CopyCommonFields(o);
    insertionPoint = o.insertionPoint;
    xScale = o.xScale;
    yScale = o.yScale;
    rotation = o.rotation;
    blockName = o.blockName;
    entities.CopyAllFrom(o.entities);
}

CEntity& CInsertEntity::CopyFrom(const CEntity& other) {
    // Any source that is not an insert leaves this object unchanged. The test against this keeps
    // the list from being copied onto itself.
    const CInsertEntity* insert = other.AsInsert();
    if (insert && insert != this)
        CopyInsert(*insert);
    return *this;
}

void CInsertEntity::Translate(const CPoint2D& v) {
    insertionPoint += v;
    entities.TranslateAll(v);
}

// The scales multiply up as a record: an xScale of 2 under t.sx of 3 becomes 6. The visible shape
// comes from transforming the entities, not from these factors.
void CInsertEntity::Transform(const CTransform2D& t) {
    xScale *= t.sx;
    yScale *= t.sy;
    t.Apply(insertionPoint);
    entities.TransformAll(t);
}

void CInsertEntity::Rotate(const CRotation2D& r) {
    r.Apply(insertionPoint);
    // Angles add up without being wrapped to one turn: 5 plus 2 is kept as 7.
    rotation += r.angle;
    entities.RotateAll(r);
}

int CInsertEntity::Load(CArchive& ar) {
    blockName = ReadNameString(ar);
    insertionPoint = ReadPoint(ar);
    xScale = ar.ReadF64();
    yScale = ar.ReadF64();
    rotation = ar.ReadF64();
    // The same Serialize call appears in Store. It must stay after the placement fields in both,
    // or the reads drift out of step.
    entities.Serialize(ar);
    return 1;
}

int CInsertEntity::Store(CArchive& ar) {
    WriteNameString(ar, blockName);
    WritePoint(ar, insertionPoint);
    ar << xScale << yScale << rotation;
    entities.Serialize(ar);
    return 1;
}

int CInsertEntity::Render(CRenderContext& rc) {
    // A reference with a broken placement is skipped but still returns 1, because 0 would stop the
    // walk of an enclosing reference.
    if (!HasFiniteValues())
        return 1;
    // The fields themselves are overwritten with the inherited values, since nested references
    // read them through rc.currentInsert. Nothing may return between here and the restoring lines
    // at the end, or the inherited values would stick to the entity.
    const std::int16_t ownColor = colorIndex;
    CLinetype* const ownLinetype = linetype;
    const double ownLineweight = lineweight;
    // The outer reference resolved its own by-block values before it made itself current, so
    // looking one level up is enough.
    const CEntity* const outer = rc.currentInsert;

    // Values "by block" take the enclosing reference's, so nested references
    // pass their properties down level by level.
    if (outer) {
        // An outer weight that is by layer is resolved here with the outer's layer, because this
        // reference may lie on another one. If the outer's layer has weight 0.5, this reference
        // draws with 0.5.
        if (lineweight == kLineweightByBlock) {
            lineweight = outer->lineweight;
            if (lineweight == kLineweightByLayer && outer->layer)
                lineweight = outer->layer->lineweight;
        }
        if (colorIndex == kColorByBlock)
            SetColor(outer->colorIndex == kColorByLayer && outer->layer ? outer->layer->colorIndex
                                                                        : outer->colorIndex);
        if (linetype == LinetypeByBlock())
            linetype = outer->linetype == LinetypeByLayer() && outer->layer ? outer->layer->linetype
                                                                            : outer->linetype;
    }

    rc.currentInsert = this;
    int result = 1;
    // Each entity borrows this reference's selected flag for the call, so the block shows as
    // selected or not as a whole, and then gets its own flag back. A zero result ends the walk and
    // is returned, so enclosing walks stop too.
    const auto render = [&](CEntity* e) {
        const bool own = e->selected;
        e->selected = selected;
        result = e->Render(rc);
        e->selected = own;
        return result != 0;
    };
    // Nested references read the same flag, so the order is reversed inside them as well.
    if (rc.backToFront) {
        for (POSITION pos = entities.GetTailPosition(); pos;)
            if (!render(entities.GetPrev(pos)))
                break;
    } else {
        for (CEntity* e : entities)
            if (!render(e))
                break;
    }

    rc.currentInsert = outer;
    lineweight = ownLineweight;
    SetColor(ownColor);
    linetype = ownLinetype;
    return result;
}

double CInsertEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    return entities.NearestPointAll(p, out);
}

double CInsertEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    // The start value is the largest finite double. With an empty list it is returned and out
    // stays untouched; on equal distances the earlier entity wins.
    double best = 1.7976931348623157e308;
    for (const CEntity* e : entities) {
        CPoint2D q;
        const double d = e->NearestSnapPoint(p, q);
        if (d < best) {
            best = d;
            out = q;
        }
    }
    return best;
}

void CInsertEntity::OfferSnapPoints(CSnapSearch& s) const {
    // The placement point is left out: it may lie outside the snap box the
    // index keeps.
    for (const CEntity* e : entities)
        e->OfferSnapPoints(s);
}

int CInsertEntity::IntersectWithCircle(const CEntity& circle, CPointList& out) const {
    return entities.IntersectAll(circle, out);
}

int CInsertEntity::IntersectWithArc(const CEntity& arc, CPointList& out) const {
    return entities.IntersectAll(arc, out);
}

int CInsertEntity::IntersectWithLine(const CEntity& line, CPointList& out) const {
    return entities.IntersectAll(line, out);
}

int CInsertEntity::Intersect(const CEntity& other, CPointList& out) const {
    return entities.IntersectAll(other, out);
}

int CInsertEntity::SelfIntersect(CPointList& out) const {
    int sum = 0;
    // The inner walk starts just after p, so each pair is tested once: for A, B and C these are
    // AB, AC and BC. Entities that are not drawable are left out on both sides of a pair.
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        const CEntity* p = entities.GetNext(pos);
        if (!p->IsDrawable())
            continue;
        sum += p->SelfIntersect(out);
        for (POSITION later = pos; later;) {
            const CEntity* q = entities.GetNext(later);
            if (q->IsDrawable())
                sum += p->Intersect(*q, out);
        }
    }
    return sum;
}

CBox2D CInsertEntity::GetExtents() const {
    CBox2D box;
    for (const CEntity* e : entities)
        box.Extend(e->GetExtents());
    return box;
}

CBox2D CInsertEntity::GetSnapExtents() const {
    CBox2D box;
    for (const CEntity* e : entities)
        box.Extend(e->GetSnapExtents());
    return box;
}

// Looks at the common and placement fields only; the listed entities are not examined here.
bool CInsertEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(insertionPoint) && std::isfinite(xScale) &&
           std::isfinite(yScale) && std::isfinite(rotation);
}
