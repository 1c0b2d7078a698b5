#include "display/ViewNavigator.h"

#include "display/KorvexCADView.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/SolidEntity.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>

namespace {
// One notch of the wheel zooms in by a fifth.
constexpr double kNotchZoom = 1.25;
constexpr int kNotch = 120;

CDrawingSettings* SettingsOf(const CKorvexCADView& view) {
    CKorvexCADDoc* doc = view.GetDocument();
    return doc ? &doc->m_settings : nullptr;
}

// The limits and the drawing's extents together: what the window may roam.
CBox2D AreaOf(const CKorvexCADView& view) {
    return view.GetDocument()->GetWorkingArea();
}

// The window moves over a drawing that stays as it was: the view may keep
// its picture and move it along.
class CWindowMove {
public:
    explicit CWindowMove(CKorvexCADView& view) : m_view(view) { view.BeginWindowMove(); }
    ~CWindowMove() { m_view.EndWindowMove(); }
    CWindowMove(const CWindowMove&) = delete;
    CWindowMove& operator=(const CWindowMove&) = delete;

private:
    CKorvexCADView& m_view;
};

// The rubber band of the second corner: a filled rectangle in XOR mode, so
// drawing it again erases it.
void DrawZoomRectangle(CPreview& preview, CDrawingSettings& s, const CPoint2D& first,
                       const CPoint2D& to) {
    CSolidEntity band(s, first.x, first.y, to.x - first.x, to.y - first.y);
    preview.DrawXor(band);
}
} // namespace

void CViewNavigator::OnZoomAll() {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return;
    // The limits and whatever is drawn beyond them.
    const CBox2D area = AreaOf(m_view);
    m_view.GetDocument()->ChangeSettings([&](CDrawingSettings& w) {
        w.viewOrigin = CPoint2D(area.minX, area.minY);
        w.viewSize = CPoint2D(area.maxX - area.minX, area.maxY - area.minY);
    });
    MarkModified();
    if (CViewHost* host = m_view.GetHost()) {
        host->ReportButton(kCmdZoomAll, false);
        host->Invalidate(false);
    }
}

bool CViewNavigator::ZoomToWindow(const CPoint2D& a, const CPoint2D& b) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s || (a.x == b.x && a.y == b.y))
        return false;
    // Not clamped to the working area: scrolling does that later.
    m_view.GetDocument()->ChangeSettings([&](CDrawingSettings& w) {
        w.viewOrigin = CPoint2D(std::min(a.x, b.x), std::min(a.y, b.y));
        w.viewSize = CPoint2D(std::abs(b.x - a.x), std::abs(b.y - a.y));
    });
    MarkModified();
    if (CViewHost* host = m_view.GetHost())
        host->Invalidate(false);
    return true;
}

void CViewNavigator::MarkModified() {
    if (CKorvexCADDoc* doc = m_view.GetDocument())
        doc->MarkModified(TRUE);
}

// The bar's range is in pixels of the view at the time it was set, and at rest
// the thumb covers the drawing area: a thumb at position asks for the screen
// column position to become the area's left column (and, vertically, the row
// position to become its top row). The ends of the range then give exactly
// the working area.
double CViewNavigator::ThumbToOriginX(int position) const {
    return m_view.ScreenToWorld(POINT{position, 0}).x;
}

double CViewNavigator::ThumbToOriginY(int position) const {
    const RECT a = m_view.GetDrawingArea();
    return m_view.ScreenToWorld(POINT{0, position + (a.bottom - a.top)}).y;
}

void CViewNavigator::OnHScroll(UINT code, int position) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return;
    const RECT a = m_view.GetDrawingArea();
    const double w = m_view.ScreenToWorld(POINT{a.right, a.top}).x -
                     m_view.ScreenToWorld(POINT{a.left, a.bottom}).x;
    const double before = s->viewOrigin.x;
    double x = before;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        x -= w / 2;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        x += w / 2;
        break;
    case kScrollThumbPosition:
    case SB_THUMBTRACK:
        x = ThumbToOriginX(position);
        break;
    default:
        break;
    }
    // The lower edge is tested last, so a window wider than the working area
    // keeps its left edge on it.
    const CBox2D area = AreaOf(m_view);
    if (x + w > area.maxX)
        x = area.maxX - w;
    if (x < area.minX)
        x = area.minX;
    if (x == before)
        return;
    {
        CWindowMove move(m_view);
        m_view.GetDocument()->ChangeSettings([&](CDrawingSettings& w) { w.viewOrigin.x = x; });
        MarkModified();
    }
    UpdateScrollBar(SB_HORZ);
    AfterScroll();
}

void CViewNavigator::OnVScroll(UINT code, int position) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return;
    const RECT a = m_view.GetDrawingArea();
    const double h = m_view.ScreenToWorld(POINT{a.right, a.top}).y -
                     m_view.ScreenToWorld(POINT{a.left, a.bottom}).y;
    const double before = s->viewOrigin.y;
    double y = before;
    // Screen y grows downwards: "up" moves the window up the world.
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        y += h / 2;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        y -= h / 2;
        break;
    case kScrollThumbPosition:
    case SB_THUMBTRACK:
        y = ThumbToOriginY(position);
        break;
    default:
        break;
    }
    const CBox2D area = AreaOf(m_view);
    if (y + h > area.maxY)
        y = area.maxY - h;
    if (y < area.minY)
        y = area.minY;
    if (code == SB_THUMBTRACK && y == before)
        return;
    if (y != before) {
        CWindowMove move(m_view);
        m_view.GetDocument()->ChangeSettings([&](CDrawingSettings& w) { w.viewOrigin.y = y; });
        MarkModified();
    }
    UpdateScrollBar(SB_VERT);
    if (y == before)
        return;
    AfterScroll();
}

