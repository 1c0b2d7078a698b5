#pragma once

#include "drawing/model/EllipseFrame.h"
#include "drawing/model/Entity.h"

// A complete circle (ratio 1) or ellipse.
class CEllipseEntity : public CEntity {
public:
    CEllipseEntity() = default;
    CEllipseEntity(const CDrawingSettings& s, const CPoint2D& centre, double radius,
                   double ratio = 1.0, double rotation = 0.0);
    // Centre p through q, or with the diameter flag the circle on the diameter p-q.
    CEllipseEntity(const CDrawingSettings& s, const CPoint2D& p, const CPoint2D& q, bool diameter);
    // Through three points; not valid when they are coincident or collinear.
    CEllipseEntity(const CDrawingSettings& s, const CPoint2D& p1, const CPoint2D& p2,
                   const CPoint2D& p3);

    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override { centre += v; }
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityEllipse; }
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
    CBox2D GetSnapExtents() const override;
    void GetBoxes(CBox2D& extents, CBox2D& snap) const override;
    bool HasOwnBoxes() const override { return true; }

    const CEllipseEntity* AsCircle() const override { return this; }
    CEllipseEntity* AsCircle() override { return this; }

    CEllipseFrame Frame() const { return {centre, radius, ratio, rotation}; }
    CPoint2D PointAt(double t) const { return Frame().PointAt(t); }

    CPoint2D centre;
    double radius = 0.0;
    double ratio = 1.0;
    double rotation = 0.0;
};

// Scales an ellipse's placement: a uniform factor keeps its shape and turns
// it half round when negative; unequal factors search the new major axis.
void TransformEllipse(CEllipseFrame& f, const CTransform2D& t);
