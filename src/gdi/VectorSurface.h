#pragma once

#include "gdi/GdiTypes.h"

// A page that takes paths in millimetres (x right, y down from the page's top
// left corner) rather than pixels: PDF, SVG and printers. Curves are cubic
// Béziers, as the page formats keep them.
class CVectorSurface {
public:
    virtual ~CVectorSurface() = default;

    // The colour of the strokes and fills that follow, and the stroke width;
    // a width of 0 asks for the thinnest line the page can show.
    virtual void SetPen(COLORREF color, double widthMm) = 0;

    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void ClosePath() = 0;
    // Each draws the path built since the last one and starts a new one.
    virtual void StrokePath() = 0;
    virtual void FillPath() = 0;

    // False once the page could not be drawn (out of memory, a write error).
    virtual bool IsGood() const { return true; }
};
