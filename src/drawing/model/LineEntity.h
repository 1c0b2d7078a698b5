/*
 * Declares the line entity, whose whole geometry is its two end points; the queries compute from
 * them on each call, so moving an end leaves no stored result to refresh.
 */
#pragma once

#include "drawing/model/Entity.h"

// A straight segment between two points.
class CLineEntity : public CEntity {
public:
    CLineEntity() = default;
    CLineEntity(const CDrawingSettings& s, const CPoint2D& start, const CPoint2D& end);
    CLineEntity(const CDrawingSettings& s, double x1, double y1, double x2, double y2);

    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override;
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityLine; }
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
    // Gives both boxes in one call. The snap box may come back empty while extents is not, when
    // the midpoint overflows.
    void GetBoxes(CBox2D& extents, CBox2D& snap) const override;
    bool HasOwnBoxes() const override { return true; }

    // Used instead of a cast to recognise a line, as in CopyFrom and IntersectWithLine.
    const CLineEntity* AsLine() const override { return this; }
    CLineEntity* AsLine() override { return this; }

    // The order of the ends matters: it is kept in the archive, and end wins when a snap is
    // equally far from both.
    CPoint2D start;
    CPoint2D end;

protected:
    // Copies the common fields along with both ends; the caller must already know that the source
    // is a line.
    void CopyLine(const CLineEntity& other);
};
