#pragma once

#include "drawing/model/LineEntity.h"

// A straight piece of a polyline with a width at each end and its outline,
// mitred against its neighbours by the polyline.
class CPolylineSegment : public CLineEntity {
public:
    CPolylineSegment() = default;
    // Widths 0; the outline collapses onto the centre line until the segment
    // joins a polyline.
    CPolylineSegment(const CDrawingSettings& s, const CPoint2D& start, const CPoint2D& end);

    bool IsAreaAt(double unitsPerPixel) const override;
    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override;
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityPolylineSegment; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void Draw(CRenderContext& rc) override;
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override;
    // The mitred outline and, for dashes and the distance query, the square ends.
    CBox2D GetExtents() const override;

    const CPolylineSegment* AsLineSegment() const override { return this; }
    CPolylineSegment* AsLineSegment() override { return this; }

    // Unit vector to the left of the direction start -> end.
    CPoint2D Normal() const;
    // The unmitred corners at either end.
    void SquareStart();
    void SquareEnd();

    double startWidth = 0.0;
    double endWidth = 0.0;
    // [0] left at the start, [1] right at the start, [2] right at the end,
    // [3] left at the end.
    CPoint2D corners[4];
};

// The rule of both segment kinds: true when a width shows as an area, that is
// reaches two pixels (or is non-zero when there is no pixel size).
bool WidthsShowAsArea(double startWidth, double endWidth, double unitsPerPixel);
