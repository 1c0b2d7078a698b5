#pragma once

#include "core/String.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/Entity.h"

// A block placed in the drawing. It owns its own copy of the block's entities,
// already in world coordinates, so drawing and queries walk that copy; the
// placement fields only record how it was made.
class CInsertEntity : public CEntity {
public:
    CInsertEntity() = default;
    CInsertEntity(const CDrawingSettings& s, const CString& blockName,
                  const CPoint2D& insertionPoint, double xScale, double yScale, double rotation);
    CInsertEntity(const CInsertEntity&) = delete;
    CInsertEntity& operator=(const CInsertEntity&) = delete;

    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override;
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityInsert; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int Render(CRenderContext& rc) override;
    void Draw(CRenderContext&) override {}
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override;
    double NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const override;
    void OfferSnapPoints(CSnapSearch& s) const override;
    int IntersectWithCircle(const CEntity& circle, CPointList& out) const override;
    int IntersectWithArc(const CEntity& arc, CPointList& out) const override;
    int IntersectWithLine(const CEntity& line, CPointList& out) const override;
    int Intersect(const CEntity& other, CPointList& out) const override;
    int SelfIntersect(CPointList& out) const override;
    // Over every private entity, also those on frozen layers: the box does not
    // change with the layers' state.
    CBox2D GetExtents() const override;
    CBox2D GetSnapExtents() const override;

    const CInsertEntity* AsInsert() const override { return this; }
    CInsertEntity* AsInsert() override { return this; }

    CPoint2D insertionPoint;
    double xScale = 1.0;
    double yScale = 1.0;
    double rotation = 0.0;
    CString blockName;
    CEntityList entities{true};

protected:
    void CopyInsert(const CInsertEntity& other);
};
