/*
 * Turns world shapes into paths on a vector page, and drops a shape whole if one of its mapped
 * points is not finite. Arcs and polygons are first collected in m_points and checked there, and
 * only then sent to the surface, so a dropped shape leaves the page and the strokes gathered so
 * far untouched. Segments and arcs leave the path open under m_pathOpen until EndEntity or the
 * next fill strokes it. Start has to come first, since it supplies the surface and the mapping,
 * and each entity is drawn between BeginEntity and EndEntity.
 */
#include "drawing/render/PageSink.h"

#include "gdi/VectorSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kQuarterTurn = 1.5707963267948966;

// A count of pieces from a computed value: at least least, and at most a
// number far beyond any real curve's, which a damaged one stops at.
int Pieces(double v, int least) {
    constexpr int kMost = 1 << 16;
    // Negated so that NaN, which fails every ordered comparison, also ends up at least. The upper
    // limit is tested before the cast because converting a double outside int's range is
    // undefined.
    if (!(v > least))
        return least;
    return v < kMost ? static_cast<int>(v) : kMost;
}
} // namespace

// An ellipse by parameter t, which equals the angle from its own major axis only where rx and ry
// match or on the axes. Tangent is the derivative of At, with its length kept for the Bézier
// handles.
struct CPageSink::Ellipse {
    Ellipse(const CPoint2D& centre_, double radius, double ratio, double rotation)
        : centre(centre_), rx(radius), ry(radius * ratio), c(std::cos(rotation)),
          s(std::sin(rotation)) {}
    CPoint2D At(double t) const {
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        return CPoint2D(centre.x + x * c - y * s, centre.y + x * s + y * c);
    }
    CPoint2D Tangent(double t) const {
        const double x = -rx * std::sin(t), y = ry * std::cos(t);
        return CPoint2D(x * c - y * s, x * s + y * c);
    }
    CPoint2D centre;
    double rx, ry, c, s;
};

void CPageSink::Start(CVectorSurface* page, double heightMm, const CPoint2D& origin,
                      double worldPerMm, bool monochrome) {
    m_page = page;
    m_heightMm = heightMm;
    m_origin = origin;
    // ToPage divides by this, so zero, a negative value or NaN is replaced by 1. With 2 units per
    // millimetre and a page 297 high, a point 20 units above the origin maps to y = 297 - 10 =
    // 287.
    m_worldPerMm = worldPerMm > 0 ? worldPerMm : 1.0;
    m_monochrome = monochrome;
    m_pathOpen = false;
}

// Appends without clearing, so that WideArc can hold two arcs in m_points at once; callers clear
// it before the first. An arc of n pieces adds 1 + 3n points.
bool CPageSink::AddArc(const Ellipse& e, double t0, double t1) {
    std::vector<CPoint2D>& out = m_points;
    out.push_back(ToPage(e.At(t0)));
    const double sweep = t1 - t0;
    const int pieces = Pieces(std::ceil(std::fabs(sweep) / kQuarterTurn - 1e-9), 1);
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + i * step, b = i + 1 == pieces ? t1 : a + step;
        const CPoint2D p0 = e.At(a), p3 = e.At(b);
        // Handles are built in world units and then mapped. ToPage only shifts, scales and flips
        // y, so mapping the control points maps the curve exactly.
        out.push_back(ToPage(p0 + e.Tangent(a) * k));
        out.push_back(ToPage(p3 - e.Tangent(b) * k));
        out.push_back(ToPage(p3));
    }
    return AllFinite();
}

