#pragma once

#include "gdi/GdiTypes.h"
#include "geometry/Point2D.h"
#include "msg/ScrollBar.h"

class CKorvexCADView;

// Scrolling, zooming and panning a view. The window onto the world lives in
// the document's settings; every change of it marks the drawing modified
// (it is saved with it) without making a step to undo, and asks for a
// paint. Nothing here changes the input state.
class CViewNavigator {
public:
    explicit CViewNavigator(CKorvexCADView& view) : m_view(view) {}
    CViewNavigator(const CViewNavigator&) = delete;
    CViewNavigator& operator=(const CViewNavigator&) = delete;

    // "View entire drawing": the working area, the limits and whatever is
    // drawn beyond them.
    void OnZoomAll();
    // "Zoom by window": two corners asked with a rubber-band rectangle.
    void OnZoomWindow();
    // The last step of "Zoom by window": shows the rectangle of two corners,
    // given in either order. Equal corners change nothing (false).
    bool ZoomToWindow(const CPoint2D& first, const CPoint2D& second);
    // Scales the window by factor about the world point under p.
    void ZoomAbout(POINT p, double factor);

    void OnHScroll(UINT code, int position);
    void OnVScroll(UINT code, int position);
    // Sets the horizontal (SB_HORZ) or vertical (SB_VERT) bar from the working
    // area and the visible window, in pixels of the current view: the range
    // covers the working area (widened to the window where it reaches past its
    // upper end) and the thumb covers the drawing area.
    void UpdateScrollBar(int bar);
    // What UpdateScrollBar last set for the bar.
    const SCROLLINFO& GetScrollInfo(int bar) const { return m_scrollInfo[bar == SB_VERT ? 1 : 0]; }

    // Desktop navigation. The wheel zooms about p (delta in eighths of a
    // degree, 120 a notch); with Ctrl it scrolls up and down, with Shift left
    // and right.
    void OnMouseWheel(POINT p, int delta, UINT keyState);
    // The middle button drags the drawing along with the pointer.
    void OnMButtonDown(POINT p);
    void OnMButtonDrag(POINT p);
    void OnMButtonUp(POINT p);
    // Moves the window so the drawing moves by (dx, dy) pixels, within the
    // working area as scrolling keeps it.
    void PanByPixels(int dx, int dy);

private:
    void MarkModified();
    void AfterScroll();
    // The world x of the window's left edge, or y of its bottom edge, that puts
    // the thumb at position.
    double ThumbToOriginX(int position) const;
    double ThumbToOriginY(int position) const;

    CKorvexCADView& m_view;
    SCROLLINFO m_scrollInfo[2];
    bool m_panning = false;
    POINT m_panFrom{};
};
