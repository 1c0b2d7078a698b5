#pragma once

#include "core/Document.h"
#include "display/CommandLine.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preselection.h"
#include "display/Preview.h"
#include "display/ViewHost.h"
#include "display/ViewNavigator.h"
#include "gdi/Bitmap.h"
#include "gdi/ViewMapping.h"
#include "gdi/Wnd.h"
#include "geometry/Point2D.h"
#include "msg/ScrollBar.h"

#include <cstddef>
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
    // The document's working area: previews reach as far as painting does.
    CBox2D GetWorkingArea() const override;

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
    // Point input takes the keys while a request runs; the arrows scroll
    // otherwise.
    void OnKeyDown(UINT key);
    void OnSize(int cx, int cy);
    void OnDraw(CDC* pDC);
    // Draws, in drawing order, the entities whose boxes come near enough to
    // the visible window to leave a pixel in it (all of them when the window
    // holds the whole drawing).
    void RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc);
    // A fresh paint of at least `from` entities is shared between up to
    // `threads` threads (eight at most) and drawn back to front, leaving out
    // what later entities cover (CBackToFrontPass); the picture is the one a
    // single pass paints. Tests lower both to take small drawings down that
    // path.
    void SetRepaintThreads(int threads, std::size_t from = kRepaintSharedFrom);
    static constexpr std::size_t kRepaintSharedFrom = 20000;
    // How many entities the last shared paint left out as covered.
    std::size_t LastCoveredCount() const { return m_lastCovered; }
    // The same for the entities that can leave a pixel within the world box seen.
    void RenderVisible(const CKorvexCADDoc& doc, CRenderContext& rc, const CBox2D& seen);

    // Scrolling and panning bracket their change of the window: the picture
    // dropped inside the bracket is kept, so that the next paint can move it
    // by whole pixels and draw only what comes into view.
    void BeginWindowMove() { m_windowMoving = true; }
    void EndWindowMove() { m_windowMoving = false; }

    void DropBackBuffer() override;

    // Point input: commands ask for points here, and the pen and key
    // messages arrive here.
    CPointInput& Input() { return m_input; }
    const CPointInput& Input() const { return m_input; }
    // What commands draw straight onto the window.
    CPreview& Preview() { return m_preview; }
    // What the user types, and the log of what was typed and told.
    CCommandLine& CommandLine() { return m_commandLine; }
    const CCommandLine& CommandLine() const { return m_commandLine; }
    // The selection made while no command runs.
    CPreselection& Preselection() { return m_preselection; }
    // Scrolling, zooming and panning.
    CViewNavigator& Navigator() { return m_navigator; }
    const CViewNavigator& Navigator() const { return m_navigator; }

    // The mode switches: grid, grid snap, object snap, intersection snap.
    void OnToggleGrid();
    void OnToggleSnap();
    void OnToggleObjectSnap();
    void OnToggleIntersectionSnap();
    // The running snap modes and ortho, the program's settings: the next pen
    // move uses them.
    void OnToggleSnapMode(int commandId, SnapMode mode);
    void OnToggleOrtho();
    // The modes chosen at once, as the snap modes' dialog gives them.
    void SetSnapModes(unsigned modes);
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
    // The mapping the back buffer was drawn with, and its dot grid (inverted
    // over it within gridClip).
    CViewMapping m_bufferMapping;
    CBitmap m_grid;
    RECT m_gridClip{};
    // The picture a scroll or a pan dropped, drawn with m_movedMapping.
    bool m_windowMoving = false;
    CBitmap m_movedBuffer;
    CViewMapping m_movedMapping;
    CBitmap m_movedGrid;
    RECT m_movedGridClip{};
    // The whole pixels the drawing moved by since the moved picture was
    // drawn, false when it moved by a fraction, was scaled or the area changed.
    bool MovedByWholePixels(const CViewMapping& now, int& dx, int& dy) const;
    // What is drawn again after a move besides what came into view, along
    // each side: what crosses the picture's edges may be cut differently there,
    // and the mapping puts a point less than half a pixel left of the window's
    // left edge one column further left than the moved picture shows it. So
    // the boxes of what lies at an edge, before the move or after it.
    void EdgeAreas(const CKorvexCADDoc& doc, const CViewMapping& now, const RECT& inside,
                   RECT areas[4]);
    // The picture within area drawn afresh (the grid left out), on memory.
    void DrawArea(CKorvexCADDoc& doc, CDC* memory, const RECT& client, const RECT& area);
    // The grid over the whole picture, kept to be taken off again when it moves.
    void DrawGrid(CKorvexCADDoc& doc, CDC* memory, CDC* reference, const RECT& client);
    // The document's window onto the world; null without a document.
    CDrawingSettings* Settings() const;

    CViewHost* m_host = nullptr;
    CDCFactory* m_dcFactory = nullptr;
    CPreview m_preview{*this};
    CPointInput m_input{*this};
    CPreselection m_preselection{*this};
    CViewNavigator m_navigator{*this};
    CCommandLine m_commandLine{*this};
    std::vector<CEntity*> m_visible; // kept between paints to save its allocation
    int m_repaintThreads = 0;        // 0: one for each core
    std::size_t m_repaintSharedFrom = kRepaintSharedFrom;
    // Draws the visible entities (all of the list when visible is null) onto
    // rc's bitmap on several threads, back to front; false when the pass is
    // not one that can be shared, and nothing was drawn.
    bool RenderShared(const CKorvexCADDoc& doc, CRenderContext& rc,
                      const std::vector<CEntity*>* visible);
    // The shared paint's pictures, kept for the next one.
    std::vector<CBitmap> m_stretchBuffers;
    std::size_t m_lastCovered = 0;
};
