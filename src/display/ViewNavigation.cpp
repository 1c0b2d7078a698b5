// Wheel zoom and middle-button panning, the navigation desktop drafting users
// expect. Both change the window the way zoom and scrolling do: the drawing is
// marked modified, and pans stay within the limits as scrolling does.
#include "display/KorvexCADView.h"

#include "drawing/document/KorvexCADDoc.h"

#include <cmath>

namespace {
// One notch of the wheel zooms in by a fifth.
constexpr double kNotchZoom = 1.25;
constexpr int kNotch = 120;
} // namespace

void CKorvexCADView::OnMouseWheel(POINT p, int delta, UINT keyState) {
    if (delta == 0 || !Settings())
        return;
    if (keyState & (MK_CONTROL | MK_SHIFT)) {
        const UINT code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
        if (keyState & MK_SHIFT)
            OnHScroll(code, 0);
        else
            OnVScroll(code, 0);
        return;
    }
    // Forward (positive) zooms in.
    ZoomAbout(p, std::pow(kNotchZoom, -static_cast<double>(delta) / kNotch));
}

void CKorvexCADView::ZoomAbout(POINT p, double factor) {
    CDrawingSettings* s = Settings();
    if (!s || !(factor > 0) || !std::isfinite(factor))
        return;
    const CPoint2D under = ScreenToWorld(p);
    const RECT a = GetDrawingArea();
    GetDocument()->ChangeSettings([&](CDrawingSettings& w) {
        w.viewSize = CPoint2D(w.viewSize.x * factor, w.viewSize.y * factor);
        // The scale of the new size, then the origin that keeps the point.
        const double upp = GetUnitsPerPixel();
        w.viewOrigin = CPoint2D(under.x - (p.x - a.left) * upp, under.y - (a.bottom - p.y) * upp);
    });
    MarkModified();
    if (m_host)
        m_host->Invalidate(false);
}

void CKorvexCADView::OnMButtonDown(POINT p) {
    m_panning = true;
    m_panFrom = p;
}

void CKorvexCADView::OnMButtonDrag(POINT p) {
    if (!m_panning)
        return;
    PanByPixels(p.x - m_panFrom.x, p.y - m_panFrom.y);
    m_panFrom = p;
}

void CKorvexCADView::OnMButtonUp(POINT p) {
    OnMButtonDrag(p);
    m_panning = false;
}

void CKorvexCADView::PanByPixels(int dx, int dy) {
    CDrawingSettings* s = Settings();
    if (!s || (dx == 0 && dy == 0))
        return;
    const RECT a = GetDrawingArea();
    const CPoint2D upperRight = ScreenToWorld(POINT{a.right, a.top});
    const CPoint2D lowerLeft = ScreenToWorld(POINT{a.left, a.bottom});
    const double w = upperRight.x - lowerLeft.x, h = upperRight.y - lowerLeft.y;
    const double upp = GetUnitsPerPixel();
    const CPoint2D before = s->viewOrigin;
    // The drawing follows the pointer: the window moves the other way.
    double x = before.x - dx * upp, y = before.y + dy * upp;
    // As scrolling clamps: the lower limit tested last.
    if (x + w > s->limitsMax.x)
        x = s->limitsMax.x - w;
    if (x < s->limitsMin.x)
        x = s->limitsMin.x;
    if (y + h > s->limitsMax.y)
        y = s->limitsMax.y - h;
    if (y < s->limitsMin.y)
        y = s->limitsMin.y;
    if (x == before.x && y == before.y)
        return;
    GetDocument()->ChangeSettings([&](CDrawingSettings& w) { w.viewOrigin = CPoint2D(x, y); });
    UpdateScrollBar(SB_HORZ);
    UpdateScrollBar(SB_VERT);
    MarkModified();
    if (m_host)
        m_host->Invalidate(false);
}
