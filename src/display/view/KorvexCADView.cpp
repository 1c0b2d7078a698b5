/*
 * Shows a drawing in a window: converts between pixels and world units, scrolls and zooms the view
 * window kept in the document's settings, and paints. A change of the view window goes through
 * MarkModified, which makes the document drop the back buffers of its views, and then asks the
 * host for a paint. OnDraw renders the entities only when the back buffer is empty, and otherwise
 * just copies it to the screen. Without a document or a host, most calls do nothing or return
 * neutral values.
 */
#include "display/view/KorvexCADView.h"

#include "display/render/RenderContext.h"
#include "display/view/DotGrid.h"
#include "display/view/ViewCommands.h"
#include "document/KorvexCADDoc.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DCFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// The same guards as the render context, so both map a degenerate window alike.
double UnitsPerPixel(const RECT& area, const CDrawingSettings& s) {
    const double width = std::max(1, area.right - area.left);
    const double height = std::max(1, area.bottom - area.top);
    const double upp = std::max(s.viewSize.x / width, s.viewSize.y / height);
    return upp > 0 ? upp : 1.0;
}

int ToDevice(double v) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 2);
    if (!(v > -kLimit))
        return static_cast<int>(-kLimit);
    if (v > kLimit)
        return static_cast<int>(kLimit);
    return static_cast<int>(v);
}

double HalfAway(double d) {
    return d >= 0 ? 0.5 : -0.5;
}

} // namespace

// The document walks its list of views to drop their buffers, so a view has to leave that list
// before it dies.
CKorvexCADView::~CKorvexCADView() {
    if (CDocument* doc = CView::GetDocument())
        doc->RemoveView(this);
}

CKorvexCADDoc* CKorvexCADView::GetDocument() const {
    return static_cast<CKorvexCADDoc*>(CView::GetDocument());
}

// Null while no document is attached; callers test for it before using the view window.
CDrawingSettings* CKorvexCADView::Settings() const {
    CKorvexCADDoc* doc = GetDocument();
    return doc ? &doc->m_settings : nullptr;
}

RECT CKorvexCADView::GetClientRect() const {
    return m_host ? m_host->GetClientRect() : RECT{};
}

CDC* CKorvexCADView::GetDC() {
    return m_host ? m_host->GetDC() : nullptr;
}

void CKorvexCADView::ReleaseDC(CDC* dc) {
    if (m_host)
        m_host->ReleaseDC(dc);
}

// The margins are the ones CRenderContext::Init takes off. They have to stay equal, or a picked
// point would miss what is drawn under the pointer. A client 0 to 100 wide gives an area from 1 to
// 98.
RECT CKorvexCADView::GetDrawingArea() const {
    const RECT c = GetClientRect();
    return RECT{c.left + 1, c.top + 1, c.right - 2, c.bottom - 2};
}

double CKorvexCADView::GetUnitsPerPixel() const {
    const CDrawingSettings* s = Settings();
    return s ? UnitsPerPixel(GetDrawingArea(), *s) : 1.0;
}

CPoint2D CKorvexCADView::ScreenToWorld(const POINT& p) const {
    const CDrawingSettings* s = Settings();
    if (!s)
        return CPoint2D();
    const RECT a = GetDrawingArea();
    const double upp = UnitsPerPixel(a, *s);
    // The scale is shared by both axes and y is counted up from the bottom row. With left 1, 2
    // units per pixel and the origin at 0, column 6 gives x = 10.
    return CPoint2D((p.x - a.left) * upp + s->viewOrigin.x,
                    (a.bottom - p.y) * upp + s->viewOrigin.y);
}

POINT CKorvexCADView::WorldToScreen(const CPoint2D& w) const {
    const CDrawingSettings* s = Settings();
    if (!s)
        return POINT{};
    const RECT a = GetDrawingArea();
    const double upp = UnitsPerPixel(a, *s);
    const double dx = w.x - s->viewOrigin.x;
    const double dy = w.y - s->viewOrigin.y;
    return POINT{ToDevice(dx / upp + a.left + HalfAway(dx)),
                 a.bottom - ToDevice(dy / upp + HalfAway(dy))};
}

bool CKorvexCADView::ExecuteCommand(int id) {
    if (id == kCmdZoomAll) {
        OnZoomAll();
        return true;
    }
    return false;
}

void CKorvexCADView::OnZoomAll() {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    // The limits, not the entities' extents.
    s->viewOrigin = s->limitsMin;
    s->viewSize = CPoint2D(s->limitsMax.x - s->limitsMin.x, s->limitsMax.y - s->limitsMin.y);
    // This has to come before the paint request: it empties the back buffer, and OnDraw would
    // otherwise copy the old picture again.
    MarkModified();
    if (m_host) {
        m_host->ReportButton(kCmdZoomAll, false);
        m_host->Invalidate(false);
    }
}

