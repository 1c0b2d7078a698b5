#pragma once

#include "drawing/model/EllipseFrame.h"
#include "drawing/model/Entity.h"

// An arc of a circle or ellipse, running counter-clockwise from startAngle to
// endAngle; the angles are ellipse parameters. After construction, Load and
// Transform startAngle lies in (-2pi, pi] and endAngle in (startAngle,
// startAngle + 2pi], so equal angles make a complete turn.
class CArcEntity : public CEntity {
public:
    // How the three points of the three-point constructor are read.
    enum ThreePointMode {
        kCentreStartEnd = 0,
        kThroughThreePoints = 1,
        // p1 before the start, p2 the start, p3 the end: continues the path
        // p1-p2 tangentially.
        kTangentContinuation = 2,
    };

    CArcEntity() = default;
    CArcEntity(const CDrawingSettings& s, const CPoint2D& centre, double radius, double start,
               double end);
    CArcEntity(const CDrawingSettings& s, const CPoint2D& centre, double radius, double ratio,
               double rotation, double start, double end);
    // Not valid when no arc can be built from the points.
    CArcEntity(const CDrawingSettings& s, const CPoint2D& p1, const CPoint2D& p2,
               const CPoint2D& p3, int mode);

    void NormalizeArc();
    CPoint2D StartPoint() const { return Frame().PointAt(startAngle); }
    CPoint2D EndPoint() const { return Frame().PointAt(endAngle); }
    double Bulge() const;
    CEllipseFrame Frame() const { return {centre, radius, ratio, rotation}; }

    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override { centre += v; }
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityArc; }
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

    const CArcEntity* AsArc() const override { return this; }
    CArcEntity* AsArc() override { return this; }

    CPoint2D centre;
    double radius = 0.0;
    double ratio = 1.0;
    double rotation = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;

protected:
    // Common properties only; the subclass fills the geometry.
    explicit CArcEntity(const CDrawingSettings& s) : CEntity(s) {}
    void CopyArc(const CArcEntity& other);
    // The arc part of Transform; true when it mirrored (exchanged the angles).
    bool TransformArc(const CTransform2D& t);
    void SetFrame(const CEllipseFrame& f);
};
