#include "display/KorvexCADView.h"

#include "display/DotGrid.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/render/RenderContext.h"
#include "gdi/DC.h"
#include "gdi/DCFactory.h"
#include "gdi/ViewMapping.h"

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

CBox2D CKorvexCADView::GetWorkingArea() const {
    const CKorvexCADDoc* doc = GetDocument();
    return doc ? doc->GetWorkingArea() : CBox2D();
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
        m_navigator.OnZoomAll();
        return true;
    }
    return false;
}

void CKorvexCADView::OnKeyDown(UINT key) {
    if (key == VK_ESCAPE)
        m_preselection.OnEscape();
    if (m_input.OnKeyDown(key))
        return;
    switch (key) {
    case VK_LEFT:
        m_navigator.OnHScroll(SB_LINEUP, 0);
        break;
    case VK_RIGHT:
        m_navigator.OnHScroll(SB_LINEDOWN, 0);
        break;
    case VK_UP:
        m_navigator.OnVScroll(SB_LINEUP, 0);
        break;
    case VK_DOWN:
        m_navigator.OnVScroll(SB_LINEDOWN, 0);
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
        rc.ClipToWorkingArea(doc->GetWorkingArea());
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
    m_preselection.RedrawBox(pDC);
    m_navigator.UpdateScrollBar(SB_HORZ);
    m_navigator.UpdateScrollBar(SB_VERT);
}

namespace {
// The widest pen any entity of the drawing can take, in pixels: lineweights
// are pixels at every zoom. -1 when it is too wide to matter (draw everything).
int WidestPenPixels(const CKorvexCADDoc& doc) {
    double widest = doc.GetWidestLineweight();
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
    const CBox2D bounds = pen < 0 ? CBox2D() : doc.GetBounds();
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