bool CKorvexCADView::ZoomToWindow(const CPoint2D& a, const CPoint2D& b) {
    CDrawingSettings* s = Settings();
    if (!s || (a.x == b.x && a.y == b.y))
        return false;
    // Not clamped to the limits: scrolling does that later.
    s->viewOrigin = CPoint2D(std::min(a.x, b.x), std::min(a.y, b.y));
    // Corners equal in just one coordinate pass the test above: (5, 0) and (5, 10) give a size of
    // 0 by 10, and the scale then comes from the height alone.
    s->viewSize = CPoint2D(std::abs(b.x - a.x), std::abs(b.y - a.y));
    MarkModified();
    if (m_host)
        m_host->Invalidate(false);
    return true;
}

void CKorvexCADView::MarkModified() {
    if (CKorvexCADDoc* doc = GetDocument())
        doc->MarkModified(TRUE);
}

// The bar's range is in pixels of the view at the time it was set, and at rest
// the thumb covers the drawing area: a thumb at position asks for the screen
// column position to become the area's left column (and, vertically, the row
// position to become its top row). The ends of the range then give exactly
// the limits.
double CKorvexCADView::ThumbToOriginX(int position) const {
    return ScreenToWorld(POINT{position, 0}).x;
}

double CKorvexCADView::ThumbToOriginY(int position) const {
    const RECT a = GetDrawingArea();
    // The origin is the bottom edge of the window, while the thumb names the top row, so the
    // height of the area is added to reach the row that becomes the bottom.
    return ScreenToWorld(POINT{0, position + (a.bottom - a.top)}).y;
}

void CKorvexCADView::OnHScroll(UINT code, int position) {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    const RECT a = GetDrawingArea();
    // The visible width, not viewSize.x: the common scale can show more than was asked for. A 100
    // by 100 window in an area of 200 by 100 pixels shows 200 units across.
    const double w =
        ScreenToWorld(POINT{a.right, a.top}).x - ScreenToWorld(POINT{a.left, a.bottom}).x;
    const double before = s->viewOrigin.x;
    double& x = s->viewOrigin.x;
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
    // The lower limit is tested last, so a window wider than the limits keeps
    // its left edge on them.
    if (x + w > s->limitsMax.x)
        x = s->limitsMax.x - w;
    if (x < s->limitsMin.x)
        x = s->limitsMin.x;
    if (x == before)
        return;
    // The bar is computed from the current origin, so it can only be set once x has its final
    // value.
    UpdateScrollBar(SB_HORZ);
    AfterScroll();
}

void CKorvexCADView::OnVScroll(UINT code, int position) {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    const RECT a = GetDrawingArea();
    // Measured like the width in OnHScroll, so it is the height really shown, which can exceed
    // viewSize.y.
    const double h =
        ScreenToWorld(POINT{a.right, a.top}).y - ScreenToWorld(POINT{a.left, a.bottom}).y;
    const double before = s->viewOrigin.y;
    double& y = s->viewOrigin.y;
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
    if (y + h > s->limitsMax.y)
        y = s->limitsMax.y - h;
    if (y < s->limitsMin.y)
        y = s->limitsMin.y;
    // Only a drag that moves nothing skips the bar. Other codes set it again even when the origin
    // stays, so a thumb released past the end returns to its place.
    if (code == SB_THUMBTRACK && y == before)
        return;
    UpdateScrollBar(SB_VERT);
    if (y == before)
        return;
    AfterScroll();
}

void CKorvexCADView::AfterScroll() {
    MarkModified();
    if (m_host) {
        m_host->Invalidate(false);
        // Paints at once, so the drawing follows the thumb while it is being dragged.
        m_host->UpdateWindow();
    }
    // The point is kept in world units, so after the scroll it converts to its new pixel. The flag
    // is cleared before the events are queued, so one request posts them once.
    if (keyScrollPending) {
        keyScrollPending = false;
        const POINT p = WorldToScreen(keyScrollPoint);
        if (m_host) {
            m_host->PostPenEvent(PenEvent::down, p);
            m_host->PostPenEvent(PenEvent::move, p);
        }
    }
}

