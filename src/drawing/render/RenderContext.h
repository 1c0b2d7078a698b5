#pragma once

#include "core/Types.h"
#include "drawing/model/Entity.h"
#include "drawing/render/PageSink.h"
#include "drawing/render/RenderSink.h"
#include "drawing/render/ScreenSink.h"
#include "drawing/tables/Linetype.h"
#include "gdi/GdiTypes.h"
#include "gdi/ViewMapping.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"
#include "geometry/Visibility.h"

#include <cstdint>
#include <vector>

class CDC;
class CDrawingSettings;
class CVectorSurface;

// One drawing pass: the world-to-pixel mapping, the clip, the abort callback,
// the pen state of the entity being drawn and the sink the pass draws into
// (the screen's pixels or a page). Built on the stack for one pass; entities
// draw themselves through it.
class CRenderContext : public CViewMapping {
public:
    CRenderContext() = default;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    virtual ~CRenderContext() = default;

    void Init(CDC* dc, const RECT& client, CDrawingSettings* settings, AbortCallback callback,
              void* data);
    void DrawBackground();
    // Opens the clip past every side of the limits that the working area (the
    // limits and the drawing's extents together) reaches beyond, up to the
    // drawing area's edge, so that nothing drawn out there is cut; the sheet
    // and the grid stay at the limits. An area inside the limits changes
    // nothing.
    void ClipToWorkingArea(const CBox2D& area);
    // A pass onto a page instead of pixels: origin is the world point at the
    // page's lower-left corner, worldPerMm the world units one millimetre of
    // paper shows. Nothing is selected on paper and white shows as black.
    void InitPage(CVectorSurface* page, double pageWidthMm, double pageHeightMm,
                  const CPoint2D& worldOrigin, double worldPerMm, CDrawingSettings* settings,
                  bool monochrome);

    // WorldToScreen and ScreenToWorld are the mapping's.
    void WorldToScreenMany(const CPoint2D* world, POINT* screen, int count) const;

    // A straight piece of the current pen width: false asks for a line from
    // quad[0] to quad[1], true for the polygon quad[0..3].
    bool ThickSegment(const CPoint2D& start, double cosA, double sinA, double length,
                      POINT quad[4]) const;
    bool TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                        double startWidth, double endWidth, POINT quad[4]) const;
    // Screen points of an elliptical arc (ratio = minor / major radius, 1 for a
    // circle), counter-clockwise from startAngle to endAngle; true asks for the
    // points to be filled as a polygon (a wide outline), false drawn as a polyline.
    bool TessellateArc(const CPoint2D& center, double radius, double startAngle, double endAngle,
                       double rotation, double ratio, std::vector<POINT>& out) const;
    bool TessellateWideArc(const CPoint2D& center, double radius, double startAngle,
                           double endAngle, double rotation, double ratio, double startWidth,
                           double endWidth, std::vector<POINT>& out) const;

    RECT limitsRect;
    // What drawing is clipped to: limitsRect, opened by ClipToWorkingArea.
    RECT clipRect;
    CDrawingSettings* settings = nullptr;
    CDC* dc = nullptr;
    AbortCallback abortCallback = nullptr;
    void* callbackData = nullptr;
    // The block reference being expanded, null at the top level; it stands for
    // the values its entities take "by block".
    const CEntity* currentInsert = nullptr;
    COLORREF backgroundColor = 0;
    COLORREF frameColor = 0x101010;
    CLinetype* drawLinetype = nullptr;
    int ropMode = R2_COPYPEN;
    int penWidthPixels = 1;
    // Off, what a pixel or two holds is drawn in full detail like the rest
    // (what the simplified picture is checked against).
    bool keepsEveryDetail = false;
    // Drawn back to front (onto a surface that draws under what it holds):
    // a block's entities go last first, so that the first stays on top.
    bool backToFront = false;

    // What entities draw goes here: the screen sink on dc after Init, the
    // page sink after InitPage.
    CRenderSink& Sink() const { return *m_sink; }
    // On a page pass the pixel mapping counts in steps of 1 / kPageDotsPerMm
    // millimetre, so that what is too fine for a pixel on screen is what is
    // too fine for paper.
    static constexpr double kPageDotsPerMm = 100.0;

    // The dashes of thin selected entities, about 2.83 pixels long at this
    // pass's scale. Each context sizes its own copy, so contexts alive at the
    // same time (the view, a preview, a print) never resize each other's.
    CLinetype* SelectionLinetype() { return &m_selectionLinetype; }
    bool IsSelectionLinetype(const CLinetype* lt) const { return lt == &m_selectionLinetype; }

    // A point buffer for one tessellation at a time, kept for the pass so that
    // curves do not allocate their own.
    std::vector<POINT>& ScratchPoints() const { return m_scratch; }

private:
    CScreenSink m_screen{*this};
    CPageSink m_page;
    CRenderSink* m_sink = &m_screen;
    mutable std::vector<POINT> m_scratch;
    CLinetype m_selectionLinetype{"SELECTED", "SELECTED", "2, -2", true};
};

// The 8 by 8 mesh that fills selected areas.
extern const std::uint8_t kSelectionPattern[8];
