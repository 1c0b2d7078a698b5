#pragma once

#include "core/Document.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "display/ViewHost.h"
#include "drawing/render/ViewMapping.h"
#include "gdi/Bitmap.h"
#include "gdi/Wnd.h"
#include "geometry/Point2D.h"
#include "msg/ScrollBar.h"

#include <memory>
#include <vector>

class CDC;
class CDCFactory;
class CDrawingSettings;
class CEntity;
class CRenderContext;
class CKorvexCADDoc;

// The drawing view: a window onto the world plane of its document. The window
// itself (origin and size) lives in the document's settings, so the view keeps
// no mapping of its own; every conversion reads the client area afresh. The
// window system is reached through a host, so all of this runs without one.
class CKorvexCADView : public CView, public CWnd {
public:
    CKorvexCADView() = default;
    ~CKorvexCADView() override;

    CKorvexCADDoc* GetDocument() const;
    // The window that shows the view, and how memory surfaces are made.
    void SetHost(CViewHost* host) { m_host = host; }
    CViewHost* GetHost() const { return m_host; }
    void SetDCFactory(CDCFactory* factory) { m_dcFactory = factory; }

    RECT GetClientRect() const override;
    CDC* GetDC() override;
    void ReleaseDC(CDC* dc) override;

    // The client rectangle inset by 1 pixel at left and top and 2 at right and
    // bottom; the margin holds the frame.
    RECT GetDrawingArea() const;
    // The world-to-screen mapping of the current client area and window, the
    // same one every render context of the view uses.
    CViewMapping GetMapping() const;
    // World units per pixel on both axes, so the whole view size fits.
    double GetUnitsPerPixel() const;
    CPoint2D ScreenToWorld(const POINT& p) const;
    POINT WorldToScreen(const CPoint2D& w) const;

    // Returns false for commands the view does not handle.
    bool ExecuteCommand(int id);
    void OnZoomAll();
    // The last step of "Zoom by window": shows the rectangle of two corners,
    // given in either order. Equal corners change nothing (false).
    bool ZoomToWindow(const CPoint2D& first, const CPoint2D& second);
    void OnHScroll(UINT code, int position);
    void OnVScroll(UINT code, int position);
    // Point input takes the keys while a request runs; the arrows scroll
    // otherwise.
    void OnKeyDown(UINT key);
    void OnSize(int cx, int cy);
    void OnDraw(CDC* pDC);
    // Draws, in drawing order, the entities whose boxes come near enough to
    // the visible window to leave a pixel in it (all of them when the window
    // holds the whole drawing).
    void RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc);

    // Sets the horizontal (SB_HORZ) or vertical (SB_VERT) bar from the limits
    // and the visible window, in pixels of the current view: the range covers
    // the limits (widened to the window where it reaches past their upper
    // end) and the thumb covers the drawing area.
    void UpdateScrollBar(int bar);
    // What UpdateScrollBar last set for the bar.
    const SCROLLINFO& GetScrollInfo(int bar) const { return m_scrollInfo[bar == SB_VERT ? 1 : 0]; }

    void DropBackBuffer() override;

    // Point input: commands ask for points here, and the pen and key
    // messages arrive here.
    CPointInput& Input() { return m_input; }
    const CPointInput& Input() const { return m_input; }
    // What commands draw straight onto the window.
    CPreview& Preview() { return m_preview; }

    // The mode switches: grid, grid snap, object snap, intersection snap.
    void OnToggleGrid();
    void OnToggleSnap();
    void OnToggleObjectSnap();
    void OnToggleIntersectionSnap();
    // "Zoom by window": two corners asked with a rubber-band rectangle.
    void OnZoomWindow();

    // Desktop navigation (ViewNavigation.cpp), changing the window as zoom and
    // scrolling do and never the input state. The wheel zooms about p (delta
    // in eighths of a degree, 120 a notch); with Ctrl it scrolls up and down,
    // with Shift left and right.
    void OnMouseWheel(POINT p, int delta, UINT keyState);
    // The middle button drags the drawing along with the pointer.
    void OnMButtonDown(POINT p);
    void OnMButtonDrag(POINT p);
    void OnMButtonUp(POINT p);
    // Moves the window so the drawing moves by (dx, dy) pixels, within the
    // limits as scrolling keeps it.
    void PanByPixels(int dx, int dy);
    // Scales the window by factor about the world point under p.
    void ZoomAbout(POINT p, double factor);

    // The bracket of every command: the button shows pressed while it runs.
    void BeginCommand(int commandId);
    void EndCommand();

    bool suppressPaint = false;
    CBitmap backBuffer;
    int activeCommandId = 0;

private:
    // A dropped back buffer, kept for the next paint of the same size: a
    // fresh paint then neither allocates nor clears the memory it covers.
    CBitmap m_spareBuffer;
    // The document's window onto the world; null without a document.
    CDrawingSettings* Settings() const;
    void MarkModified();
    void AfterScroll();
    // The world x of the window's left edge, or y of its bottom edge, that puts
    // the thumb at position.
    double ThumbToOriginX(int position) const;
    double ThumbToOriginY(int position) const;

    CViewHost* m_host = nullptr;
    CDCFactory* m_dcFactory = nullptr;
    SCROLLINFO m_scrollInfo[2];
    bool m_panning = false;
    POINT m_panFrom{};
    CPreview m_preview{*this};
    CPointInput m_input{*this};
    std::vector<CEntity*> m_visible; // kept between paints to save its allocation
};