void CKorvexCADView::UpdateScrollBar(int bar) {
    const CDrawingSettings* s = Settings();
    // Any other value would also be a wrong index into m_scrollInfo below.
    if (!s || (bar != SB_HORZ && bar != SB_VERT))
        return;
    const RECT a = GetDrawingArea();
    const CPoint2D upperRight = ScreenToWorld(POINT{a.right, a.top});
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (bar == SB_HORZ) {
        // Negative once the window has moved right of the limits' left edge. With left 1, origin
        // 20, lower limit 0 and 2 units per pixel it is -9, and a thumb put there gives (-9 - 1) *
        // 2 + 20 = 0, the limit itself.
        info.nMin = WorldToScreen(s->limitsMin).x;
        info.nMax = upperRight.x > s->limitsMax.x ? a.right : WorldToScreen(s->limitsMax).x;
        info.nPage = static_cast<unsigned>(std::max(0, a.right - a.left + 1));
        info.nPos = a.left;
    } else {
        info.nMin = upperRight.y > s->limitsMax.y ? a.top : WorldToScreen(s->limitsMax).y;
        info.nMax = WorldToScreen(s->limitsMin).y;
        info.nPage = static_cast<unsigned>(std::max(0, a.bottom - a.top + 1));
        info.nPos = a.top;
    }
    m_scrollInfo[bar] = info;
    if (m_host)
        m_host->SetScrollInfo(bar, info, true);
}

// The buffer has the size of the old client area; OnDraw makes one of the new size only when it
// finds none.
void CKorvexCADView::OnSize(int, int) {
    DropBackBuffer();
}

void CKorvexCADView::DropBackBuffer() {
    backBuffer.DeleteObject();
}

// Paints in two stages: a missing back buffer is created and rendered, then the buffer is copied
// to the screen. The cursor is drawn on the screen alone, so moving it never calls for a new
// rendering.
void CKorvexCADView::OnDraw(CDC* pDC) {
    if (suppressPaint || !pDC || !m_dcFactory)
        return;
    CKorvexCADDoc* doc = GetDocument();
    if (!doc)
        return;
    const RECT client = GetClientRect();
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;

    std::unique_ptr<CDC> memory = m_dcFactory->CreateCompatibleDC(pDC);
    bool fresh = false;
    if (backBuffer.IsEmpty()) {
        backBuffer.CreateCompatibleBitmap(pDC, width, height);
        fresh = true;
    }
    memory->SelectBitmap(&backBuffer);

    if (fresh) {
        // Stays on the screen until the copy below covers it.
        pDC->SetTextColor(0x0000FF);
        pDC->SetBkColor(0xFFFFFF);
        pDC->SetBkMode(OPAQUE);
        pDC->TextOut(0, height / 2, CString(u" rendering... "));
        if (m_host)
            m_host->Flush();

        CRenderContext rc;
        rc.Init(memory.get(), client, &doc->m_settings, nullptr, nullptr);
        rc.DrawBackground();
        doc->m_entities.RenderAll(rc);

        CBitmap grid;
        if (BuildDotGrid(rc, doc->m_settings, client, grid) > 0) {
            // One blit: every dot inverts the pixel under it.
            std::unique_ptr<CDC> gridDC = m_dcFactory->CreateCompatibleDC(pDC);
            gridDC->SelectBitmap(&grid);
            // With these colors the XOR flips the pixels that arrive white and leaves those that
            // arrive black: 0x101010 under a dot becomes 0xEFEFEF.
            memory->SetBkColor(0xFFFFFF);
            memory->SetTextColor(0);
            memory->BitBlt(0, 0, width, height, gridDC.get(), 0, 0, SRCINVERT);
            gridDC->SelectBitmap(nullptr);
        }
    }

    // The copy has to reach the whole client area, whatever clip was left on the surface.
    pDC->SelectClipRect(nullptr);
    pDC->BitBlt(0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
    // GDI allows a bitmap in one device context at a time and does not delete a selected one, so
    // the buffer is released here for the next paint or DropBackBuffer.
    memory->SelectBitmap(nullptr);
    // The copy has just covered the cursor.
    if (cursorShown)
        DrawCursor(pDC);
    // Zooming does not touch the bars itself; they catch up with the new window here.
    UpdateScrollBar(SB_HORZ);
    UpdateScrollBar(SB_VERT);
}

// XOR drawing undoes itself: a second call with the same point and radius restores the pixels. A
// negative radius draws nothing, 0 draws a crosshair across the client area, and a positive one
// draws a disc.
void CKorvexCADView::DrawCursor(CDC* dc) {
    if (!dc || cursorRadius < 0)
        return;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    if (cursorRadius == 0) {
        const RECT c = GetClientRect();
        const CPen oldPen = dc->SelectPen(CPen{0xFFFFFF, 1});
        dc->MoveTo(cursorPoint.x, c.top);
        dc->LineTo(cursorPoint.x, c.bottom);
        dc->MoveTo(c.left, cursorPoint.y);
        dc->LineTo(c.right, cursorPoint.y);
        dc->SelectPen(oldPen);
    } else {
        // A black pen leaves the outline as it is: only the disc is inverted.
        const int r = cursorRadius;
        const CPen oldPen = dc->SelectPen(CPen{0, 1});
        dc->Ellipse(cursorPoint.x - r, cursorPoint.y - r, cursorPoint.x + r, cursorPoint.y + r);
        dc->SelectPen(oldPen);
    }
    dc->SetROP2(oldRop);
}
