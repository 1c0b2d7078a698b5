#pragma once

#include "drawing/render/RenderSink.h"
#include "gdi/ArcWalk.h"
#include "gdi/GdiTypes.h"

#include <vector>

class CRenderContext;

// Pixels: every piece through the context's mapping and pen width onto its
// CDC, thick strokes as polygons outlined by a one-pixel pen and selected
// areas in the selection mesh.
class CScreenSink final : public CRenderSink {
public:
    explicit CScreenSink(CRenderContext& rc) : m_rc(rc) {}

    int PenPixels(double lineweightMm) const override;
    bool ShowsSelection() const override { return true; }
    void BeginEntity(const CEntityPen& pen) override;
    void EndEntity() override;

    void Segment(const CPoint2D& start, double cosA, double sinA, double length) override;
    void TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                        double startWidth, double endWidth) override;
    void FillPolygon(const CPoint2D* points, int count) override;
    void Arc(const CArcShape& arc, double t0, double t1) override;
    void WideArc(const CArcShape& arc, double t0, double t1, double w0, double w1) override;
    bool ThinArcInView(const CArcShape& arc, double t0, double t1) override;
    // Beyond the window widened by the pen, or within one pixel of a thin
    // pen drawing without XOR.
    bool ShowsNothingOf(const CBox2D& world) const override;
    bool OnePixelHolds(const CBox2D& world) const override;
    void Dot(const CPoint2D& world) override;
    double TextMidlinePixels() const override;

private:
    // Tessellated points: filled as an outline when asked, else an open polyline.
    void DrawPoints(const std::vector<POINT>& points, bool fill);

    CRenderContext& m_rc;
    CPen m_oldPen;
    CBrush m_oldBrush;
    std::vector<POINT> m_polygon;
    CArcStretches m_stretches;
};
