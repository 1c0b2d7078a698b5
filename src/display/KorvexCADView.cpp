#include "display/KorvexCADView.h"

#include "core/Cores.h"
#include "display/BackToFrontPass.h"
#include "display/DotGrid.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "gdi/DC.h"
#include "gdi/DCFactory.h"
#include "gdi/ViewMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

// The longest chord, in pixels, a curve within box is drawn with: the steps
// of a full turn as arcs take them, for the largest radius the box holds.
int ChordPixels(const CBox2D& box, double upp) {
    const double r = std::max(box.Width(), box.Height()) / 2 / upp;
    const double turn = 6.28318530717958;
    const int steps = static_cast<int>(std::min(512.0, turn / (8 * std::atan2(0.5, r))));
    const double chord = 1.5 * turn * r / std::max(1, steps);
    return chord < 1e6 ? static_cast<int>(std::ceil(chord)) : 1000000;
}

// Drawn as lines of the pen alone while no pen is wider than a pixel.
bool IsThinCurve(const CEntity& e) {
    switch (e.GetTypeCode()) {
    case kEntityLine:
    case kEntityArc:
    case kEntityEllipse:
    case kEntityEllipticalArc:
    case kEntityPolylineSegment:
    case kEntityPolylineArcSegment:
        return true;
    default:
        return false;
    }
}
} // namespace

void CKorvexCADView::DropBackBuffer() {
    if (m_windowMoving) {
        // Only the window moved: the next paint may move the picture with it.
        if (!backBuffer.IsEmpty()) {
            m_movedBuffer = std::move(backBuffer);
            m_movedMapping = m_bufferMapping;
            m_movedGrid = std::move(m_grid);
            m_movedGridClip = m_gridClip;
        }
        return;
    }
    if (!m_movedBuffer.IsEmpty())
        m_spareBuffer = std::move(m_movedBuffer);
    if (!backBuffer.IsEmpty())
        m_spareBuffer = std::move(backBuffer);
}

bool CKorvexCADView::MovedByWholePixels(const CViewMapping& now, int& dx, int& dy) const {
    const CViewMapping& was = m_movedMapping;
    if (was.areaLeft != now.areaLeft || was.areaTop != now.areaTop ||
        was.areaRight != now.areaRight || was.areaBottom != now.areaBottom ||
        was.unitsPerPixel != now.unitsPerPixel)
        return false;
    const double x = (was.origin.x - now.origin.x) / now.unitsPerPixel;
    const double y = (now.origin.y - was.origin.y) / now.unitsPerPixel;
    // A step of whole pixels taken in world units comes within rounding of them.
    constexpr double kNear = 1e-6;
    if (!(std::fabs(x - std::round(x)) <= kNear && std::fabs(y - std::round(y)) <= kNear))
        return false;
    // A step past the whole area keeps nothing of the picture.
    if (!(std::fabs(x) < now.areaRight - now.areaLeft + 1 &&
          std::fabs(y) < now.areaBottom - now.areaTop + 1))
        return false;
    dx = static_cast<int>(std::lround(x));
    dy = static_cast<int>(std::lround(y));
    // The selection's fill pattern keeps to the screen's 8 by 8 grid.
    const CKorvexCADDoc* doc = GetDocument();
    if (doc && !doc->m_selection.IsEmpty() && (dx % 8 != 0 || dy % 8 != 0))
        return false;
    return true;
}

void CKorvexCADView::DrawArea(CKorvexCADDoc& doc, CDC* memory, const RECT& client,
                              const RECT& area) {
    CRenderContext rc;
    rc.Init(memory, client, &doc.m_settings, nullptr, nullptr);
    rc.ClipToWorkingArea(doc.GetWorkingArea());
    // Inside the frame the background is the sheet on the surround.
    memory->SelectClipRect(&area);
    memory->FillSolidRect(area, rc.frameColor);
    memory->FillSolidRect(rc.limitsRect, rc.backgroundColor);
    const RECT clip{std::max(rc.clipRect.left, area.left), std::max(rc.clipRect.top, area.top),
                    std::min(rc.clipRect.right, area.right),
                    std::min(rc.clipRect.bottom, area.bottom)};
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    rc.clipRect = clip;
    memory->SelectClipRect(&rc.clipRect);
    RenderVisible(doc, rc,
                  CBox2D(rc.ScreenToWorld(POINT{area.left, area.bottom - 1}),
                         rc.ScreenToWorld(POINT{area.right - 1, area.top})));
}

