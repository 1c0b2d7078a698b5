#pragma once

#include "model/Entity.h"
#include "model/geometry/Point2D.h"
#include "platform/core/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

class CDC;
class CDrawingSettings;
class CLinetype;

// One drawing pass: the surface, the world-to-pixel mapping, the abort
// callback and the pen state of the entity being drawn. Built on the stack for
// one pass; entities draw themselves through it.
class CRenderContext {
public:
    CRenderContext() = default;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    virtual ~CRenderContext() = default;

    void Init(CDC* dc, const RECT& client, CDrawingSettings* settings, AbortCallback callback,
              void* data);
    void DrawBackground();

    POINT WorldToScreen(const CPoint2D& w) const;
    CPoint2D ScreenToWorld(const POINT& p) const;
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

    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    RECT limitsRect;
    double unitsPerPixelX = 1.0, unitsPerPixelY = 1.0;
    CPoint2D origin;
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

    // A point buffer for one tessellation at a time, kept for the pass so that
    // curves do not allocate their own.
    std::vector<POINT>& ScratchPoints() const { return m_scratch; }

private:
    mutable std::vector<POINT> m_scratch;
};

// The 8 by 8 mesh that fills selected areas.
extern const std::uint8_t kSelectionPattern[8];
