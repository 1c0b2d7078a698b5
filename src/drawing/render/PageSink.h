#pragma once

#include "drawing/render/RenderSink.h"

#include <cstddef>
#include <vector>

class CVectorSurface;

// A page: true lines and curves mapped from the world to millimetres from the
// page's top left corner, y down. Strokes of one entity are gathered into one
// path and stroked when it ends; the lineweight is the pen's width, nothing
// shows as selected, and a monochrome page draws everything black. A shape
// with a point that maps to no finite page position is left out.
class CPageSink final : public CRenderSink {
public:
    // origin is the world point at the page's lower-left corner, worldPerMm
    // the world units one millimetre of paper shows.
    void Start(CVectorSurface* page, double heightMm, const CPoint2D& origin, double worldPerMm,
               bool monochrome);
    CPoint2D ToPage(const CPoint2D& w) const {
        return CPoint2D((w.x - m_origin.x) / m_worldPerMm,
                        m_heightMm - (w.y - m_origin.y) / m_worldPerMm);
    }

    int PenPixels(double) const override { return 1; }
    bool ShowsSelection() const override { return false; }
    void BeginEntity(const CEntityPen& pen) override;
    void EndEntity() override;

    void Segment(const CPoint2D& start, double cosA, double sinA, double length) override;
    void TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                        double startWidth, double endWidth) override;
    void FillPolygon(const CPoint2D* points, int count) override;
    // As Béziers of at most a quarter turn each.
    void Arc(const CArcShape& arc, double t0, double t1) override;
    void WideArc(const CArcShape& arc, double t0, double t1, double w0, double w1) override;

private:
    struct Ellipse;
    // Appends the page points of Béziers from t0 to t1 (the start, then three
    // for each); false when one of all points kept is not a finite number,
    // which no page can draw: the shape is then dropped.
    bool AddArc(const Ellipse& e, double t0, double t1);
    bool AllFinite() const;
    // The Béziers of points [first, last), after a MoveTo or a LineTo to the start.
    void EmitArc(std::size_t first, std::size_t last, bool moveFirst);
    void FlushStrokes();

    CVectorSurface* m_page = nullptr;
    CPoint2D m_origin;
    double m_worldPerMm = 1.0;
    double m_heightMm = 0.0;
    bool m_monochrome = false;
    bool m_pathOpen = false; // strokes gathered for the entity being drawn
    std::vector<CPoint2D> m_points;
};