void CViewNavigator::AfterScroll() {
    if (CViewHost* host = m_view.GetHost()) {
        host->Invalidate(false);
        host->UpdateWindow();
    }
    m_view.Input().AfterScroll();
}

void CViewNavigator::UpdateScrollBar(int bar) {
    const CDrawingSettings* s = SettingsOf(m_view);
    if (!s || (bar != SB_HORZ && bar != SB_VERT))
        return;
    const RECT a = m_view.GetDrawingArea();
    const CPoint2D upperRight = m_view.ScreenToWorld(POINT{a.right, a.top});
    const CBox2D area = AreaOf(m_view);
    const CPoint2D areaMin(area.minX, area.minY), areaMax(area.maxX, area.maxY);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (bar == SB_HORZ) {
        info.nMin = m_view.WorldToScreen(areaMin).x;
        info.nMax = upperRight.x > areaMax.x ? a.right : m_view.WorldToScreen(areaMax).x;
        info.nPage = static_cast<unsigned>(std::max(0, a.right - a.left + 1));
        info.nPos = a.left;
    } else {
        info.nMin = upperRight.y > areaMax.y ? a.top : m_view.WorldToScreen(areaMax).y;
        info.nMax = m_view.WorldToScreen(areaMin).y;
        info.nPage = static_cast<unsigned>(std::max(0, a.bottom - a.top + 1));
        info.nPos = a.top;
    }
    m_scrollInfo[bar] = info;
    if (CViewHost* host = m_view.GetHost())
        host->SetScrollInfo(bar, info, true);
}

void CViewNavigator::OnMouseWheel(POINT p, int delta, UINT keyState) {
    if (delta == 0 || !SettingsOf(m_view))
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

void CViewNavigator::ZoomAbout(POINT p, double factor) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s || !(factor > 0) || !std::isfinite(factor))
        return;
    const CPoint2D under = m_view.ScreenToWorld(p);
    const RECT a = m_view.GetDrawingArea();
    m_view.GetDocument()->ChangeSettings([&](CDrawingSettings& w) {
        w.viewSize = CPoint2D(w.viewSize.x * factor, w.viewSize.y * factor);
        // The scale of the new size, then the origin that keeps the point.
        const double upp = m_view.GetUnitsPerPixel();
        w.viewOrigin = CPoint2D(under.x - (p.x - a.left) * upp, under.y - (a.bottom - p.y) * upp);
    });
    MarkModified();
    if (CViewHost* host = m_view.GetHost())
        host->Invalidate(false);
}

void CViewNavigator::OnMButtonDown(POINT p) {
    m_panning = true;
    m_panFrom = p;
}

void CViewNavigator::OnMButtonDrag(POINT p) {
    if (!m_panning)
        return;
    PanByPixels(p.x - m_panFrom.x, p.y - m_panFrom.y);
    m_panFrom = p;
}

void CViewNavigator::OnMButtonUp(POINT p) {
    OnMButtonDrag(p);
    m_panning = false;
}

void CViewNavigator::PanByPixels(int dx, int dy) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s || (dx == 0 && dy == 0))
        return;
    const RECT a = m_view.GetDrawingArea();
    const CPoint2D upperRight = m_view.ScreenToWorld(POINT{a.right, a.top});
    const CPoint2D lowerLeft = m_view.ScreenToWorld(POINT{a.left, a.bottom});
    const double w = upperRight.x - lowerLeft.x, h = upperRight.y - lowerLeft.y;
    const double upp = m_view.GetUnitsPerPixel();
    const CPoint2D before = s->viewOrigin;
    // The drawing follows the pointer: the window moves the other way.
    double x = before.x - dx * upp, y = before.y + dy * upp;
    // As scrolling clamps: the lower edge tested last.
    const CBox2D area = AreaOf(m_view);
    if (x + w > area.maxX)
        x = area.maxX - w;
    if (x < area.minX)
        x = area.minX;
    if (y + h > area.maxY)
        y = area.maxY - h;
    if (y < area.minY)
        y = area.minY;
    if (x == before.x && y == before.y)
        return;
    {
        CWindowMove move(m_view);
        m_view.GetDocument()->ChangeSettings(
            [&](CDrawingSettings& w) { w.viewOrigin = CPoint2D(x, y); });
        MarkModified();
    }
    UpdateScrollBar(SB_HORZ);
    UpdateScrollBar(SB_VERT);
    if (CViewHost* host = m_view.GetHost())
        host->Invalidate(false);
}

void CViewNavigator::OnZoomWindow() {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return;
    m_view.BeginCommand(kCmdZoomWindow);
    CPoint2D first;
    InputState state =
        m_view.Input().GetPoint(s->viewOrigin, s->viewOrigin, first, IDS_ZOOM_CORNER1,
                                IDS_ZOOM_CORNER1_HELP, PromptShowsDefault | NoDragUpdates);
    if (state == Accepted || state == DefaultTaken) {
        CPoint2D second, shown;
        bool drawn = false;
        for (;;) {
            const CPoint2D upperRight(s->viewOrigin.x + s->viewSize.x,
                                      s->viewOrigin.y + s->viewSize.y);
            state = m_view.Input().GetPoint(first, upperRight, second, IDS_ZOOM_CORNER2,
                                            IDS_ZOOM_CORNER2_HELP, 0);
            if (drawn)
                DrawZoomRectangle(m_view.Preview(), *s, first, shown);
            drawn = false;
            if (state == PenDown) {
                DrawZoomRectangle(m_view.Preview(), *s, first, second);
                shown = second;
                drawn = true;
                continue;
            }
            if (state == Outside)
                continue;
            if (state == Accepted || state == DefaultTaken)
                ZoomToWindow(first, second);
            break;
        }
    }
    m_view.EndCommand();
}
