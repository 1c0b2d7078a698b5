/*
 * Turns the pieces entities hand over in world units into pixel calls on the render context's CDC.
 * BeginEntity selects pen and brush, the drawing methods map their points through the context, and
 * EndEntity puts the old objects back, so drawing belongs between the two. Strokes wide enough
 * become filled polygons, thinner ones lines.
 */
#include "drawing/render/ScreenSink.h"

#include "drawing/model/DrawnProperties.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/render/RenderContext.h"
#include "gdi/DC.h"

int CScreenSink::PenPixels(double lineweightMm) const {
    return LineweightToPixels(lineweightMm);
}

// The previous pen and brush go into one member each, so calls must pair with EndEntity and cannot
// nest: a second BeginEntity would overwrite what has to be restored.
void CScreenSink::BeginEntity(const CEntityPen& pen) {
    CDC* dc = m_rc.dc;
    CBrush brush;
    if (pen.selected) {
        brush.kind = CBrush::pattern;
        for (int i = 0; i < 8; ++i)
            brush.rows[i] = kSelectionPattern[i];
    }
    brush.color = pen.color;
    dc->SetTextColor(pen.color);
    dc->SetBkColor(m_rc.backgroundColor);
    // One pixel is enough, since any greater width comes from the polygons themselves.
    m_oldPen = dc->SelectPen(CPen{pen.color, 1});
    m_oldBrush = dc->SelectBrush(brush);
}

void CScreenSink::EndEntity() {
    m_rc.dc->SelectPen(m_oldPen);
    m_rc.dc->SelectBrush(m_oldBrush);
}

void CScreenSink::Segment(const CPoint2D& start, double cosA, double sinA, double length) {
    POINT quad[4];
    // True means quad holds four corners to fill; false means only quad[0] and quad[1] are used,
    // as the ends of a line.
    if (m_rc.ThickSegment(start, cosA, sinA, length, quad)) {
        m_rc.dc->Polygon(quad, 4);
    } else {
        m_rc.dc->MoveTo(quad[0].x, quad[0].y);
        m_rc.dc->LineTo(quad[1].x, quad[1].y);
    }
}

void CScreenSink::TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                                 double startWidth, double endWidth) {
    POINT quad[4];
    if (m_rc.TaperedSegment(start, cosA, sinA, length, startWidth, endWidth, quad)) {
        m_rc.dc->Polygon(quad, 4);
    } else {
        m_rc.dc->MoveTo(quad[0].x, quad[0].y);
        m_rc.dc->LineTo(quad[1].x, quad[1].y);
    }
}

void CScreenSink::FillPolygon(const CPoint2D* points, int count) {
    if (count <= 0)
        return;
    // Up to 8 points stay on the stack; larger polygons use the member vector, which keeps its
    // capacity from call to call.
    POINT few[8];
    POINT* screen = few;
    if (count > 8) {
        m_polygon.resize(static_cast<std::size_t>(count));
        screen = m_polygon.data();
    }
    m_rc.WorldToScreenMany(points, screen, count);
    m_rc.dc->Polygon(screen, count);
}

void CScreenSink::Arc(const CArcShape& arc, double t0, double t1) {
    std::vector<POINT>& points = m_rc.ScratchPoints();
    // The tessellation runs before DrawPoints is entered, so the points are filled in by then, and
    // its result chooses between polygon and polyline.
    DrawPoints(points,
               m_rc.TessellateArc(arc.centre, arc.radius, t0, t1, arc.rotation, arc.ratio, points));
}

void CScreenSink::WideArc(const CArcShape& arc, double t0, double t1, double w0, double w1) {
    std::vector<POINT>& points = m_rc.ScratchPoints();
    DrawPoints(points, m_rc.TessellateWideArc(arc.centre, arc.radius, t0, t1, arc.rotation,
                                              arc.ratio, w0, w1, points));
}

bool CScreenSink::ThinArcInView(const CArcShape& arc, double t0, double t1) {
    // False sends the caller back to drawing pieces.
    if (m_rc.penWidthPixels >= 2 || !m_rc.dc)
        return false;
    return m_stretches.Draw(m_rc, *m_rc.dc, arc.centre, arc.radius, t0, t1, arc.rotation,
                            arc.ratio);
}

bool CScreenSink::ShowsNothingOf(const CBox2D& world) const {
    const CBox2D window = DashWindow(m_rc, 0.0);
    // A window that is no number culls nothing.
    return window.IsFinite() && !world.Intersects(window);
}

bool CScreenSink::OnePixelHolds(const CBox2D& world) const {
    // The mapping rounds each axis on its own and never backwards, so the
    // box's corners meeting in a pixel hold everything between them there.
    return m_rc.penWidthPixels <= 1 && m_rc.ropMode == R2_COPYPEN && world.IsFinite() &&
           DashWindow(m_rc, 0.0).Contains(world) &&
           m_rc.WorldToScreen(world.minX, world.minY) == m_rc.WorldToScreen(world.maxX, world.maxY);
}

void CScreenSink::Dot(const CPoint2D& world) {
    // A line leaves out its last pixel.
    const POINT p = m_rc.WorldToScreen(world);
    // For p = (10, 5) the line runs to (11, 5) and sets just (10, 5).
    m_rc.dc->MoveTo(p.x, p.y);
    m_rc.dc->LineTo(p.x + 1, p.y);
}

double CScreenSink::TextMidlinePixels() const {
    return m_rc.keepsEveryDetail ? 0.0 : 2.0;
}

void CScreenSink::DrawPoints(const std::vector<POINT>& points, bool fill) {
    if (points.empty())
        return;
    const int n = static_cast<int>(points.size());
    if (fill)
        m_rc.dc->Polygon(points.data(), n);
    else
        m_rc.dc->Polyline(points.data(), n);
}