bool CPageSink::AllFinite() const {
    for (const CPoint2D& p : m_points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

void CPageSink::EmitArc(std::size_t first, std::size_t last, bool moveFirst) {
    const CPoint2D& start = m_points[first];
    if (moveFirst)
        m_page->MoveTo(start.x, start.y);
    else
        m_page->LineTo(start.x, start.y);
    // Steps over one Bézier at a time: a two-piece arc holds 7 points, and i takes the values 1
    // and 4.
    for (std::size_t i = first + 1; i + 2 < last; i += 3) {
        const CPoint2D &p1 = m_points[i], &p2 = m_points[i + 1], &end = m_points[i + 2];
        m_page->CurveTo(p1.x, p1.y, p2.x, p2.y, end.x, end.y);
    }
}

void CPageSink::FlushStrokes() {
    if (m_pathOpen)
        m_page->StrokePath();
    m_pathOpen = false;
}

void CPageSink::BeginEntity(const CEntityPen& pen) {
    m_page->SetPen(m_monochrome ? 0 : pen.color, std::max(0.0, pen.lineweightMm));
    m_pathOpen = false;
}

void CPageSink::EndEntity() {
    FlushStrokes();
}

void CPageSink::Segment(const CPoint2D& start, double cosA, double sinA, double length) {
    const CPoint2D p = ToPage(start);
    const CPoint2D q = ToPage(CPoint2D(start.x + length * cosA, start.y + length * sinA));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
        return;
    m_page->MoveTo(p.x, p.y);
    m_page->LineTo(q.x, q.y);
    m_pathOpen = true;
}

void CPageSink::TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                               double startWidth, double endWidth) {
    // A band across the centre line.
    const double h0 = startWidth / 2, h1 = endWidth / 2;
    // n is the direction turned a quarter turn counter-clockwise. The corners go round the band
    // without crossing: from the origin along x, length 10 and widths 2 to 4 give (0,1), (0,-1),
    // (10,-2), (10,2).
    const CPoint2D n(-sinA, cosA), end(start.x + length * cosA, start.y + length * sinA);
    const CPoint2D band[4] = {start + h0 * n, start - h0 * n, end - h1 * n, end + h1 * n};
    FillPolygon(band, 4);
}

void CPageSink::FillPolygon(const CPoint2D* points, int count) {
    if (count < 2)
        return;
    m_points.clear();
    for (int i = 0; i < count; ++i)
        m_points.push_back(ToPage(points[i]));
    if (!AllFinite())
        return;
    // Only after the check, so that a dropped polygon does not split the strokes being gathered.
    FlushStrokes();
    for (int i = 0; i < count; ++i) {
        const CPoint2D& p = m_points[static_cast<std::size_t>(i)];
        if (i == 0)
            m_page->MoveTo(p.x, p.y);
        else
            m_page->LineTo(p.x, p.y);
    }
    m_page->ClosePath();
    m_page->FillPath();
}

void CPageSink::Arc(const CArcShape& arc, double t0, double t1) {
    m_points.clear();
    if (!AddArc(Ellipse(arc.centre, arc.radius, arc.ratio, arc.rotation), t0, t1))
        return;
    EmitArc(0, m_points.size(), true);
    m_pathOpen = true;
}

void CPageSink::WideArc(const CArcShape& arc, double t0, double t1, double w0, double w1) {
    const CPoint2D& centre = arc.centre;
    const double radius = arc.radius, ratio = arc.ratio, rotation = arc.rotation;
    if (w0 == w1 && ratio == 1.0) {
        // Both edges of an even band are arcs themselves.
        m_points.clear();
        if (!AddArc(Ellipse(centre, radius + w0 / 2, 1.0, rotation), t0, t1))
            return;
        // Marks where the second arc's points begin; it runs from t1 back to t0, so the two
        // together trace one closed outline.
        const std::size_t inner = m_points.size();
        if (!AddArc(Ellipse(centre, std::max(0.0, radius - w0 / 2), 1.0, rotation), t1, t0))
            return;
        // Both arcs have passed the check by now, so nothing is emitted for half a band.
        FlushStrokes();
        EmitArc(0, inner, true);
        EmitArc(inner, m_points.size(), false);
        m_page->ClosePath();
        m_page->FillPath();
        return;
    }
    // A tapering band has no arc for an edge: its outline in fine steps.
    const int steps = Pieces(std::fabs(t1 - t0) / 0.02, 8);
    // A buffer of its own, because FillPolygon clears m_points before it reads the points passed
    // in. The step limit keeps it to 2 * 65537 points, and a quarter turn takes 78 steps.
    std::vector<CPoint2D> outline;
    outline.reserve(2 * (steps + 1));
    const double c = std::cos(rotation), s = std::sin(rotation);
    auto at = [&](int i, double side) {
        const double t = t0 + (t1 - t0) * i / steps;
        // Stops at the centre where half the width exceeds the radius; a negative radius would put
        // the point on the opposite side.
        const double r = std::max(0.0, radius + side * (w0 + (w1 - w0) * i / steps) / 2);
        const double x = r * std::cos(t), y = r * ratio * std::sin(t);
        return CPoint2D(centre.x + x * c - y * s, centre.y + x * s + y * c);
    };
    for (int i = 0; i <= steps; ++i)
        outline.push_back(at(i, 1));
    for (int i = steps; i >= 0; --i)
        outline.push_back(at(i, -1));
    FillPolygon(outline.data(), static_cast<int>(outline.size()));
}