void CKorvexCADView::EdgeAreas(const CKorvexCADDoc& doc, const CViewMapping& now,
                               const RECT& inside, RECT areas[4]) {
    for (int side = 0; side < 4; ++side)
        areas[side] = RECT{0, 0, 0, 0};
    const auto add = [&](RECT& area, RECT r) {
        r = RECT{std::max(r.left, inside.left), std::max(r.top, inside.top),
                 std::min(r.right, inside.right), std::min(r.bottom, inside.bottom)};
        if (r.left >= r.right || r.top >= r.bottom)
            return;
        if (area.left >= area.right)
            area = r;
        else
            area = RECT{std::min(area.left, r.left), std::min(area.top, r.top),
                        std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
    };
    if (doc.GetEntities().IsEmpty())
        return;
    const int pen = WidestPenPixels(doc);
    if (pen < 0) {
        areas[0] = inside;
        return;
    }
    const double upp = now.unitsPerPixel;
    // Two pixels past each edge reach the picture's own edge and the column
    // left of the window.
    const double margin = (pen / 2.0 + 6.0) * upp;
    const CViewMapping* mappings[2] = {&m_movedMapping, &now};
    for (const CViewMapping* m : mappings) {
        const CBox2D v = m->VisibleWorld();
        const CBox2D bands[4] = {
            CBox2D(v.minX, v.minY, v.minX, v.maxY), CBox2D(v.maxX, v.minY, v.maxX, v.maxY),
            CBox2D(v.minX, v.maxY, v.maxX, v.maxY), CBox2D(v.minX, v.minY, v.maxX, v.minY)};
        for (int side = 0; side < 4; ++side) {
            doc.GetSpatialIndex().FindDrawn(bands[side].Inflated(margin), m_visible);
            for (const CEntity* e : m_visible) {
                // Thin lines and curves are cut at the picture's edges as if
                // drawn whole; only the column left of the window bends them.
                if (side != 0 && pen <= 1 && IsThinCurve(*e))
                    continue;
                const CBox2D box = e->GetExtents().Inflated(margin);
                if (box.IsEmpty() || !box.IsFinite()) {
                    add(areas[side], inside);
                    continue;
                }
                const POINT a = now.WorldToScreen(box.minX, box.maxY);
                const POINT b = now.WorldToScreen(box.maxX, box.minY);
                RECT r{a.x - 1, a.y - 1, b.x + 2, b.y + 2};
                if (side == 0 && pen <= 1) {
                    // A thin continuous line bends only with an end there; a
                    // thin curve only along the chords next to such a point.
                    const double edge = m->origin.x;
                    if (const auto* line = dynamic_cast<const CLineEntity*>(e);
                        line && !line->selected &&
                        DrawnLinetype(*line, nullptr) == LinetypeContinuous()) {
                        if (!(std::min(std::fabs(line->start.x - edge),
                                       std::fabs(line->end.x - edge)) <= 2 * upp))
                            continue;
                    } else if (IsThinCurve(*e)) {
                        r.right = std::min(r.right, inside.left + ChordPixels(box, upp) + 3);
                    }
                }
                add(areas[side], r);
            }
            m_visible.clear();
        }
    }
}

void CKorvexCADView::DrawGrid(CKorvexCADDoc& doc, CDC* memory, CDC* reference, const RECT& client) {
    CRenderContext rc;
    rc.Init(memory, client, &doc.m_settings, nullptr, nullptr);
    rc.ClipToWorkingArea(doc.GetWorkingArea());
    m_gridClip = rc.clipRect;
    if (BuildDotGrid(rc, doc.m_settings, client, m_grid) > 0) {
        // One blit: every dot inverts the pixel under it.
        std::unique_ptr<CDC> gridDC = m_dcFactory->CreateCompatibleDC(reference);
        gridDC->SelectBitmap(&m_grid);
        memory->SetBkColor(0xFFFFFF);
        memory->SetTextColor(0);
        memory->BitBlt(0, 0, client.right - client.left, client.bottom - client.top, gridDC.get(),
                       0, 0, SRCINVERT);
        gridDC->SelectBitmap(nullptr);
    }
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
    const CViewMapping mapping = GetMapping();
    bool fresh = false, moved = false;
    int dx = 0, dy = 0;
    if (backBuffer.IsEmpty()) {
        if (m_movedBuffer.Width() == width && m_movedBuffer.Height() == height &&
            MovedByWholePixels(mapping, dx, dy)) {
            backBuffer = std::move(m_movedBuffer);
            m_grid = std::move(m_movedGrid);
            m_gridClip = m_movedGridClip;
            moved = true;
        } else {
            if (!m_movedBuffer.IsEmpty())
                m_spareBuffer = std::move(m_movedBuffer);
            // The background covers all of it below.
            if (m_spareBuffer.Width() == width && m_spareBuffer.Height() == height &&
                !m_spareBuffer.IsMonochrome())
                backBuffer = std::move(m_spareBuffer);
            else
                backBuffer.CreateCompatibleBitmap(pDC, width, height);
            m_spareBuffer.DeleteObject();
            fresh = true;
        }
        m_movedGrid.DeleteObject();
        m_bufferMapping = mapping;
    }
    memory->SelectBitmap(&backBuffer);

    if (moved) {
        // The old grid comes off before the pixels move; the new one goes over
        // all of them, as a fresh paint lays it.
        if (!m_grid.IsEmpty()) {
            std::unique_ptr<CDC> gridDC = m_dcFactory->CreateCompatibleDC(pDC);
            gridDC->SelectBitmap(&m_grid);
            memory->SelectClipRect(&m_gridClip);
            memory->SetBkColor(0xFFFFFF);
            memory->SetTextColor(0);
            memory->BitBlt(0, 0, width, height, gridDC.get(), 0, 0, SRCINVERT);
            gridDC->SelectBitmap(nullptr);
        }
        // Only what lies inside the frame moves with the drawing.
        const RECT inside{mapping.areaLeft, mapping.areaTop, mapping.areaRight + 1,
                          mapping.areaBottom + 1};
        ShiftPixels(backBuffer, inside, dx, dy);
        // What came into view: a band across the top or the bottom, then one
        // down the left or the right beside what was kept.
        if (dy != 0)
            DrawArea(*doc, memory.get(), client,
                     dy > 0 ? RECT{inside.left, inside.top, inside.right, inside.top + dy}
                            : RECT{inside.left, inside.bottom + dy, inside.right, inside.bottom});
        const int top = inside.top + std::max(0, dy), bottom = inside.bottom + std::min(0, dy);
        if (dx != 0)
            DrawArea(*doc, memory.get(), client,
                     dx > 0 ? RECT{inside.left, top, inside.left + dx, bottom}
                            : RECT{inside.right + dx, top, inside.right, bottom});
        RECT edges[4];
        EdgeAreas(*doc, mapping, inside, edges);
        for (const RECT& edge : edges)
            if (edge.left < edge.right)
                DrawArea(*doc, memory.get(), client, edge);
        DrawGrid(*doc, memory.get(), pDC, client);
    } else if (fresh) {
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
        DrawGrid(*doc, memory.get(), pDC, client);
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

void CKorvexCADView::RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc) {
    RenderVisible(doc, rc, rc.VisibleWorld());
}

void CKorvexCADView::RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc,
                                   const CBox2D& seen) {
    const CEntityList& entities = doc.GetEntities();
    const int pen = entities.IsEmpty() ? 0 : WidestPenPixels(doc);
    // Half the widest pen either side of a centre line, a pixel of rounding on
    // each of the mapping and the pen offsets, and the one-pixel marks of
    // pieces shorter than a pixel: nothing drawn farther out than this from an
    // entity's box reaches a visible pixel.
    const double margin = (pen / 2.0 + 4.0) * rc.unitsPerPixel;
    const CBox2D window = seen.Inflated(margin);
    const CBox2D bounds = pen < 0 ? CBox2D() : doc.GetBounds();
    // A window over most of the drawing leaves too little out to be worth a
    // query: drawing the rest costs less than finding and ordering the many.
    const CBox2D shown(std::max(window.minX, bounds.minX), std::max(window.minY, bounds.minY),
                       std::min(window.maxX, bounds.maxX), std::min(window.maxY, bounds.maxY));
    const bool most = !bounds.IsEmpty() && !shown.IsEmpty() &&
                      shown.Width() * shown.Height() >= 0.5 * bounds.Width() * bounds.Height();
    if (pen < 0 || window.IsEmpty() || !std::isfinite(window.Width() + window.Height()) || most) {
        if (!RenderShared(doc, rc, nullptr))
            entities.RenderAll(rc);
        return;
    }
    doc.GetSpatialIndex().FindDrawn(window, m_visible);
    if (RenderShared(doc, rc, &m_visible)) {
        m_visible.clear();
        return;
    }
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

void CKorvexCADView::SetRepaintThreads(int threads, std::size_t from) {
    m_repaintThreads = threads;
    m_repaintSharedFrom = from;
}

bool CKorvexCADView::RenderShared(const CKorvexCADDoc& doc, CRenderContext& rc,
                                  const std::vector<CEntity*>* visible) {
    const std::size_t count =
        visible ? visible->size() : static_cast<std::size_t>(doc.GetEntities().GetCount());
    const unsigned cores = kvx::UsableCores();
    const std::size_t threads =
        static_cast<std::size_t>(std::min<int>(m_repaintThreads > 0 ? m_repaintThreads : cores, 8));
    CBitmap* target = rc.dc ? rc.dc->GetCurrentBitmap() : nullptr;
    if (threads < 2 || count < m_repaintSharedFrom || count < threads || !m_dcFactory ||
        rc.abortCallback || rc.ropMode != R2_COPYPEN || !target || target->IsEmpty() ||
        target->IsMonochrome())
        return false;
    CBackToFrontPass pass(doc, rc, *m_dcFactory, m_stretchBuffers, GetClientRect(),
                          WidestPenPixels(doc));
    pass.Run(visible, threads);
    m_lastCovered = pass.Covered();
    return true;
}
