#include "display/KorvexCADView.h"

#include "display/DotGrid.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/render/RenderContext.h"
#include "drawing/render/ViewMapping.h"
#include "gdi/DC.h"
#include "gdi/DCFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

CKorvexCADView::~CKorvexCADView() {
    if (CDocument* doc = CView::GetDocument())
        doc->RemoveView(this);
}

CKorvexCADDoc* CKorvexCADView::GetDocument() const {
    return static_cast<CKorvexCADDoc*>(CView::GetDocument());
}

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

CViewMapping CKorvexCADView::GetMapping() const {
    const CDrawingSettings* s = Settings();
    return s ? CViewMapping(GetClientRect(), s->viewOrigin, s->viewSize) : CViewMapping();
}

RECT CKorvexCADView::GetDrawingArea() const {
    const RECT c = GetClientRect();
    return RECT{c.left + 1, c.top + 1, c.right - 2, c.bottom - 2};
}

double CKorvexCADView::GetUnitsPerPixel() const {
    return Settings() ? GetMapping().unitsPerPixel : 1.0;
}

CPoint2D CKorvexCADView::ScreenToWorld(const POINT& p) const {
    return Settings() ? GetMapping().ScreenToWorld(p) : CPoint2D();
}

POINT CKorvexCADView::WorldToScreen(const CPoint2D& w) const {
    return Settings() ? GetMapping().WorldToScreen(w) : POINT{};
}

// The view's own commands start here (the drawing commands start in the
// command registry). They run inside a waiting command, so the rule for an
// inner command holds: never delete or change an entity an outer command
// holds; only the view and the settings, through the document.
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
    GetDocument()->ChangeSettings([](CDrawingSettings& w) {
        w.viewOrigin = w.limitsMin;
        w.viewSize = CPoint2D(w.limitsMax.x - w.limitsMin.x, w.limitsMax.y - w.limitsMin.y);
    });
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
    GetDocument()->ChangeSettings([&](CDrawingSettings& w) {
        w.viewOrigin = CPoint2D(std::min(a.x, b.x), std::min(a.y, b.y));
        w.viewSize = CPoint2D(std::abs(b.x - a.x), std::abs(b.y - a.y));
    });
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
    return ScreenToWorld(POINT{0, position + (a.bottom - a.top)}).y;
}

void CKorvexCADView::OnHScroll(UINT code, int position) {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    const RECT a = GetDrawingArea();
    const double w =
        ScreenToWorld(POINT{a.right, a.top}).x - ScreenToWorld(POINT{a.left, a.bottom}).x;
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
    // The lower limit is tested last, so a window wider than the limits keeps
    // its left edge on them.
    if (x + w > s->limitsMax.x)
        x = s->limitsMax.x - w;
    if (x < s->limitsMin.x)
        x = s->limitsMin.x;
    if (x == before)
        return;
    GetDocument()->ChangeSettings([&](CDrawingSettings& w) { w.viewOrigin.x = x; });
    UpdateScrollBar(SB_HORZ);
    AfterScroll();
}

void CKorvexCADView::OnVScroll(UINT code, int position) {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    const RECT a = GetDrawingArea();
    const double h =
        ScreenToWorld(POINT{a.right, a.top}).y - ScreenToWorld(POINT{a.left, a.bottom}).y;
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
    if (y + h > s->limitsMax.y)
        y = s->limitsMax.y - h;
    if (y < s->limitsMin.y)
        y = s->limitsMin.y;
    if (code == SB_THUMBTRACK && y == before)
        return;
    if (y != before)
        GetDocument()->ChangeSettings([&](CDrawingSettings& w) { w.viewOrigin.y = y; });
    UpdateScrollBar(SB_VERT);
    if (y == before)
        return;
    AfterScroll();
}

void CKorvexCADView::AfterScroll() {
    MarkModified();
    if (m_host) {
        m_host->Invalidate(false);
        m_host->UpdateWindow();
    }
    m_input.AfterScroll();
}

