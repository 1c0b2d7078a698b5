#pragma once

#include "core/Document.h"
#include "display/InputState.h"
#include "display/ViewHost.h"
#include "drawing/render/ViewMapping.h"
#include "gdi/Bitmap.h"
#include "gdi/Wnd.h"
#include "geometry/Point2D.h"
#include "msg/ScrollBar.h"

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CDCFactory;
class CCoordEntryDlg;
class CDrawingSettings;
class CEntity;
class CRenderContext;
class CKorvexCADDoc;
class CMsgWnd;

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
    // Draws the input cursor in XOR mode; drawing it again removes it.
    void DrawCursor(CDC* dc);

    // Point input (PointInput.cpp). Commands ask with GetPoint, which waits in
    // a nested message loop; the handlers below only record what happened.
    // Messages the view posts to itself go to its message window.
    void SetMessageWindow(CMsgWnd* wnd) { m_msgWnd = wnd; }
    CMsgWnd* GetMessageWindow() const { return m_msgWnd; }
    // Returns the InputState that ended the request; out receives the point.
    int GetPoint(const CPoint2D& basePoint, const CPoint2D& defaultPoint, CPoint2D& out,
                 unsigned promptId, unsigned helpId, int flags);
    // GetPoint from (0, 0) with PromptShowsDefault and NoDefault added.
    int GetPointNoBase(CPoint2D& out, unsigned promptId, unsigned helpId, int flags);
    // Pumps messages until the input state is no longer Waiting.
    int WaitForInput();
    // Draws or erases the XOR cursor; returns whether it was shown before.
    bool ShowInputCursor(bool on, POINT p = POINT{});
    // snappedPoint from cursorPoint: grid, then object snap, then a strictly
    // nearer intersection.
    void SnapPoint();
    // What SnapPoint would give for a screen point.
    CPoint2D SnapScreenPoint(POINT p) const;
    // Move p to the nearest snap point or crossing of the drawing; return the
    // distance (kNoSnapDistance when there is none).
    double NearestObjectSnap(CPoint2D& p) const;
    double NearestIntersection(CPoint2D& p) const;
    // Tapping toggles the selection of the entity under the pen until a
    // result other than a pen move, tap or leaving the view ends it.
    int PickObjects();

    void OnLButtonDown(POINT p);
    void OnLButtonDblClk(POINT p) { OnLButtonDown(p); }
    // A move with the button up feeds the cursor the same way.
    void OnMouseMove(POINT p, bool buttonDown = true);
    void OnLButtonUp(POINT p);
    // The pen is down in the view (moves without a button do not count).
    bool IsPenHeld() const { return m_penHeld; }

    // The prompt commands, and OK, Exit and Save As, which end a running
    // request first: they return false when no request runs.
    void OnPromptDialog();
    void OnPromptDefault();
    void OnPromptCancel();
    bool EndRequestForOk();
    bool EndRequestForExit();
    bool EndRequestForSaveAs();
    // A command that must not run inside a waiting one (it could change what
    // that one holds): cancels the wait and posts id to run once the other has
    // unwound. False when no point request waits, so the caller goes on.
    bool EndRequestThenRun(UINT id);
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

    // Makes the coordinate-entry panel that "Enter required data via
    // dialogue" runs; the window side gives it a window. Without it the panel
    // runs windowless, answered by the commands posted to it.
    std::function<std::unique_ptr<CCoordEntryDlg>(const CPoint2D& base, const CPoint2D& def,
                                                  unsigned helpId, int flags)>
        makeCoordEntryDlg;

    bool suppressPaint = false;
    int cursorRadius = 0;
    bool cursorShown = false;
    POINT cursorPoint{static_cast<int>(0x80000001u), 0x7FFFFFFF};
    CPoint2D snappedPoint;
    CPoint2D keyScrollPoint;
    bool keyScrollPending = false;
    bool keyCursorMoved = false;
    int inputState = 0;
    bool defaultAllowed = false;
    bool dialogAllowed = false;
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
    void KeyCursorStep(UINT key);
    void WritePrompt();
    void HidePromptBar();
    void PostToView(UINT message, WPARAM wParam, LPARAM lParam);
    // The world x of the window's left edge, or y of its bottom edge, that puts
    // the thumb at position.
    double ThumbToOriginX(int position) const;
    double ThumbToOriginY(int position) const;

    CViewHost* m_host = nullptr;
    CDCFactory* m_dcFactory = nullptr;
    SCROLLINFO m_scrollInfo[2];
    CMsgWnd* m_msgWnd = nullptr;
    bool m_penHeld = false;
    bool m_panning = false;
    POINT m_panFrom{};
    // The prompt of the request that runs, written again after Outside.
    CString m_prompt;
    std::vector<CEntity*> m_visible; // kept between paints to save its allocation
};
