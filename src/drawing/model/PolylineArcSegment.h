#pragma once

#include "drawing/model/ArcEntity.h"

// An arc piece of a polyline. Its widths belong to its angles, not to the path
// direction: startWidth is the width at startAngle, changing linearly with the
// parameter to endWidth at endAngle.
class CPolylineArcSegment : public CArcEntity {
public:
    CPolylineArcSegment() = default;
    // The three-point arc (kCentreStartEnd or kTangentContinuation); not valid
    // when no arc can be built from the points.
    CPolylineArcSegment(const CDrawingSettings& s, const CPoint2D& p1, const CPoint2D& p2,
                        const CPoint2D& p3, double startWidth, double endWidth, int mode);

    bool IsAreaAt(double unitsPerPixel) const override;
    CEntity& CopyFrom(const CEntity& other) override;
    void Transform(const CTransform2D& t) override;
    int GetTypeCode() const override { return kEntityPolylineArcSegment; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void Draw(CRenderContext& rc) override;
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override;
    // The centre line and both edges of the band.
    CBox2D GetExtents() const override;

    const CPolylineArcSegment* AsArcSegment() const override { return this; }
    CPolylineArcSegment* AsArcSegment() override { return this; }

    double startWidth = 0.0;
    double endWidth = 0.0;
};