void CKorvexCADView::UpdateScrollBar(int bar) {
    const CDrawingSettings* s = Settings();
    if (!s || (bar != SB_HORZ && bar != SB_VERT))
        return;
    const RECT a = GetDrawingArea();
    const CPoint2D upperRight = ScreenToWorld(POINT{a.right, a.top});
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (bar == SB_HORZ) {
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

void CKorvexCADView::OnKeyDown(UINT key) {
    if (m_input.OnKeyDown(key))
        return;
    switch (key) {
    case VK_LEFT:
        OnHScroll(SB_LINEUP, 0);
        break;
    case VK_RIGHT:
        OnHScroll(SB_LINEDOWN, 0);
        break;
    case VK_UP:
        OnVScroll(SB_LINEUP, 0);
        break;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN, 0);
        break;
    default:
        break;
    }
}

void CKorvexCADView::OnSize(int, int) {
    DropBackBuffer();
}

void CKorvexCADView::DropBackBuffer() {
    if (!backBuffer.IsEmpty())
        m_spareBuffer = std::move(backBuffer);
}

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
        // The background covers all of it below.
        if (m_spareBuffer.Width() == width && m_spareBuffer.Height() == height &&
            !m_spareBuffer.IsMonochrome())
            backBuffer = std::move(m_spareBuffer);
        else
            backBuffer.CreateCompatibleBitmap(pDC, width, height);
        m_spareBuffer.DeleteObject();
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
        RenderVisible(*doc, rc);

        CBitmap grid;
        if (BuildDotGrid(rc, doc->m_settings, client, grid) > 0) {
            // One blit: every dot inverts the pixel under it.
            std::unique_ptr<CDC> gridDC = m_dcFactory->CreateCompatibleDC(pDC);
            gridDC->SelectBitmap(&grid);
            memory->SetBkColor(0xFFFFFF);
            memory->SetTextColor(0);
            memory->BitBlt(0, 0, width, height, gridDC.get(), 0, 0, SRCINVERT);
            gridDC->SelectBitmap(nullptr);
        }
    }

    pDC->SelectClipRect(nullptr);
    pDC->BitBlt(0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
    memory->SelectBitmap(nullptr);
    // The copy has just covered the cursor.
    if (m_input.cursorShown)
        m_input.DrawCursor(pDC);
    UpdateScrollBar(SB_HORZ);
    UpdateScrollBar(SB_VERT);
}

namespace {
// The widest pen any entity of the drawing can take, in pixels: lineweights
// are pixels at every zoom. -1 when it is too wide to matter (draw everything).
int WidestPenPixels(const CKorvexCADDoc& doc) {
    double widest = doc.GetSpatialIndex().GetWidestLineweight();
    for (auto it = doc.m_layers.begin(); it != doc.m_layers.end(); ++it)
        widest = std::max(widest, it.value()->lineweight);
    if (!(widest < 1e6))
        return -1;
    return LineweightToPixels(widest);
}
} // namespace

void CKorvexCADView::RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc) {
    const CEntityList& entities = doc.GetEntities();
    const int pen = entities.IsEmpty() ? 0 : WidestPenPixels(doc);
    // Half the widest pen either side of a centre line, a pixel of rounding on
    // each of the mapping and the pen offsets, and the one-pixel marks of
    // pieces shorter than a pixel: nothing drawn farther out than this from an
    // entity's box reaches a visible pixel.
    const double margin = (pen / 2.0 + 4.0) * rc.unitsPerPixel;
    const CBox2D window = rc.VisibleWorld().Inflated(margin);
    const CBox2D bounds = pen < 0 ? CBox2D() : doc.GetSpatialIndex().GetBounds();
    // A window over most of the drawing leaves too little out to be worth a
    // query: drawing the rest costs less than finding and ordering the many.
    const CBox2D shown(std::max(window.minX, bounds.minX), std::max(window.minY, bounds.minY),
                       std::min(window.maxX, bounds.maxX), std::min(window.maxY, bounds.maxY));
    const bool most = !bounds.IsEmpty() && !shown.IsEmpty() &&
                      shown.Width() * shown.Height() >= 0.5 * bounds.Width() * bounds.Height();
    if (pen < 0 || window.IsEmpty() || !std::isfinite(window.Width() + window.Height()) || most) {
        entities.RenderAll(rc);
        return;
    }
    doc.GetSpatialIndex().FindDrawn(window, m_visible);
    // The entities found lie scattered over the drawing's memory: each is
    // fetched a few entities ahead of its turn.
    const std::size_t count = m_visible.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 8 < count)
            __builtin_prefetch(m_visible[i + 8]);
        if (m_visible[i]->Render(rc) == 0)
            break;
    }
    m_visible.clear();
}
