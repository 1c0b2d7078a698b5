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
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

namespace {
// What one stretch of the drawing order draws: a context like the pass's, on
// a surface of its own; the first stretch draws onto the picture, each other
// one onto a bitmap of its own that starts with no pixel set (no pixel drawn
// has a clear top byte). Every decision an entity takes
// depends on the mapping and the clip alone, which all stretches share, and
// drawing in copy mode only ever sets pixels: laying the stretches' pixels
// over the picture in drawing order gives what one pass draws.
struct Stretch {
    std::unique_ptr<CDC> dc;
    CRenderContext rc;
    std::size_t first = 0, end = 0; // in drawing order
    std::exception_ptr failed;
};

// Runs job(0) .. job(count - 1) on up to count threads, this one among them.
template <class Job> void RunShared(std::size_t count, Job&& job) {
    std::vector<std::thread> helpers;
    std::size_t started = 1;
    try {
        for (; started < count; ++started)
            helpers.emplace_back(job, started);
    } catch (const std::system_error&) {
    }
    job(0);
    for (std::thread& h : helpers)
        h.join();
    // A job no thread could be started for runs here.
    for (std::size_t i = started; i < count; ++i)
        job(i);
}
} // namespace

bool CKorvexCADView::RenderShared(const CKorvexCADDoc& doc, CRenderContext& rc,
                                  const std::vector<CEntity*>* visible) {
    const std::size_t count =
        visible ? visible->size() : static_cast<std::size_t>(doc.GetEntities().GetCount());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        static_cast<std::size_t>(std::min<int>(m_repaintThreads > 0 ? m_repaintThreads : cores, 8));
    CBitmap* target = rc.dc ? rc.dc->GetCurrentBitmap() : nullptr;
    if (threads < 2 || count < m_repaintSharedFrom || count < threads || !m_dcFactory ||
        rc.abortCallback || rc.ropMode != R2_COPYPEN || !target || target->IsEmpty() ||
        target->IsMonochrome())
        return false;
    // Fonts are read the first time a glyph is asked for: read them all here,
    // so that the stretches only look glyphs up.
    for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it)
        it.value()->LoadFont();

    const int width = target->Width(), height = target->Height();
    // The first stretch draws straight onto the picture, as one pass would.
    m_stretchBuffers.resize(threads - 1);
    for (CBitmap& own : m_stretchBuffers)
        if (own.Width() != width || own.Height() != height)
            own.CreateCompatibleBitmap(nullptr, width, height);
    std::vector<Stretch> stretches(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        Stretch& st = stretches[i];
        st.first = count * i / threads;
        st.end = count * (i + 1) / threads;
        st.dc = m_dcFactory->CreateCompatibleDC(rc.dc);
    }
    // A reference passes its properties to its block's entities by setting
    // them for the time it draws them, and every reference of the block
    // shares those: references are drawn by one stretch at a time.
    std::mutex references;
    const auto render = [&](CEntity& e, CRenderContext& into) {
        if (e.AsInsert()) {
            const std::lock_guard<std::mutex> one(references);
            e.Render(into);
        } else {
            e.Render(into);
        }
    };
    const RECT client = GetClientRect();
    RunShared(threads, [&](std::size_t i) {
        Stretch& st = stretches[i];
        try {
            CBitmap* into = target;
            if (i > 0) {
                into = &m_stretchBuffers[i - 1];
                std::memset(into->Bits(), 0, static_cast<std::size_t>(into->Stride()) * height);
            }
            st.dc->SelectBitmap(into);
            st.rc.Init(st.dc.get(), client, rc.settings, nullptr, nullptr);
            st.rc.backgroundColor = rc.backgroundColor;
            st.rc.frameColor = rc.frameColor;
            st.rc.clipRect = rc.clipRect;
            st.dc->SelectClipRect(&st.rc.clipRect);
            if (visible) {
                for (std::size_t k = st.first; k < st.end; ++k)
                    render(*(*visible)[k], st.rc);
            } else {
                const CEntityList& list = doc.GetEntities();
                POSITION pos = list.GetHeadPosition();
                for (std::size_t k = 0; k < st.first && pos; ++k)
                    list.GetNext(pos);
                for (std::size_t k = st.first; k < st.end && pos; ++k)
                    render(*list.GetNext(pos), st.rc);
            }
            st.dc->SelectBitmap(nullptr);
        } catch (...) {
            st.failed = std::current_exception();
        }
    });
    for (Stretch& st : stretches)
        if (st.failed)
            std::rethrow_exception(st.failed);
    // The stretches' pixels over the picture, later ones over earlier ones,
    // in bands of rows.
    RunShared(threads, [&](std::size_t band) {
        const int top = static_cast<int>(height * band / threads);
        const int bottom = static_cast<int>(height * (band + 1) / threads);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* out = target->Row32(y);
            for (const CBitmap& own : m_stretchBuffers) {
                const std::uint32_t* in = own.Row32(y);
                for (int x = 0; x < width; ++x)
                    if (in[x] >> 24)
                        out[x] = in[x];
            }
        }
    });
    return true;
}
