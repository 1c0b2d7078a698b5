/*
 * Gathers path segments, scaled from millimetres to dots, until StrokePath or FillPath paints them
 * and empties the path for the next figure.
 */
#include "qt/PainterPage.h"

CPainterPage::CPainterPage(QPainter& painter, double dotsPerMm)
    : m_painter(painter), m_dots(dotsPerMm) {
    m_pen.setCapStyle(Qt::FlatCap);
    m_pen.setJoinStyle(Qt::RoundJoin);
}

void CPainterPage::SetPen(COLORREF color, double widthMm) {
    // FillPath takes its colour from this pen too, so one SetPen serves both strokes and fills.
    m_pen.setColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    // Width 0 is Qt's cosmetic pen: the device's thinnest line.
    m_pen.setWidthF(widthMm > 0 ? widthMm * m_dots : 0.0);
}

void CPainterPage::MoveTo(double x, double y) {
    m_path.moveTo(x * m_dots, y * m_dots);
}

void CPainterPage::LineTo(double x, double y) {
    m_path.lineTo(x * m_dots, y * m_dots);
}

void CPainterPage::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    m_path.cubicTo(x1 * m_dots, y1 * m_dots, x2 * m_dots, y2 * m_dots, x3 * m_dots, y3 * m_dots);
}

void CPainterPage::ClosePath() {
    // A closed figure gets a round join at its start, where an open one would have two flat ends.
    m_path.closeSubpath();
}

void CPainterPage::StrokePath() {
    m_painter.strokePath(m_path, m_pen);
    m_path.clear();
}

void CPainterPage::FillPath() {
    m_painter.fillPath(m_path, m_pen.color());
    m_path.clear();
}
