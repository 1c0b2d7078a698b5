#pragma once

#include "gdi/VectorSurface.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

// Paths in millimetres onto any QPainter device (a printer, a PDF writer, a
// print preview); the painter's own transform is left as it is and the
// millimetres are scaled by dotsPerMm.
class CPainterPage : public CVectorSurface {
public:
    CPainterPage(QPainter& painter, double dotsPerMm);
    void SetPen(COLORREF color, double widthMm) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void ClosePath() override;
    void StrokePath() override;
    void FillPath() override;

private:
    QPainter& m_painter;
    double m_dots;
    QPen m_pen;
    QPainterPath m_path;
};
