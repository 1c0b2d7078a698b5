#pragma once

#include "drawing/model/Entity.h"

// A filled quadrilateral; a triangle repeats its last corner. The corners are
// used in stored order for filling and for the outline.
class CSolidEntity : public CEntity {
public:
    CSolidEntity() = default;
    CSolidEntity(const CDrawingSettings& s, const CPoint2D points[4]);
    // The axis-parallel rectangle at (x, y) of width w and height h.
    CSolidEntity(const CDrawingSettings& s, double x, double y, double w, double h);

    bool IsAreaAt(double) const override { return true; }
    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override;
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntitySolid; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void Draw(CRenderContext& rc) override;
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override;
    double NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const override;
    void OfferSnapPoints(CSnapSearch& s) const override;
    int IntersectWithCircle(const CEntity& circle, CPointList& out) const override;
    int IntersectWithArc(const CEntity& arc, CPointList& out) const override;
    int IntersectWithLine(const CEntity& line, CPointList& out) const override;
    int Intersect(const CEntity& other, CPointList& out) const override;
    CBox2D GetExtents() const override;
    bool HasOwnBoxes() const override { return true; }

    const CSolidEntity* AsSolid() const override { return this; }
    CSolidEntity* AsSolid() override { return this; }

    CPoint2D corners[4];

private:
    int IntersectEdges(const CEntity& other, CPointList& out) const;
};
